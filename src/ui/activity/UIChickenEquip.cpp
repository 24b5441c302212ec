/*
 * Switches a view between weekday pages: the day at show and a clicked list row both set the
 * "days" page. They share one numbering, Monday 0 to Sunday 6, so the list's entries and the pages
 * must keep the same order.
 */
#include "ui/activity/UIChickenEquip.h"

#include <any>
#include <chrono>

#include "core/ZvTime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/List.h"
#include "ui/core/UIBind.h"
#include "ui/widgets/UIComFill.h"
#include "world/World.h"

namespace game {

int32_t UIChickenEquip::WeekdayFromMonday(int32_t serverTime) {
    const auto local = ZvTime::GetDateTime(serverTime).m_Local;
    const auto weekday = std::chrono::weekday(std::chrono::floor<std::chrono::days>(local));
    // The ISO encoding runs from Monday 1 to Sunday 7, so a Sunday gives 7 - 1 = 6; the C encoding
    // would put Sunday first.
    return static_cast<int32_t>(weekday.iso_encoding()) - 1;
}

int32_t UIChickenEquip::Today() {
    const World* world = World::Current();
    return WeekdayFromMonday(world != nullptr ? world->GetServerTime() : ZvTime::GetNowUnixTime());
}

void UIChickenEquip::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    UIBind::Ctrl(m_View, "days");
    _equipList = UIBind::Child<List>(m_View, "equipList");
    if (_equipList != nullptr) {
        _equipList->onClickItem.Add([this](EventContext& context) {
            // The pointer form of any_cast gives null for a payload of another type instead of
            // throwing, and the click is then ignored.
            auto* const* row = std::any_cast<Object*>(&context.data);
            const int index = row != nullptr ? _equipList->GetChildIndex(*row) : -1;
            if (index >= 0) {
                // Child and item indices can differ in a virtual list; the page goes by the item.
                UIComFill::SetPage(m_View, "days", _equipList->ChildIndexToItemIndex(index));
            }
        });
    }
    if (Button* close = UIBind::Child<Button>(m_View, "closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
}

void UIChickenEquip::OnShow() {
    UIBasePanel::OnShow();
    const int32_t day = Today();
    UIComFill::SetPage(m_View, "days", day);
    if (_equipList != nullptr) {
        _equipList->SetSelectedIndex(day);
    }
}

std::vector<std::string> UIChickenEquip::GetReportTexts() const {
    const int32_t day = Today();
    std::string text = "weekday " + std::to_string(day);
    if (_equipList != nullptr && day < _equipList->numItems()) {
        if (const auto* row = dynamic_cast<const platform::ui::Label*>(
                _equipList->GetChildAt(_equipList->ItemIndexToChildIndex(day)))) {
            text += ": " + row->title();
        }
    }
    return {text};
}

}  // namespace game

#include "ui/activity/UIChickenEquip.h"

#include <any>
#include <chrono>

#include "core/ZvTime.h"
#include "platform/ui/Button.h"
#include "platform/ui/List.h"
#include "ui/core/UIBind.h"
#include "ui/widgets/UIComFill.h"
#include "world/World.h"

namespace game {

int32_t UIChickenEquip::WeekdayFromMonday(int32_t serverTime) {
    const auto local = ZvTime::GetDateTime(serverTime).m_Local;
    const auto weekday = std::chrono::weekday(std::chrono::floor<std::chrono::days>(local));
    return static_cast<int32_t>(weekday.iso_encoding()) - 1;
}

void UIChickenEquip::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    UIBind::Ctrl(m_View, "days");
    _equipList = UIBind::Child<List>(m_View, "equipList");
    if (_equipList != nullptr) {
        _equipList->onClickItem.Add([this](EventContext& context) {
            auto* const* row = std::any_cast<Object*>(&context.data);
            const int index = row != nullptr ? _equipList->GetChildIndex(*row) : -1;
            if (index >= 0) {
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
    const World* world = World::Current();
    const int32_t day =
        WeekdayFromMonday(world != nullptr ? world->GetServerTime() : ZvTime::GetNowUnixTime());
    UIComFill::SetPage(m_View, "days", day);
    if (_equipList != nullptr) {
        _equipList->SetSelectedIndex(day);
    }
}

}  // namespace game

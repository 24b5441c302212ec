/*
 * Shows a row of milestone rewards with their dots, a progress bar and the current count, and lets
 * the player claim them. The rewards come from one configured rebate group, whose order gives the
 * milestones their numbers. RefreshPanel draws from the rebate store on showing and, after a short
 * delay, on achievement or rebate sync events. A click just sends a request, and the picture
 * changes when the store reports back. Two further buttons close this window and open another in
 * its place.
 */
#include "ui/shop/UIDrawCards50.h"

#include <string>

#include "config/ConfigManager.h"
#include "core/EventType.h"
#include "data/DataManager.h"
#include "data/RebateData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/shared/DrawWindowCommon.h"

namespace game {

namespace {

// The milestone rewards; null unless the group holds at least five.
const std::vector<int32_t>* Milestones() {
    const std::vector<int32_t>* group =
        ConfigManager::Inst != nullptr
            ? ConfigManager::Inst->GetRebateGroup(RebateData::WIN_COUNT_GROUP)
            : nullptr;
    // The size check lets callers index the group up to kMilestoneCount - 1 without checks of
    // their own; entries beyond that are ignored.
    return group != nullptr && group->size() >= UIDrawCards50::kMilestoneCount ? group : nullptr;
}

RebateData* Rebates() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Rebate : nullptr;
}

bool Claimed(const RebateData& rebates, int32_t id) {
    return rebates.GetRebateCount(id) > 0;
}

// The claimed test comes first so that a reward already taken still counts as reached when the
// store no longer offers it.
bool Reached(const RebateData& rebates, int32_t id) {
    return Claimed(rebates, id) || rebates.CanGetRebate(id, true, false);
}

void SetPage(platform::ui::Component* com, const char* ctrl, int page) {
    if (platform::ui::Controller* controller = UIBind::Ctrl(com, ctrl)) {
        controller->SetSelectedIndex(page);
    }
}

}  // namespace

UIDrawCards50::UIDrawCards50() : UIBasePanel(UI_WND::WT_DrawCards50) {}

void UIDrawCards50::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _btns.clear();
    _dots.clear();
    for (int i = 1; i <= kMilestoneCount; ++i) {
        Button* button = UIBind::Child<Button>(m_View, "btn" + std::to_string(i));
        if (button != nullptr) {
            button->onClick.Add([this, i] { OnMilestoneClick(i); });
        }
        // Added even when null, so that a position means the same milestone in both lists;
        // RefreshPanel walks them with one index.
        _btns.push_back(button);
        _dots.push_back(UIBind::Child<Component>(m_View, "dot" + std::to_string(i)));
    }
    _bar = UIBind::Child<ProgressBar>(m_View, "bar");
    _curValue = UIBind::Child<TextField>(m_View, "currentValue");
    _drawCardsBtn = UIBind::Child<Button>(m_View, "drawcardsBtn");
    _fightBtn = UIBind::Child<Button>(m_View, "fightBtn");
    // Copied into both click handlers, so it outlives Init. This window is hidden before the next
    // one opens.
    auto openInstead = [this](UI_WND wnd) {
        Hide();
        if (UIWndManager* windows = UIManager::Windows()) {
            windows->ShowPanel(wnd, 0, 0, 0, 0);
        }
    };
    if (_drawCardsBtn != nullptr) {
        _drawCardsBtn->onClick.Add([openInstead] { openInstead(UI_WND::WT_BuyCardPanel); });
    }
    if (_fightBtn != nullptr) {
        _fightBtn->onClick.Add([openInstead] { openInstead(UI_WND::WT_PrematchPanel); });
    }
    if (auto* close = UIBind::Child<Button>(m_View, "closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
}

void UIDrawCards50::OnShow() {
    UIBasePanel::OnShow();
    RefreshPanel();
}

void UIDrawCards50::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    if (evt == EVENT_TYPE_N_OnSyncAchieveCount || evt == EVENT_TYPE_N_OnSyncRebateInfo) {
        DelayCall(kRefreshDelay, DelayCallAction::Bind<&UIDrawCards50::RefreshPanel>(this));
    }
}

std::vector<std::string> UIDrawCards50::GetReportTexts() const {
    return {"milestones reached " + std::to_string(LastReached())};
}

// Gives the 1-based number of the highest milestone reached, or 0 for none or without data. The
// loop does not stop at a gap: with 1 and 3 reached but not 2, the result is 3.
int32_t UIDrawCards50::LastReached() {
    const std::vector<int32_t>* group = Milestones();
    const RebateData* rebates = Rebates();
    if (group == nullptr || rebates == nullptr) {
        return 0;
    }
    int32_t last = 0;
    for (int i = 0; i < kMilestoneCount; ++i) {
        if (Reached(*rebates, (*group)[i])) {
            last = i + 1;
        }
    }
    return last;
}

void UIDrawCards50::RefreshPanel() {
    const std::vector<int32_t>* group = Milestones();
    const RebateData* rebates = Rebates();
    if (group == nullptr || rebates == nullptr) {
        return;
    }
    const int32_t last = LastReached();
    // Also bounded by the button list, which is empty until Init has filled it.
    for (int i = 0; i < kMilestoneCount && i < static_cast<int>(_btns.size()); ++i) {
        const int32_t id = (*group)[i];
        const bool claimed = Claimed(*rebates, id);
        SetPage(_btns[i], "collected", claimed ? 1 : 0);
        // Page 0 marks a reward that can be taken now; claimed and not yet reachable ones both get
        // page 1, and "collected" tells them apart.
        SetPage(_btns[i], "canCollect", claimed || !rebates->CanGetRebate(id, true, false) ? 1 : 0);
        SetPage(_btns[i], "select", i + 1 == last ? 1 : 0);
        // Dots fill up to the last milestone reached, including any gap below it, while "select"
        // marks that one alone.
        SetPage(_dots[i], "state", last >= i + 1 ? 1 : 0);
    }
    if (last > 0 && _bar != nullptr) {
        // The milestones sit at even steps of 25 with the first at the start of the bar: 1 gives
        // 0, 3 gives 50 and 5 gives 100. With none reached the formula would give -25, so the bar
        // is left as it is.
        _bar->SetValue(static_cast<float>(25 * last - 25));
    }
    if (_curValue != nullptr) {
        _curValue->SetText(
            UICommonFun::FormatStr(UICommonFun::GetUIStr("curwinvalue"),
                                   rebates->GetAchieveCount((*group)[kMilestoneCount - 1])));
    }
}

// The index is 1-based, as bound in Init, hence the subtraction. Nothing is redrawn here; that
// follows from the sync event handled in OnNotifyUI.
void UIDrawCards50::OnMilestoneClick(int32_t index) {
    const std::vector<int32_t>* group = Milestones();
    if (RebateData* rebates = Rebates(); group != nullptr && rebates != nullptr) {
        rebates->RequestRebate((*group)[index - 1], 0, 1);
    }
}

}  // namespace game

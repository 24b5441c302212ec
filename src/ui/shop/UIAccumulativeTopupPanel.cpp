/*
 * Shows top-up rewards in three tabs, one reward group a tab, with progress, claim buttons and red
 * dots. Init binds the controls once; after that RefreshPanel does the drawing, on show and, after
 * a delay, when the store reports synced redeem or rebate data. It goes through SelectTab, which
 * loads the group's ids and sizes the list, and the list calls RenderRow for its rows. A claim
 * only sends a request, and the row changes with a later refresh. The top background is loaded on
 * show and given back on hide or teardown.
 */
#include "ui/shop/UIAccumulativeTopupPanel.h"

#include <algorithm>

#include "config/ConfigManager.h"
#include "config/tables/PresentSetting.h"
#include "config/tables/RebateSetting.h"
#include "core/EventType.h"
#include "data/RebateData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/shop/BenefitWindowCommon.h"
#include "ui/widgets/UIItemCom.h"

namespace game {

using namespace BenefitWindowCommon;
using platform::ui::Button;
using platform::ui::Component;
using platform::ui::Object;

namespace {

// The position in this array is the tab index, and the same index picks the group in
// RebateData::_accmTabGroupID, so both must keep the same order.
constexpr const char* kTabNames[] = {"topup10", "topup100", "topup200"};

// A group without ids gives false, so its tab shows no red dot.
bool AnyClaimable(const RebateData& rebates, int32_t group) {
    const std::vector<int32_t> ids = RebateGroup(group);
    return std::any_of(ids.begin(), ids.end(),
                       [&](int32_t id) { return rebates.CanGetRebate(id, false, false); });
}

}  // namespace

UIAccumulativeTopupPanel::UIAccumulativeTopupPanel()
    : UIBasePanel(UI_WND::WT_AccumulativeTopupPanel) {}

void UIAccumulativeTopupPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _closeBtn = UIBind::Child<Button>(m_View, "closeBtn");
    if (_closeBtn != nullptr) {
        _closeBtn->onClick.Add([this] { Hide(); });
    }
    _accmTabCom = UIBind::Child<Component>(m_View, "accmTab");
    // Emptied first because the loop below appends; a second Init would otherwise shift the
    // positions that stand for tab indexes.
    _accmTabBtnList.clear();
    m_TabReds.clear();
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(kTabNames)); ++i) {
        auto* button = UIBind::Child<Button>(_accmTabCom, kTabNames[i]);
        if (button != nullptr) {
            button->SetData(i);
            // Not forced, so a tap on the tab already shown does nothing.
            button->onClick.Add([this, i] { SelectTab(i, false); });
        }
        // A missing button is stored as null instead of being left out, so position i still means
        // tab i here and in m_TabReds.
        _accmTabBtnList.push_back(button);
        m_TabReds.push_back(UIBind::Child<Object>(button, "red"));
    }
    _accmSubTemplateList = UIBind::Child<List>(_accmTabCom, "n21");
    if (_accmSubTemplateList != nullptr) {
        _accmSubTemplateList->itemRenderer = [this](int index, Object* obj) {
            RenderRow(index, obj);
        };
    }
    _accmValue = UIBind::Child<TextField>(_accmTabCom, "accmValue");
    _accmTabRuleBtn = UIBind::Child<Button>(_accmTabCom, "n25");
    if (_accmTabRuleBtn != nullptr) {
        _accmTabRuleBtn->onClick.Add([] { UICommonFun::ShowRulePanel(RULE_TIP_ID); });
    }
    m_TopBgLoader = UIBind::Child<Loader>(_accmTabCom, "n11");
    m_TabAcc = UIBind::Child<Object>(m_View, "tabAcc");
    m_TabAccRed = UIBind::Child<Object>(m_View, "tabAcc.red");
    m_TabRebate = UIBind::Child<Object>(m_View, "tabRebate");
}

void UIAccumulativeTopupPanel::OnShow() {
    UIBasePanel::OnShow();
    SetVisible(m_TabAcc, false);
    SetVisible(m_TabRebate, false);
    m_TopBg.Load(m_TopBgLoader, std::nullopt);
    RefreshPanel();
}

void UIAccumulativeTopupPanel::OnHide() {
    UIBasePanel::OnHide();
    m_TopBg.Release();
}

void UIAccumulativeTopupPanel::UnInit() {
    // Covers a window torn down while still shown. After a normal hide no load is left to give
    // back, so this second release does nothing.
    m_TopBg.Release();
    UIBasePanel::UnInit();
}

void UIAccumulativeTopupPanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    // Both syncs matter, as the window shows a top-up count as well as reward states. The redraw
    // runs through DelayCall, not inside the notification.
    if (evt == EVENT_TYPE_N_OnSyncRedeemInfo || evt == EVENT_TYPE_N_OnSyncRebateInfo) {
        DelayCall(kRefreshDelay,
                  DelayCallAction::Bind<&UIAccumulativeTopupPanel::RefreshPanel>(this));
    }
}

std::vector<std::string> UIAccumulativeTopupPanel::GetReportTexts() const {
    // Read from the store, not the controls: the shown line is told before the first redraw.
    std::vector<std::string> texts{"tier " + std::string(kTabNames[_accmTabBtnSelectIndex])};
    const RebateData* rebates = Rebates();
    if (rebates == nullptr) {
        return texts;
    }
    texts.push_back("topped up " +
                    std::to_string(rebates->GetAchieveTypeCount(satDayRedeemCount, 0)));
    std::string claimable;
    // The index is used without a check here, so it has to stay within the group array; SelectTab
    // refuses to store one outside it.
    for (int32_t id : RebateGroup(RebateData::_accmTabGroupID[_accmTabBtnSelectIndex])) {
        if (rebates->CanGetRebate(id, false, false)) {
            // Ids are separated by a space and none leads the text: 11 and 12 give "11 12".
            claimable += (claimable.empty() ? "" : " ") + std::to_string(id);
        }
    }
    texts.push_back("claimable: " + (claimable.empty() ? std::string("none") : claimable));
    return texts;
}

void UIAccumulativeTopupPanel::RefreshPanel() {
    // Forced because the index is the current one; without that SelectTab would return early and
    // the rows would keep their old state.
    SelectTab(_accmTabBtnSelectIndex, true);
    const RebateData* rebates = Rebates();
    if (rebates == nullptr) {
        return;
    }
    if (_accmValue != nullptr) {
        _accmValue->SetVar("count",
                           std::to_string(rebates->GetAchieveTypeCount(satDayRedeemCount, 0)));
    }
    _accmTabComShowRed = false;
    // Every tab's dot is worked out, not just the selected one's, and the outer dot is lit when at
    // least one of them is. The double bound keeps the loop inside both arrays if their lengths
    // differ.
    for (std::size_t i = 0; i < RebateData::_accmTabGroupID.size() && i < m_TabReds.size(); ++i) {
        const bool red = AnyClaimable(*rebates, RebateData::_accmTabGroupID[i]);
        SetVisible(m_TabReds[i], red);
        _accmTabComShowRed = _accmTabComShowRed || red;
    }
    SetVisible(m_TabAccRed, _accmTabComShowRed);
}

void UIAccumulativeTopupPanel::SelectTab(int32_t index, bool force) {
    if (index == _accmTabBtnSelectIndex && !force) {
        return;
    }
    // Tested before the index is stored, so a bad index leaves the current tab and its list as
    // they were.
    if (index < 0 || index >= static_cast<int32_t>(RebateData::_accmTabGroupID.size())) {
        return;
    }
    _accmTabBtnSelectIndex = index;
    for (std::size_t i = 0; i < _accmTabBtnList.size(); ++i) {
        if (_accmTabBtnList[i] != nullptr) {
            _accmTabBtnList[i]->SetSelected(static_cast<int32_t>(i) == index);
        }
    }
    // The ids must be replaced before the list is sized, because RenderRow reads them to draw the
    // rows.
    _accmSubTemplateRebateIDs = RebateGroup(RebateData::_accmTabGroupID[index]);
    if (_accmSubTemplateList != nullptr) {
        _accmSubTemplateList->SetNumItems(static_cast<int>(_accmSubTemplateRebateIDs.size()));
    }
}

// Moves the group's last reward to the top and shifts the others down by one: with 4 rewards, rows
// 0, 1, 2, 3 show entries 3, 0, 1, 2. The test on count avoids a division by zero for an empty
// group.
int32_t UIAccumulativeTopupPanel::RowRebateIndex(int32_t row, int32_t count) {
    return count > 0 ? (row + count - 1) % count : 0;
}

void UIAccumulativeTopupPanel::RenderRow(int index, Object* obj) {
    using namespace platform::ui;
    auto* row = dynamic_cast<Component*>(obj);
    const RebateData* rebates = Rebates();
    const int32_t count = static_cast<int32_t>(_accmSubTemplateRebateIDs.size());
    if (row == nullptr || rebates == nullptr || index < 0 || index >= count) {
        return;
    }
    const int32_t rebateID = _accmSubTemplateRebateIDs[RowRebateIndex(index, count)];
    const RebateSetting* rebate = RebateRow(rebateID);
    if (rebate == nullptr) {
        return;
    }
    // Page 0 marks the top row, which holds the last reward of the group; the other rows use page
    // 1.
    SetPage(row, "pin", index == 0 ? 0 : 1);
    if (auto* title = UIBind::Child<TextField>(row, "title");
        title != nullptr && ConfigManager::Inst != nullptr) {
        title->SetText(ConfigManager::Inst->GetStr(LAN_TYPE::RebateTB, rebate->desc));
    }
    const int32_t progress = rebates->GetAchieveCount(rebateID);
    if (auto* bar = UIBind::Child<ProgressBar>(row, "Bar")) {
        bar->SetMax(static_cast<float>(rebate->achievecount));
        // Capped at the goal so that the bar never passes its end: a goal of 100 with progress 130
        // shows 100.
        bar->SetValue(static_cast<float>(std::min(rebate->achievecount, progress)));
    }
    // 0 while the goal is not reached, 1 when the reward can be claimed, 2 when the goal is
    // reached but the store refuses the claim. With a goal of 100, progress 60 gives 0, and 100
    // gives 1 or 2.
    const int state = progress < rebate->achievecount
                          ? 0
                          : (rebates->CanGetRebate(rebateID, false, false) ? 1 : 2);
    SetPage(row, "BtnState", state);
    if (auto* get = UIBind::Child<Button>(row, "getBtn")) {
        get->SetData(rebateID);
        // Set replaces the former handler, where Add would pile up one more with each redraw and a
        // tap would also request earlier rewards. The id is captured by value and the store is
        // looked up at the tap, so neither depends on this drawing.
        get->onClick.Set([rebateID] {
            if (RebateData* store = Rebates()) {
                store->RequestRebate(rebateID, 0, 1);
            }
        });
    }
    if (auto* go = UIBind::Child<Button>(row, "gotoBtn")) {
        go->onClick.Set([this] {
            Hide();
            UICommonFun::OnGoldAddBtnClick();
        });
    }
    auto* items = UIBind::Child<List>(row, "items");
    if (items == nullptr) {
        return;
    }
    // All slots are hidden before the present is looked up, so a redrawn row shows no items of an
    // earlier reward, even when the present is missing or has fewer drops.
    for (int i = 0; i < items->numChildren(); ++i) {
        SetVisible(items->GetChildAt(i), false);
    }
    const PresentSetting* present = PresentRow(rebate->presentid);
    if (present == nullptr) {
        return;
    }
    // Slot j shows drop j and nothing moves up: a drop of a type that is not shown leaves its slot
    // hidden. Drops beyond the slots in the layout are left out, so 4 slots show at most the first
    // 4 of 6 drops.
    for (int j = 0; j < items->numChildren(); ++j) {
        const std::optional<Drop> drop = DropAt(*present, static_cast<std::size_t>(j));
        auto* item = dynamic_cast<Component*>(items->GetChildAt(j));
        if (!drop || !UIItemCom::IsShowDropType(drop->type) || item == nullptr) {
            continue;
        }
        SetVisible(item, true);
        UIItemCom::RefreshItemCom(item, drop->type, drop->param, drop->count, true);
    }
}

}  // namespace game

/*
 * Lists reward steps with their items, title and state, and lets the player collect the ones
 * reached. The show parameter selects the list: two kinds take their ids from a config rebate
 * group and their state from the rebate store, the third draws from present ids held by the panel
 * and is for display only. RefreshInfo settles the ids and the row count, the renderer then fills
 * each row by index, and a collect click sends a request whose outcome returns through the rebate
 * sync event.
 */
#include "ui/activity/UIActivityAwardPanel.h"

#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "core/EventType.h"
#include "data/DataManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/widgets/UIComFill.h"
#include "ui/widgets/UIItemCom.h"

namespace game {

namespace {

RebateData* Rebates() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Rebate : nullptr;
}

std::string RebateTitle(const RebateSetting& row) {
    return ConfigManager::Inst != nullptr
               ? ConfigManager::Inst->GetStr(LAN_TYPE::RebateTB, row.desc)
               : std::string();
}

}  // namespace

void UIActivityAwardPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _awardList = UIBind::Child<List>(m_View, "list");
    if (_awardList != nullptr) {
        _awardList->itemRenderer = [this](int index, Object* row) {
            OnAwardListRender(index, row);
        };
    }
    if (auto* close = UIBind::Child<Button>(m_View, "bg.closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
}

void UIActivityAwardPanel::OnShow() {
    UIBasePanel::OnShow();
    // Kept in a field so that later sync events refresh the same list.
    _showType = m_ShowParam1;
    RefreshInfo();
}

void UIActivityAwardPanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    // Only the two rebate lists show collected or claimable states, so the display list has
    // nothing to update here.
    if (evt == EVENT_TYPE_N_OnSyncRebateInfo &&
        (_showType == kArenaList || _showType == kLoopPvpList)) {
        RefreshInfo();
    }
}

void UIActivityAwardPanel::RefreshInfo() {
    if (_awardList == nullptr) {
        return;
    }
    if (_showType == kArenaList || _showType == kLoopPvpList) {
        const std::vector<int32_t>* group =
            ConfigManager::Inst != nullptr
                ? ConfigManager::Inst->GetRebateGroup(_showType == kArenaList ? kArenaGroup
                                                                              : kLoopPvpGroup)
                : nullptr;
        // The ids must be in place before the row count is set, because the renderer looks them up
        // by index. Without a group the list becomes empty.
        _showRebateIDs = group != nullptr ? *group : std::vector<int32_t>{};
        _awardList->SetNumItems(static_cast<int>(_showRebateIDs.size()));
    } else if (_showType == kChickenList) {
        _awardList->SetNumItems(static_cast<int>(_showChickenPresentID.size()));
    }
}

void UIActivityAwardPanel::OnAwardListRender(int index, platform::ui::Object* obj) {
    auto* row = dynamic_cast<platform::ui::Component*>(obj);
    if (row == nullptr || index < 0) {
        return;
    }
    const auto i = static_cast<std::size_t>(index);
    auto* items = UIBind::Child<platform::ui::List>(row, "items");
    if (_showType == kChickenList) {
        // The index is checked against the ids held now, so a row beyond their end is left
        // untouched.
        if (i >= _showChickenPresentID.size()) {
            return;
        }
        UIItemCom::FullPresentItemList(_showChickenPresentID[i], items);
        UIComFill::SetText(row, "title",
                           UICommonFun::GetUIStr("ChickenPresent" + std::to_string(index)));
        UIComFill::SetPage(row, "state", kDisplayOnly);
        // Leaves before the rebate part, whose id lookup and collect button do not apply to this
        // list.
        return;
    }
    if (i >= _showRebateIDs.size()) {
        return;
    }
    const int32_t rebateID = _showRebateIDs[i];
    if (const RebateSetting* setting = FindRow(&ConfigExport::GetRebateSetting, rebateID)) {
        UIItemCom::FullPresentItemList(setting->presentid, items);
        UIComFill::SetText(row, "title", RebateTitle(*setting));
    }
    UIComFill::SetPage(row, "state", RebateState(rebateID));
    if (auto* get = UIBind::Child<platform::ui::Button>(row, "getBtn")) {
        get->SetData(rebateID);
        // Replaced, not added: a reused row collects what it now shows.
        get->onClick.Set([this, rebateID] { OnCollectBtnClick(rebateID); });
    }
}

int UIActivityAwardPanel::RebateState(int32_t rebateID) {
    const RebateData* rebates = Rebates();
    // Collected is tested first and so wins over claimable. Without a store the step also reads as
    // collected and is not offered for claiming.
    if (rebates == nullptr || rebates->IsRebateCollected(rebateID)) {
        return kCollected;
    }
    return rebates->CanGetRebate(rebateID, true, false) ? kClaimable : kNotReached;
}

void UIActivityAwardPanel::OnCollectBtnClick(int32_t rebateID) {
    if (RebateData* rebates = Rebates()) {
        // Nothing is marked as collected here; the row keeps its state until the sync event
        // refreshes the list.
        rebates->RequestRebate(rebateID, 0, 1);
    }
}

std::vector<std::string> UIActivityAwardPanel::GetReportTexts() const {
    // Indexed by the result of RebateState, so the order of these words must match the values of
    // kCollected, kClaimable and kNotReached.
    static constexpr const char* kStates[] = {"collected", "claimable", "not reached"};
    // The list this show asks for, or the one kept: the line is told before the refresh.
    const int32_t type =
        m_ShowParam1 >= kArenaList && m_ShowParam1 <= kLoopPvpList ? m_ShowParam1 : _showType;
    std::vector<std::string> texts{"list " + std::to_string(type)};
    if (type == kChickenList) {
        for (std::size_t i = 0; i < _showChickenPresentID.size(); ++i) {
            texts.push_back(UICommonFun::GetUIStr("ChickenPresent" + std::to_string(i)));
        }
        return texts;
    }
    // Read from the config and not from _showRebateIDs, which may still hold the previous list, or
    // none, before the refresh.
    const std::vector<int32_t>* group =
        ConfigManager::Inst != nullptr
            ? ConfigManager::Inst->GetRebateGroup(type == kArenaList ? kArenaGroup : kLoopPvpGroup)
            : nullptr;
    for (const int32_t rebateID : group != nullptr ? *group : std::vector<int32_t>{}) {
        const RebateSetting* setting = FindRow(&ConfigExport::GetRebateSetting, rebateID);
        // A step without a config row is named by its id, as in "501 not reached". Without a group
        // only the "list" line is returned.
        texts.push_back((setting != nullptr ? RebateTitle(*setting) : std::to_string(rebateID)) +
                        " " + kStates[RebateState(rebateID)]);
    }
    return texts;
}

}  // namespace game

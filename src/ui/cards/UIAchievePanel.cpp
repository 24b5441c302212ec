/*
 * Lists the achievement point rewards and lets the player claim them. BuildList orders the reward
 * ids on each show, and the list's renderer stores each id in its row, from which FillRow draws. A
 * claim only sends a request; the sync event that follows leads to RefreshRows, which redraws from
 * the ids kept in the rows. Reward state is read from the rebate store at every draw and not kept
 * here.
 */
#include "ui/cards/UIAchievePanel.h"

#include <any>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "config/tables/RebateSetting.h"
#include "core/EventType.h"
#include "data/DataManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "ui/core/UIBind.h"
#include "ui/widgets/UIComFill.h"
#include "ui/widgets/UIItemCom.h"

namespace game {

namespace {

// Null before the configuration exists; both callers then treat the group as empty.
const std::vector<int32_t>* PointRewards() {
    return ConfigManager::Inst != nullptr
               ? ConfigManager::Inst->GetRebateGroup(RebateData::ACHIEVE_POINT_GROUP)
               : nullptr;
}

}  // namespace

void UIAchievePanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _acList = UIBind::Child<List>(m_View, "achieveList");
    if (_acList != nullptr) {
        // The id travels in the row's data, so RefreshRows can call FillRow later without knowing
        // the row's index.
        _acList->itemRenderer = [this](int index, Object* row) {
            if (index >= 0 && index < static_cast<int>(_showRebateList.size())) {
                row->SetData(_showRebateList[static_cast<std::size_t>(index)]);
            }
            FillRow(row);
        };
    }
    if (auto* close = UIBind::Child<Button>(m_View, "bg.closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
}

void UIAchievePanel::OnShow() {
    UIBasePanel::OnShow();
    BuildList();
}

void UIAchievePanel::BuildList() {
    _showRebateList.clear();
    DataManager* data = DataManager::Inst;
    if (const std::vector<int32_t>* group = PointRewards(); group != nullptr && data != nullptr) {
        // Two passes over the group, first the rewards with no claim, then those with at least
        // one; each pass keeps the group's order. Ids 1, 2, 3 with 2 already claimed become 1, 3,
        // 2.
        for (bool claimed : {false, true}) {
            for (int32_t id : *group) {
                if ((data->m_Rebate.GetRebateCount(id) > 0) == claimed) {
                    _showRebateList.push_back(id);
                }
            }
        }
    }
    if (_acList != nullptr) {
        _acList->SetNumItems(static_cast<int>(_showRebateList.size()));
    }
}

// Redraws only the rows that exist as children now, each from the id it holds.
void UIAchievePanel::RefreshRows() {
    for (int i = 0; _acList != nullptr && i < _acList->numChildren(); ++i) {
        FillRow(_acList->GetChildAt(i));
    }
}

void UIAchievePanel::FillRow(platform::ui::Object* obj) {
    auto* row = dynamic_cast<platform::ui::Component*>(obj);
    DataManager* data = DataManager::Inst;
    // The pointer form of any_cast gives null instead of throwing if the row holds no data or
    // another type, so a row the renderer has not given an id is skipped.
    const int32_t* kept = row != nullptr ? std::any_cast<int32_t>(&row->data()) : nullptr;
    if (kept == nullptr || data == nullptr) {
        return;
    }
    const int32_t id = *kept;
    const RebateSetting* reward = FindRow(&ConfigExport::GetRebateSetting, id);
    if (reward == nullptr) {
        return;
    }
    RebateData& rebate = data->m_Rebate;
    UIComFill::SetText(row, "ptsValue", std::to_string(reward->achievecount));
    UIItemCom::FullPresentItemList(reward->presentid,
                                   UIBind::Child<platform::ui::List>(row, "itemList"));
    // Only a reward at its claim limit reads as claimed: one without a limit stays claimable.
    UIComFill::SetPage(
        row, "state",
        rebate.IsRebateCollected(id) ? 2 : (rebate.CanGetRebate(id, true, false) ? 1 : 0));
    if (auto* get = UIBind::Child<platform::ui::Button>(row, "getBtn")) {
        // A row is filled again on every refresh and may be reused for another reward. Without the
        // clear, handlers would pile up and one click would send several requests, perhaps for an
        // earlier id.
        get->onClick.Clear();
        // Captures the id by value, and asks the store again at the click because the state may
        // have changed since the row was drawn.
        get->onClick.Add([id] {
            if (DataManager* store = DataManager::Inst;
                store != nullptr && store->m_Rebate.CanGetRebate(id, true, true)) {
                store->m_Rebate.RequestRebate(id, 0, 1);
            }
        });
    }
}

void UIAchievePanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    if (evt == EVENT_TYPE_N_OnSyncRebateInfo) {
        DelayCall(kRefreshDelay, DelayCallAction::Bind<&UIAchievePanel::RefreshRows>(this));
    }
}

// Counts from the configured group rather than _showRebateList, so the figures do not depend on
// the window having been shown.
std::vector<std::string> UIAchievePanel::GetReportTexts() const {
    const std::vector<int32_t>* group = PointRewards();
    DataManager* data = DataManager::Inst;
    int claimable = 0;
    for (int32_t id : group != nullptr ? *group : std::vector<int32_t>{}) {
        claimable += data != nullptr && data->m_Rebate.CanGetRebate(id, true, false) ? 1 : 0;
    }
    return {"rewards " + std::to_string(group != nullptr ? group->size() : 0),
            "claimable " + std::to_string(claimable)};
}

}  // namespace game

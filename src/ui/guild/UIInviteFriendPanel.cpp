/*
 * Shows progress toward one invitation milestone at a time and claims its reward. RefreshPanel
 * picks the milestone and works out its slots, then leaves _beginIndex and _curCount for
 * OnSlotRender, which maps each slot to an invited player. CanClaim decides both how the window
 * looks and whether the main button claims or shares. Requests go through the shared rebate data,
 * whose events run the refresh again.
 */
#include "ui/guild/UIInviteFriendPanel.h"

#include <algorithm>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "core/EventType.h"
#include "data/DataManager.h"
#include "data/RebateData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/TextField.h"
#include "services/SDK.h"
#include "ui/core/UIBind.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/widgets/UIAvatarCom.h"
#include "ui/widgets/UIComFill.h"

namespace game {

namespace {

// Points into the data manager, which keeps ownership; null while there is none.
RebateData* Rebate() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Rebate : nullptr;
}

// The invitations a milestone needs; 0 without its row.
int32_t Needed(int32_t rebateID) {
    const RebateSetting* row = FindRow(&ConfigExport::GetRebateSetting, rebateID);
    return row != nullptr ? row->achievecount : 0;
}

}  // namespace

void UIInviteFriendPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _inviteList = UIBind::Child<List>(m_View, "InviteList");
    _inviteValue = UIBind::Child<TextField>(m_View, "InviteValue");
    UIBind::Ctrl(m_View, "canCollect");
    if (_inviteList != nullptr) {
        _inviteList->itemRenderer = [this](int index, Object* item) { OnSlotRender(index, item); };
    }
    if (auto* close = UIBind::Child<Button>(m_View, "closeBtn")) {
        close->onClick.Add([this] { Hide(); });
    }
    if (auto* invite = UIBind::Child<Button>(m_View, "InviteBtn")) {
        invite->onClick.Add([this] { OnInviteBtnClick(); });
    }
    if (auto* rule = UIBind::Child<Button>(m_View, "ruleBtn")) {
        rule->onClick.Add([this] {
            if (UIWndManager* windows = UIManager::Windows()) {
                // The id is read at the click, so the box shows whichever milestone is current by
                // then.
                windows->ShowPanel(UI_WND::WT_AwardsBoxPanel, kBoxRebate, _showRebateID, 1);
            }
        });
    }
}

void UIInviteFriendPanel::OnShow() {
    UIBasePanel::OnShow();
    // Asks for the invited players, then draws what is already known; the answer's event redraws.
    if (RebateData* rebate = Rebate()) {
        rebate->RequestInviteRole();
    }
    RefreshPanel();
}

void UIInviteFriendPanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    if (evt == EVENT_TYPE_N_OnResponseInviteRoleList || evt == EVENT_TYPE_N_OnSyncRebateInfo ||
        evt == EVENT_TYPE_N_OnSyncAchieveCount) {
        RefreshPanel();
    }
}

void UIInviteFriendPanel::RefreshPanel() {
    const RebateData* rebate = Rebate();
    if (rebate == nullptr || ConfigManager::Inst == nullptr) {
        return;
    }
    // The first milestone not collected; once all are, the one shown last, drawn whole.
    int32_t previous = 0;
    if (const std::vector<int32_t>* group =
            ConfigManager::Inst->GetRebateGroup(RebateData::INVITE_ROLE_GROUP_ID)) {
        // Trails the loop by one milestone. With 11, 12 and 13 in the group and 11 collected, the
        // loop stops at 12 and previous becomes 11; if 11 is still open, previous stays 0.
        int32_t before = 0;
        for (int32_t id : *group) {
            if (!rebate->IsRebateCollected(id)) {
                _showRebateID = id;
                previous = before;
                break;
            }
            before = id;
        }
    }
    int32_t progress = rebate->GetAchieveCount(_showRebateID);
    int32_t slots = 0;
    if (_showRebateID > 0) {
        slots = Needed(_showRebateID);
    }
    // Counts run on across milestones, so the previous one's share is taken off both numbers. If
    // it needed 3, this one needs 8 and 5 players are counted, the window shows 5 slots with 2
    // filled, and _beginIndex is 3.
    if (previous > 0 && FindRow(&ConfigExport::GetRebateSetting, previous) != nullptr) {
        _beginIndex = Needed(previous);
        slots -= _beginIndex;
        progress -= _beginIndex;
    }
    if (_inviteValue != nullptr) {
        _inviteValue->SetText(std::to_string(slots));
    }
    // Stored before the row count is set, since the slot renderer compares against it.
    _curCount = progress;
    if (_inviteList != nullptr) {
        _inviteList->SetNumItems(std::max(slots, 0));
    }
    UIComFill::SetPage(m_View, "canCollect", CanClaim() ? 1 : 0);
}

// Shared by the page and the click, so the button does what the window shows.
bool UIInviteFriendPanel::CanClaim() const {
    const RebateData* rebate = Rebate();
    return rebate != nullptr && _showRebateID > 0 &&
           rebate->CanGetRebate(_showRebateID, true, false);
}

void UIInviteFriendPanel::OnSlotRender(int index, platform::ui::Object* item) {
    using namespace platform::ui;
    auto* row = dynamic_cast<Component*>(item);
    const RebateData* rebate = Rebate();
    if (row == nullptr || rebate == nullptr) {
        return;
    }
    // With a progress of 2, slots 0 and 1 are filled and the rest turn to the "add" page.
    if (index >= _curCount) {
        UIComFill::SetPage(row, "add", 1);
        return;
    }
    // Skips the players used up by earlier milestones: with a start of 3, slot 1 shows entry 4.
    // The count and the player list are held separately, so a counted slot may have no entry yet;
    // it is still drawn as filled, with role 0.
    const auto at = static_cast<std::size_t>(index + _beginIndex);
    const bool known = index + _beginIndex >= 0 && at < rebate->m_InviteRoleInfos.size();
    const RebateData::InviteRoleInfo invited =
        known ? rebate->m_InviteRoleInfos[at] : RebateData::InviteRoleInfo(0, 0);
    UIAvatarCom::PlayerComRender(invited.roleID, invited.centerID,
                                 UIBind::Child<Component>(row, "avatar"), nullptr);
    UIComFill::SetPage(row, "add", 0);
}

void UIInviteFriendPanel::OnInviteBtnClick() {
    RebateData* rebate = Rebate();
    // A reached milestone is claimed first; sharing happens only when there is nothing to claim.
    if (rebate != nullptr && CanClaim()) {
        rebate->RequestRebate(_showRebateID, 0, 1);
        return;
    }
    SDK::Ins().UIShare(0, kShareInvite, nullptr);
}

std::vector<std::string> UIInviteFriendPanel::GetReportTexts() const {
    return {"milestone " + std::to_string(_showRebateID), "invited " + std::to_string(_curCount)};
}

}  // namespace game

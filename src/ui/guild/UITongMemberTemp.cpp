/*
 * Fills the member tab of the guild window from the guild store. A refresh, a sync event or a
 * click on the sort button leads to RefreshMemberList, which writes the total cups, sets the sort
 * page and draws the roster; the list then calls OnMemberRender row by row. A row whose player is
 * not cached yet requests the data and stays partly filled until an answering event redraws the
 * list.
 */
#include "ui/guild/UITongMemberTemp.h"

#include <string>

#include "core/EventType.h"
#include "data/CacheData.h"
#include "data/DataManager.h"
#include "data/TongData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/List.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/shared/TongWindowFun.h"
#include "ui/widgets/UIAvatarCom.h"
#include "ui/widgets/UIComFill.h"
#include "world/World.h"

namespace game {

using TongWindowFun::Data;
using TongWindowFun::SetText;

namespace {

// Values of a member's groupID. They run the other way from the "leader" pages: 4 gives page 0, 3
// gives page 1, and any other group gives page 2.
constexpr int32_t kGroupMaster = 4;
constexpr int32_t kGroupElder = 3;

int LeaderPage(int32_t group) {
    if (group == kGroupMaster) {
        return UITongMemberTemp::kLeaderMaster;
    }
    return group == kGroupElder ? UITongMemberTemp::kLeaderElder : UITongMemberTemp::kLeaderMember;
}

}  // namespace

void UITongMemberTemp::Init(platform::ui::Component* temp) {
    using namespace platform::ui;
    _myTemp = temp;
    _allCup = UIBind::Child<TextField>(_myTemp, "totleScord");
    _memberList = UIBind::Child<List>(_myTemp, "memberList");
    UIBind::Ctrl(_myTemp, "sort");
    // The renderer and the sort handler keep a raw this, so this object has to outlive their use
    // by the list and the button.
    if (_memberList != nullptr) {
        _memberList->itemRenderer = [this](int index, Object* row) { OnMemberRender(index, row); };
    }
    if (auto* sort = UIBind::Child<Button>(_myTemp, "SortBtn")) {
        sort->onClick.Add([this] { OnSortBtnClick(); });
    }
}

void UITongMemberTemp::RefreshInfo() {
    RefreshMemberList();
}

void UITongMemberTemp::OnNotifyUI(int32_t evt) {
    // The second event matters because rows request missing players: without it their names and
    // cups would not appear when the data arrives.
    if (evt == EVENT_TYPE_N_OnSyncTongMemberInfo || evt == EVENT_TYPE_N_RespondGetPlayerName) {
        RefreshMemberList();
    }
}

void UITongMemberTemp::OnSortBtnClick() {
    // Steps 0, 1, 2 and back to 0, so the value stays a valid sort.
    _shotType = (_shotType + 1) % kSortCount;
    RefreshMemberList();
}

void UITongMemberTemp::RefreshMemberList() {
    const DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    SetText(_allCup, std::to_string(data->m_Tong.m_TotalCup));
    if (_myTemp != nullptr) {
        UIComFill::SetPage(_myTemp, "sort", _shotType);
    }
    // The sort passed here decides which member RosterAt returns for a row index while rendering.
    TongWindowFun::DrawRoster(_memberList, _shotType);
}

void UITongMemberTemp::OnMemberRender(int index, platform::ui::Object* obj) {
    auto* row = dynamic_cast<platform::ui::Component*>(obj);
    DataManager* data = Data();
    const TongData::TongMemberInfo* member = TongWindowFun::RosterAt(index);
    if (row == nullptr || data == nullptr || member == nullptr) {
        return;
    }
    // The battle tab sorts the same roster its own way: the row keeps the id it drew, and its
    // head acts on that id.
    const uint32_t memberID = member->id;
    row->SetData(memberID);
    // The rank is the row's place under the current sort, so it changes with the sort: index 0
    // shows "1".
    UIComFill::SetText(row, "rankValue", std::to_string(index + 1));
    UIComFill::SetText(row, "DonateValue", std::to_string(member->donate));
    UIComFill::SetPage(row, "leader", LeaderPage(member->groupID));
    const CacheData::RoleNameCache* role = data->m_Cache.GetRoleCache(memberID);
    if (role == nullptr) {
        // Name, cups, online state and head all need the role cache, so the row stops here after
        // requesting it.
        data->m_Cache.AddRequestRoleCache(memberID, 0);
        return;
    }
    UIComFill::SetText(row, "playerName", role->RoleName);
    UIComFill::SetText(row, "scordVlaue", std::to_string(role->Cup));
    std::string state = UICommonFun::GetUIStr("online");
    if (!role->IsOnline) {
        const World* world = World::Current();
        const int32_t now = world != nullptr ? world->GetServerTime() : 0;
        // The text takes the seconds since logout by server time: now 10000 and OfflineTime 6400
        // pass 3600.
        state = UICommonFun::FormatStr(UICommonFun::GetUIStr("offlineTime"),
                                       UICommonFun::GetNearTime(now - role->OfflineTime));
    }
    UIComFill::SetText(row, "playerState", state);
    UIAvatarCom::PlayerComRender(memberID, 0, UIBind::Child<platform::ui::Component>(row, "head"),
                                 [memberID](uint32_t) { OnTongMemberHeadClick(memberID); });
}

void UITongMemberTemp::OnTongMemberHeadClick(uint32_t memberID) {
    TongWindowFun::OpenMemberProfile(memberID);
}

}  // namespace game

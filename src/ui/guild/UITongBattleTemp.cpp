/*
 * Draws the guild battle tab from the shared game data and turns its taps into requests. Init must
 * come first, since it finds the widgets and hooks up the callbacks that the other methods rely
 * on. RefreshInfo asks for a new roster and battle state, then draws what is already held, and
 * OnNotifyUI later redraws the part that an event concerns. RefreshTbInfo maps the battle state to
 * display pages and sets _nextShowTime, the value that FrameLoop counts down to and that decides
 * whether the state poll is ticked.
 */
#include "ui/guild/UITongBattleTemp.h"

#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "config/tables/PresentSetting.h"
#include "core/ClampedMath.h"
#include "core/EventType.h"
#include "data/DataManager.h"
#include "data/RebateData.h"
#include "data/TongData.h"
#include "msg/TongBattleMsg.h"
#include "net/NetClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/shared/TongWindowFun.h"
#include "ui/widgets/UIAvatarCom.h"
#include "ui/widgets/UIComFill.h"
#include "ui/widgets/UIItemCom.h"
#include "world/World.h"

namespace game {

using TongWindowFun::Data;
using TongWindowFun::Open;
using TongWindowFun::SetText;

// Call this once per component: the button handlers are added, not replaced, so a second call
// would attach a second set. The handlers and the row renderer capture this, so the tab has to
// outlive the widgets' use of them.
void UITongBattleTemp::Init(platform::ui::Component* temp) {
    using namespace platform::ui;
    _myTemp = temp;
    _memberList = UIBind::Child<List>(_myTemp, "RankList");
    _selfCup = UIBind::Child<TextField>(_myTemp, "ScoreValue");
    _reviveCost = UIBind::Child<TextField>(_myTemp, "RebirthSpending");
    _timer = UIBind::Child<TextField>(_myTemp, "Timer");
    for (std::size_t i = 0; i < kBoxes; ++i) {
        // The widget names count from 1 and the arrays from 0, so index 0 holds "Score1" and
        // "Item1".
        const std::string n = std::to_string(i + 1);
        _achieveParams[i] = UIBind::Child<TextField>(_myTemp, "Score" + n);
        _itemBoxs[i] = UIBind::Child<Component>(_myTemp, "Item" + n);
        UIBind::Child<Component>(_itemBoxs[i], "item");
        UIBind::Ctrl(_itemBoxs[i], "state");
    }
    for (const char* name : {"description", "button", "score"}) {
        UIBind::Ctrl(_myTemp, name);
    }
    if (_memberList != nullptr) {
        _memberList->itemRenderer = [this](int index, Object* row) { OnMemberRender(index, row); };
    }
    const auto bind = [this](const char* name, auto action) {
        if (auto* button = UIBind::Child<Button>(_myTemp, name)) {
            button->onClick.Add(action);
        }
    };
    bind("MatchingBtn", [this] { OnMatchBtnClick(); });
    bind("RebirthBtn", [this] { OnReviveBtnClick(); });
    bind("GuildRank", [] { Open(UI_WND::WT_TongBattleRankPanel); });
    bind("ruleBtn", [] { UICommonFun::ShowRulePanel(kRulePage); });
}

// The two draws below do not wait for the requests. They show the data at hand, and the answers
// reach the tab through OnNotifyUI.
void UITongBattleTemp::RefreshInfo() {
    if (DataManager* data = Data()) {
        data->m_Tong.ApplyTongRoster();
        data->m_Tong.RequestTongBattleState(false);
    }
    RefreshMemberList();
    RefreshTbInfo();
}

// Rebate events belong with the battle info because the score boxes take their state from the
// rebate data. Name events redraw the members because a row whose name was not cached had to leave
// it out.
void UITongBattleTemp::OnNotifyUI(int32_t evt) {
    switch (evt) {
        case EVENT_TYPE_N_OnSyncRebateInfo:
        case EVENT_TYPE_N_OnSyncTongBattleInfo:
        case EVENT_TYPE_N_OnSyncTongBattleState:
            RefreshTbInfo();
            break;
        case EVENT_TYPE_N_RespondGetPlayerName:
        case EVENT_TYPE_N_OnSyncTongMemberInfo:
            RefreshMemberList();
            break;
        default:
            break;
    }
}

// A _nextShowTime of 0 means that no phase end is known. The timer text then stays as it is and
// the poll is not ticked.
void UITongBattleTemp::FrameLoop(float dt) {
    const World* world = World::Current();
    if (_nextShowTime <= 0 || world == nullptr) {
        return;
    }
    // The difference reaches 0 or less once the phase has ended: with an end at 1000 and server
    // time 1003 it is -3, and the poll below is told that the phase is over.
    const int32_t left = ClampedMath::Sub(_nextShowTime, world->GetServerTime());
    SetText(_timer, UICommonFun::FormatTime(left, true, false));
    _statePoll.Tick(left <= 0, dt);
}

// Row order comes from the sort key passed here. OnMemberRender then looks its member up by row
// index, so the index doubles as the rank.
void UITongBattleTemp::RefreshMemberList() {
    TongWindowFun::DrawRoster(_memberList, kSortByBattleCup);
}

// Runs for each row the list draws. An index without a roster entry leaves the row untouched.
void UITongBattleTemp::OnMemberRender(int index, platform::ui::Object* obj) {
    auto* row = dynamic_cast<platform::ui::Component*>(obj);
    DataManager* data = Data();
    const TongData::TongMemberInfo* member = TongWindowFun::RosterAt(index);
    if (row == nullptr || data == nullptr || member == nullptr) {
        return;
    }
    // The roster is shared with the member tab, which sorts it its own way: the row keeps the
    // id it drew, and its head acts on that id.
    const uint32_t memberID = member->id;
    row->SetData(memberID);
    UIComFill::SetText(row, "rankValue", std::to_string(index + 1));
    UIComFill::SetText(row, "scordVlaue", std::to_string(member->tbCup));
    UIComFill::SetText(row, "WinValue", std::to_string(member->tbMaxSuccessiveWinCount));
    // The first three places have pages 0 to 2 of their own and all later ones share page 3. Index
    // 1 shows rank 2 on page 1; index 7 shows rank 8 on page 3.
    UIComFill::SetPage(row, "rank", index < kTopPlaces ? index : kTopPlaces);
    if (const CacheData::RoleNameCache* role = data->m_Cache.GetRoleCache(memberID)) {
        UIComFill::SetText(row, "playerName", role->RoleName);
        UIAvatarCom::PlayerComRender(memberID, 0,
                                     UIBind::Child<platform::ui::Component>(row, "head"),
                                     [memberID](uint32_t) { OnTongMemberHeadClick(memberID); });
    } else {
        // The name and head wait for the cache. The other columns are already filled, and the name
        // event redraws the list.
        data->m_Cache.AddRequestRoleCache(memberID, 0);
    }
}

void UITongBattleTemp::OnTongMemberHeadClick(uint32_t memberID) {
    TongWindowFun::OpenMemberProfile(memberID);
}

// Works in two parts: the battle state picks the pages and the count-down, then the rebate group
// fills the score boxes. The second part can end early without undoing the first.
void UITongBattleTemp::RefreshTbInfo() {
    DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    const ActivityData& activity = data->m_Activity;
    SetText(_selfCup, std::to_string(activity.m_SelfTBCup));
    SetText(_reviveCost, std::to_string(activity.GetTBReviveCostGold()));
    const TongData& tong = data->m_Tong;
    switch (tong.m_TongBattleState) {
        case 0:
            UIComFill::SetPage(_myTemp, "description", 0);
            UIComFill::SetPage(_myTemp, "button", 0);
            _nextShowTime = 0;
            break;
        case 1:
            UIComFill::SetPage(_myTemp, "description", 1);
            // Page 2 marks a lost battle, the one condition under which OnReviveBtnClick acts and
            // OnMatchBtnClick does nothing in this state.
            UIComFill::SetPage(_myTemp, "button", activity.m_TBIsLose ? 2 : 1);
            _nextShowTime = tong.m_NextProcessTongBattleTime;
            break;
        case 2:
        case 3:
            // States 2 and 3 serve directly as the description page number, so those pages must
            // keep matching the state values.
            UIComFill::SetPage(_myTemp, "description", tong.m_TongBattleState);
            UIComFill::SetPage(_myTemp, "button", 3);
            _nextShowTime = tong.m_NextProcessTongBattleTime;
            break;
        // Shares the description page of state 0 but keeps button page 3, and clears the
        // count-down.
        case 4:
            UIComFill::SetPage(_myTemp, "description", 0);
            UIComFill::SetPage(_myTemp, "button", 3);
            _nextShowTime = 0;
            break;
        // An unknown state keeps the pages and the count-down of the last known one.
        default:
            break;
    }
    const std::vector<int32_t>* group =
        ConfigManager::Inst != nullptr
            ? ConfigManager::Inst->GetRebateGroup(RebateData::TONG_BATTLE_GROUP_ID)
            : nullptr;
    if (group == nullptr || group->empty()) {
        return;
    }
    const RebateData& rebate = data->m_Rebate;
    int reached = 0;
    // The group's order assigns the boxes. Six ids would fill the four boxes from the first four;
    // two ids would leave the last two boxes as they were.
    for (std::size_t i = 0; i < group->size() && i < kBoxes; ++i) {
        const int32_t rebateID = (*group)[i];
        const RebateSetting* row = FindRow(&ConfigExport::GetRebateSetting, rebateID);
        if (row == nullptr) {
            continue;
        }
        platform::ui::Component* box = _itemBoxs[i];
        auto* item = UIBind::Child<platform::ui::Component>(box, "item");
        DropItem face;
        // The null test has to stand before PresentFaceItem, which takes the row by reference. If
        // either fails, the icon is not redrawn but the state and score below still are.
        if (const PresentSetting* present =
                FindRow(&ConfigExport::GetPresentSetting, row->presentid);
            present != nullptr && PresentFaceItem(*present, face)) {
            UIItemCom::RefreshItemCom(item, face.droptype, face.dropparam, face.dropcount, false);
        }
        // Collected is tested first and wins over claimable; 0 remains for a box that is neither.
        int state = 0;
        if (rebate.IsRebateCollected(rebateID)) {
            state = 2;
        } else if (rebate.CanGetRebate(rebateID, true, false)) {
            state = 1;
        }
        UIComFill::SetPage(box, "state", state);
        // Claimable and collected boxes both count as reached. States 2, 1, 0, 0 give 2, which
        // becomes the "score" page after the loop.
        reached += state > 0 ? 1 : 0;
        if (item != nullptr) {
            // One claim per tap, however often the tab redrew.
            item->onClick.Set([rebateID] {
                if (DataManager* d = Data()) {
                    d->m_Rebate.RequestRebate(rebateID, 0, 1);
                }
            });
        }
        SetText(_achieveParams[i], std::to_string(row->achievecount));
    }
    UIComFill::SetPage(_myTemp, "score", reached);
}

// The same button serves every phase, so its action is chosen from the state at the time of the
// tap, not from the page last drawn.
void UITongBattleTemp::OnMatchBtnClick() {
    DataManager* data = Data();
    if (data == nullptr) {
        return;
    }
    switch (data->m_Tong.m_TongBattleState) {
        case 0:
            UICommonFun::ShowError(kErrorClosed);
            break;
        case 1:
            if (data->m_Activity.m_TBIsLose) {
                return;
            }
            if (NetClient* client = NetClient::Ins()) {
                TongBattleMsg::DoRequestTongBattleOperate(*client, kOperateMatch, true);
            }
            Open(UI_WND::WT_TongBattleSearchPanel);
            break;
        // Any state but 0 and 1 leads to the auction, which covers states 2, 3 and 4, drawn with
        // button page 3.
        default:
            Open(UI_WND::WT_AuctionPanel);
            break;
    }
}

// The cost goes into the question, and the request is sent from the confirm callback. That
// callback fetches the data again because it can run well after this method has returned.
void UITongBattleTemp::OnReviveBtnClick() {
    DataManager* data = Data();
    if (data == nullptr || !data->m_Activity.m_TBIsLose) {
        return;
    }
    UICommonFun::ShowMsgBoxOkOrCancel(
        UICommonFun::FormatStr(UICommonFun::GetUIStr("TB_Revive"),
                               data->m_Activity.GetTBReviveCostGold()),
        [] {
            if (DataManager* d = Data()) {
                d->m_Tong.RequestTBRevive();
            }
        },
        nullptr);
}

}  // namespace game

/*
 * Draws the battle royale room kept in the shared activity data and sends the player's join, leave
 * and ranking requests. Events lead through OnNotifyUI to RefreshInfo, which chooses by room phase
 * what to show and sizes the rank list, whose rows RenderRankRow fills. FrameLoop handles what
 * depends on time: the countdowns, the ranking polls and the status page while a match runs or the
 * player has a finish rank. Names absent from the cache are queued while rows are drawn, and a
 * later redraw fills them in.
 */
#include "ui/activity/UIChickenMainPanel.h"

#include <string>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/ConfigRow.h"
#include "core/ClampedMath.h"
#include "core/EventType.h"
#include "data/DataManager.h"
#include "net/NetClient.h"
#include "net/NetProtocol.h"
#include "msg/NetTransferMsg.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/TextField.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/widgets/UIAvatarCom.h"
#include "ui/widgets/UIComFill.h"
#include "ui/widgets/UIItemCom.h"
#include "world/World.h"

namespace game {

namespace {

using Key = CONST_CONFIG_KEY;

// Entries a day; 0 without the setting.
int32_t DayLimit() {
    // A limit of 0 is already met by a count of 0, so without the setting RefreshInfo grays the
    // enter button and OnEnterClick refuses.
    return ConfigManager::Inst != nullptr
               ? ConfigManager::Inst->GetConfig(Key::cksMaxChickenBattleCount)
               : 0;
}

void SetVar(platform::ui::TextField* field, const std::string& name, const std::string& value) {
    if (field != nullptr) {
        field->SetVar(name, value);
    }
}

void SetText(platform::ui::TextField* field, const std::string& text) {
    if (field != nullptr) {
        field->SetText(text);
    }
}

void Open(UI_WND wnd, int32_t p1 = 0) {
    if (UIWndManager* windows = UIManager::Windows()) {
        windows->ShowPanel(wnd, p1);
    }
}

// The phases in which the room plays or has ended and ranks its players.
bool IsRankedPhase(int32_t phase) {
    return phase >= 3 && phase <= 5;
}

}  // namespace

void UIChickenMainPanel::Init() {
    using namespace platform::ui;
    UIBasePanel::Init();
    _bgPic = UIBind::Child<Loader>(m_View, "picBg");
    _rankList = UIBind::Child<List>(m_View, "rankList");
    _myRank = UIBind::Child<TextField>(m_View, "rankValue");
    _myScore = UIBind::Child<TextField>(m_View, "MyScore");
    _dayCount = UIBind::Child<TextField>(m_View, "dayCount");
    _equipName = UIBind::Child<TextField>(m_View, "equipName");
    _currentDesc = UIBind::Child<TextField>(m_View, "currentDesc");
    _timer = UIBind::Child<TextField>(m_View, "timer");
    _equipIcon = UIBind::Child<Loader>(m_View, "equip");
    _subGather = UIBind::Child<Component>(m_View, "gather");
    // Looked up inside the gather part, as the main view has a child of the same name; FrameLoop
    // writes the gathering countdown to both.
    _gatherTimer = UIBind::Child<TextField>(_subGather, "timer");
    _subResult = UIBind::Child<Component>(m_View, "resultSub");
    _awardsList = UIBind::Child<List>(_subResult, "awardList");
    _resultRank = UIBind::Child<TextField>(_subResult, "rank");
    _resultKillCount = UIBind::Child<TextField>(_subResult, "kill");
    UIBind::Ctrl(_subResult, "result");
    UIBind::Ctrl(m_View, "status");
    if (_rankList != nullptr) {
        // The renderers are set here, before OnShow or an event first sizes the lists, so that
        // there is something to fill the rows with.
        _rankList->itemRenderer = [this](int index, Object* row) { RenderRankRow(index, row); };
    }
    if (_awardsList != nullptr) {
        _awardsList->itemRenderer = [this](int index, Object* row) { RenderAwardRow(index, row); };
    }
    // Ties a click to a named button and returns the button, or null when the view has none, in
    // which case the action is just not bound.
    const auto bind = [](Component* from, const char* name, auto action) {
        Button* button = UIBind::Child<Button>(from, name);
        if (button != nullptr) {
            button->onClick.Add(action);
        }
        return button;
    };
    _enterBtn = bind(m_View, "enterBtn", [this] { OnEnterClick(); });
    bind(m_View, "bg.backBtn", [this] { OnLeaveClick(); });
    bind(_subResult, "quitBtn", [this] { OnLeaveClick(); });
    // Closes the result but stays in the room, so the ranking goes on being polled; quitBtn beside
    // it leaves the room through OnLeaveClick.
    bind(_subResult, "waitBtn", [this] {
        if (_subResult != nullptr) {
            _subResult->SetVisible(false);
        }
    });
    bind(m_View, "detailBtn", [] { Open(UI_WND::WT_ChickenEquip); });
    bind(m_View, "RewardBtn", [] { Open(UI_WND::WT_ActivityAwardPanel, kRewardListPage); });
    bind(m_View, "ruleBtn", [] { UICommonFun::ShowRulePanel(kRulePage); });
}

void UIChickenMainPanel::UnInit() {
    // OnHide releases the texture too, so after an ordinary hide this is a repeated release.
    _bgTexture.Release();
    UIBasePanel::UnInit();
}

void UIChickenMainPanel::OnShow() {
    UIBasePanel::OnShow();
    // Loaded at each show because OnHide lets the texture go.
    _bgTexture.Load(_bgPic, UICommonFun::Scale9Grid{0, 1, 828, 2});
    RefreshInfo();
    RefreshEquip();
    RequestRank();
    // Starts the wait along with the request just made, or FrameLoop would ask for the ranking
    // again at its next timer pass.
    _nextRequstTime = kPlayingRankInterval;
    if (_subGather != nullptr) {
        // Starts hidden; a room state event with phase 2 brings it up.
        _subGather->SetVisible(false);
    }
    const DataManager* data = DataManager::Inst;
    // A result still marked as waiting opens with the panel; ShowResultWnd clears the mark.
    if (data != nullptr && data->m_Activity.m_WaitShowChickenResult) {
        ShowResultWnd();
    }
}

void UIChickenMainPanel::OnHide() {
    UIBasePanel::OnHide();
    // Hiding by other means than the leave buttons keeps the player in the room.
    _bgTexture.Release();
}

void UIChickenMainPanel::OnNotifyUI(int32_t evt) {
    UIBasePanel::OnNotifyUI(evt);
    const DataManager* data = DataManager::Inst;
    switch (evt) {
        case EVENT_TYPE_N_OnSyncChickenRoomState:
            if (_subGather != nullptr && data != nullptr) {
                // Visible in phase 2 alone, so the same line hides it when the room moves on to
                // the match.
                _subGather->SetVisible(data->m_Activity.m_ChickenRoomState == 2);
            }
            RefreshInfo();
            break;
        case EVENT_TYPE_N_OnSyncChickenRoomInfo:
        case EVENT_TYPE_N_OnResponseChickenRankInfo:
        case EVENT_TYPE_N_OnSyncChickenRoleBattleInfo:
            RefreshInfo();
            break;
        case EVENT_TYPE_N_OnSyncFinishChickenBattle:
            ShowResultWnd();
            break;
        case EVENT_TYPE_N_OnSyncPlayerPresents:
            if (_awardsList != nullptr && data != nullptr) {
                // Rewards may arrive after ShowResultWnd has sized the list, so it is sized again
                // from what is now known.
                _awardsList->SetNumItems(static_cast<int>(data->m_Player.m_AwardsInfos.size()));
            }
            break;
        case EVENT_TYPE_N_RespondGetPlayerName:
        case EVENT_TYPE_N_RespondGetTongName:
            // A quick series of name answers redraws once.
            DelayCall(0.05f, DelayCallAction::Bind<&UIChickenMainPanel::RefreshInfo>(this));
            break;
        default:
            break;
    }
}

// Does not wait for the answer, which comes back as an event and redraws through RefreshInfo.
// Without a client nothing is sent, yet the callers still start their wait, so the next try comes
// one interval later.
void UIChickenMainPanel::RequestRank() {
    if (NetClient* client = NetClient::Ins()) {
        NetTransferMsg::DoRequestGetChickenRoomRankRole(*client);
    }
}

// Redraws by phase: 0 is outside a room, 1 and 2 list those who joined, 3 to 5 list the ranked
// players. Another phase leaves the fields as they are and just sends the queued name requests.
void UIChickenMainPanel::RefreshInfo() {
    DataManager* data = DataManager::Inst;
    if (data == nullptr) {
        return;
    }
    const ActivityData& room = data->m_Activity;
    const int32_t phase = room.m_ChickenRoomState;
    if (phase == 0) {
        UIComFill::SetPage(m_View, "status", 0);
        if (_rankList != nullptr) {
            _rankList->SetNumItems(0);
        }
        SetText(_myRank, UICommonFun::GetUIStr("RankL2"));
        SetVar(_myScore, "count", "0");
        const int32_t limit = DayLimit();
        // With a limit of 3 and 1 entry used, the text shows 2 of 3.
        SetVar(_dayCount, "count", std::to_string(ClampedMath::Sub(limit, room.m_DayChickenBattleCount)));
        SetVar(_dayCount, "maxCount", std::to_string(limit));
        if (_enterBtn != nullptr) {
            _enterBtn->SetGrayed(room.m_DayChickenBattleCount >= limit);
            // Undoes the hiding in OnEnterClick once the player is outside a room again.
            _enterBtn->SetVisible(true);
        }
    } else if (phase == 1 || phase == 2) {
        // For these two phases the page number equals the phase.
        UIComFill::SetPage(m_View, "status", phase);
        SetVar(_currentDesc, "count", std::to_string(room.m_ChickenJoinRoleIDs.size()));
        if (_rankList != nullptr) {
            _rankList->SetNumItems(static_cast<int>(room.m_ChickenJoinRoleIDs.size()));
        }
    } else if (IsRankedPhase(phase)) {
        // The page is the timer's: it knows whether the next match time has passed.
        _canMatchTime = room.m_NextChickenMatchTime;
        SetVar(_myScore, "count", std::to_string(room.m_ChickenWinCount));
        if (_rankList != nullptr) {
            _rankList->SetNumItems(static_cast<int>(room.m_ChickenRoleInfos.size()));
        }
        // A finish rank of 0 means the player has not finished, so the provisional rank is shown:
        // finish 0 and provisional 7 give "7", while finish 4 gives "4".
        SetText(_myRank, std::to_string(room.m_ChickenFinishRank >= 1 ? room.m_ChickenFinishRank
                                                                      : room.m_ChickenTempRank));
        SetVar(_currentDesc, "count", std::to_string(room.m_SurviveRoleCount));
    }
    // Comes after the lists are sized so that names queued by rows drawn up to now go out
    // together, rather than one request a row.
    data->m_Cache.DoRequestRoleCache();
    data->m_Cache.DoRequestTongCache();
}

// Fills one row from the list that RefreshInfo counted for the current phase. The index is checked
// again because the data may have changed since the list was sized.
void UIChickenMainPanel::RenderRankRow(int index, platform::ui::Object* object) {
    auto* row = dynamic_cast<platform::ui::Component*>(object);
    DataManager* data = DataManager::Inst;
    if (row == nullptr || data == nullptr || index < 0) {
        return;
    }
    const ActivityData& room = data->m_Activity;
    const auto i = static_cast<std::size_t>(index);
    uint32_t roleID = 0;
    // Must pick the same list as RefreshInfo does for these phases, or the row count and the row
    // contents would come from different lists.
    if (room.m_ChickenRoomState == 1 || room.m_ChickenRoomState == 2) {
        if (i >= room.m_ChickenJoinRoleIDs.size()) {
            return;
        }
        roleID = room.m_ChickenJoinRoleIDs[i];
        // The join list holds bare role IDs, so survival and kills are set to their starting
        // values.
        UIComFill::SetPage(row, "survival", 0);
        UIComFill::SetText(row, "killCounts", "0");
    } else {
        if (i >= room.m_ChickenRoleInfos.size() || room.m_ChickenRoleInfos[i] == nullptr) {
            return;
        }
        const ChickenRoleInfo& info = *room.m_ChickenRoleInfos[i];
        roleID = info.m_RoleID;
        // Rank 2 and up puts the row on page 1; the winner's rank 1, like a rank of 0, stays on
        // page 0.
        UIComFill::SetPage(row, "survival", info.m_Rank > 1 ? 1 : 0);
        UIComFill::SetText(row, "killCounts", std::to_string(info.m_KillCount));
    }
    // The first kTopRows rows each have a page of their own, index 0 on page 0. Those after them
    // share page kTopRows and print their place, so index kTopRows prints kTopRows + 1.
    if (index < kTopRows) {
        UIComFill::SetPage(row, "rank", index);
    } else {
        UIComFill::SetPage(row, "rank", kTopRows);
        UIComFill::SetText(row, "rankValue", std::to_string(index + 1));
    }
    CacheData& cache = data->m_Cache;
    const CacheData::RoleNameCache* role = cache.GetRoleCache(roleID);
    if (role == nullptr) {
        // Rank and kills are set by now; the head, name and guild wait for the name answer, whose
        // event schedules a RefreshInfo.
        cache.AddRequestRoleCache(roleID, 0);
        return;
    }
    UIAvatarCom::PlayerComRender(
        roleID, 0, dynamic_cast<platform::ui::Component*>(row->GetChild("head")), nullptr);
    UIComFill::SetText(row, "playername", role->RoleName);
    // Guild ID 0 means no guild, so there is nothing to look up or request.
    if (role->TongID == 0) {
        UIComFill::SetText(row, "guildname", UICommonFun::GetUIStr("notong"));
    } else if (const CacheData::TongNameCache* tong = cache.GetTongCache(role->TongID)) {
        UIComFill::SetText(row, "guildname", tong->Name);
    } else {
        cache.AddRequestTongCache(role->TongID);
    }
}

void UIChickenMainPanel::RefreshEquip() {
    const DataManager* data = DataManager::Inst;
    const int32_t equipID = data != nullptr ? data->m_Activity.GetWeekDropEquipID() : 0;
    // An ID of 0 or less skips the table lookup; as with an unknown ID, the icon and name then
    // stay as they were.
    const EquipSetting* equip =
        equipID > 0 ? FindRow(&ConfigExport::GetEquipSetting, equipID) : nullptr;
    if (equip == nullptr) {
        return;
    }
    UIComFill::SetUrl(m_View, "equip", "ui://" + equip->icon);
    SetText(_equipName, ConfigManager::Inst->GetStr(LAN_TYPE::EquipTB, equip->name));
}

void UIChickenMainPanel::ShowResultWnd() {
    DataManager* data = DataManager::Inst;
    if (data == nullptr) {
        return;
    }
    ActivityData& room = data->m_Activity;
    // Cleared on both ways in, the finish event and the show, so that the same result does not
    // open again at the next show.
    room.m_WaitShowChickenResult = false;
    if (_subResult != nullptr) {
        _subResult->SetVisible(true);
    }
    SetVar(_resultRank, "count", std::to_string(room.m_ChickenFinishRank));
    SetVar(_resultKillCount, "count", std::to_string(room.m_ChickenWinCount));
    if (_awardsList != nullptr) {
        _awardsList->SetNumItems(static_cast<int>(data->m_Player.m_AwardsInfos.size()));
    }
    // Page 0 is for first place; any other rank, 0 included, gets page 1.
    UIComFill::SetPage(_subResult, "result", room.m_ChickenFinishRank == 1 ? 0 : 1);
}

// Skips rows beyond the current rewards as well as empty entries, since the reward list can be
// replaced between sizing and drawing.
void UIChickenMainPanel::RenderAwardRow(int index, platform::ui::Object* row) {
    const DataManager* data = DataManager::Inst;
    if (data == nullptr || index < 0 ||
        static_cast<std::size_t>(index) >= data->m_Player.m_AwardsInfos.size()) {
        return;
    }
    const auto& award = data->m_Player.m_AwardsInfos[static_cast<std::size_t>(index)];
    if (award != nullptr) {
        UIItemCom::RefreshItemCom(dynamic_cast<platform::ui::Component*>(row), award->DropType,
                                  award->DropParam, award->DropCount, false);
    }
}

void UIChickenMainPanel::FrameLoop(float dt) {
    UIBasePanel::FrameLoop(dt);
    // Counts down on every call, ahead of the early return below; counted on timer passes alone,
    // the wait would miss the time of the frames between them. It may end slightly below zero,
    // hence the <= 0 tests.
    if (_nextRequstTime > 0) {
        _nextRequstTime -= dt;
    }
    const World* world = World::Current();
    const DataManager* data = DataManager::Inst;
    // Runs on the passes of every eighth logic frame only: slow passes skip ticks, and the
    // ranking's waits keep the polling bounded anyway.
    if (world == nullptr || data == nullptr || world->m_GameLoop % kTimerFrames != 0) {
        return;
    }
    const ActivityData& room = data->m_Activity;
    const int32_t phase = room.m_ChickenRoomState;
    if (phase == 3 || phase == 4) {
        // Once a finish rank is set, the block at the end of the method decides the page instead.
        if (room.m_ChickenFinishRank == 0) {
            const int32_t now = world->GetServerTime();
            // Before the match time the text counts down, after it the text counts up. With a
            // match time of 1000, now 990 gives page 3 and 10 seconds left, now 1015 gives page 4
            // and 15 seconds passed; at exactly 1000 it is still page 3.
            const bool canMatch = now > _canMatchTime;
            UIComFill::SetPage(m_View, "status", canMatch ? 4 : 3);
            SetText(_timer,
                    UICommonFun::FormatTimeCn(canMatch ? ClampedMath::Sub(now, _canMatchTime)
                                                       : ClampedMath::Sub(_canMatchTime, now),
                                              false, false));
        }
        // Stands outside the finish rank test, so a player who is already out keeps getting the
        // ranking.
        if (_nextRequstTime <= 0) {
            RequestRank();
            _nextRequstTime = kPlayingRankInterval;
        }
    } else if (phase == 5) {
        // The wait started in the match runs out first; the interval for an ended room applies
        // from the next request on.
        if (_nextRequstTime <= 0) {
            RequestRank();
            _nextRequstTime = kEndedRankInterval;
        }
    } else if (phase == 2 && room.m_ChickenRoomNextStateLeftFrame >= 1) {
        // Whole seconds by integer division, so less than a second's worth of frames shows as 0.
        // At 0 frames the branch is not entered and the last text stays.
        const std::string left = UICommonFun::FormatTimeCn(
            room.m_ChickenRoomNextStateLeftFrame / LogicDef::GAME_FPS, false, false);
        SetText(_timer, left);
        SetText(_gatherTimer, left);
    }
    // Tested in all phases and after the branches above, so a finish rank overrides the page they
    // or RefreshInfo set: 1 gives page 6, 2 and up page 5, and 0 leaves the page alone.
    if (room.m_ChickenFinishRank == 1) {
        UIComFill::SetPage(m_View, "status", 6);
    } else if (room.m_ChickenFinishRank >= 2) {
        UIComFill::SetPage(m_View, "status", 5);
    }
}

void UIChickenMainPanel::OnEnterClick() {
    const DataManager* data = DataManager::Inst;
    if (data == nullptr) {
        return;
    }
    // The limit is tested first, so a player with no entries left gets error 103 even while the
    // event is closed.
    if (data->m_Activity.m_DayChickenBattleCount >= DayLimit()) {
        UICommonFun::ShowError(103);
        return;
    }
    if (!data->m_Activity.IsChickenOpen()) {
        UICommonFun::ShowError(104);
        return;
    }
    if (_enterBtn != nullptr) {
        // Hidden before the request goes out, so a second click cannot send another join; a
        // RefreshInfo in phase 0 shows it again.
        _enterBtn->SetVisible(false);
    }
    if (NetClient* client = NetClient::Ins()) {
        client->DoRequest(c2s_request_join_chicken_room, {}, true);
    }
}

void UIChickenMainPanel::OnLeaveClick() {
    if (_subResult != nullptr) {
        _subResult->SetVisible(false);
    }
    if (NetClient* client = NetClient::Ins()) {
        NetTransferMsg::DoRequestLeaveChickenRoom(*client);
    }
    if (DataManager* data = DataManager::Inst) {
        // The local room data is cleared without waiting for an answer to the leave request, and
        // before the panel hides.
        data->m_Activity.ClearChickenBattleData();
    }
    Hide();
}

std::vector<std::string> UIChickenMainPanel::GetReportTexts() const {
    const DataManager* data = DataManager::Inst;
    if (data == nullptr) {
        return {};
    }
    const ActivityData& room = data->m_Activity;
    // With a limit of 3 and 1 entry used this gives "entries 2/3". The players are counted from
    // the join list in phases 1 and 2 and from the ranked list otherwise, phase 0 included, where
    // the panel itself shows no rows.
    return {"room phase " + std::to_string(room.m_ChickenRoomState),
            "entries " + std::to_string(DayLimit() - room.m_DayChickenBattleCount) + "/" +
                std::to_string(DayLimit()),
            "players " + std::to_string(room.m_ChickenRoomState == 1 || room.m_ChickenRoomState == 2
                                            ? room.m_ChickenJoinRoleIDs.size()
                                            : room.m_ChickenRoleInfos.size())};
}

}  // namespace game

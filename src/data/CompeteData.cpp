/*
 * Keeps the player's competition teams by type and answers what the lobby and competition windows
 * ask about them. Requests go out through Send, while the two Update methods parse server messages
 * into m_CompeteDataList and fire an event for each stored result. Joined state, ranks and member
 * lookups are read from those records, so a join shows up here when a team message with a non-zero
 * team id arrives. Opening times are computed from the type's settings row and a snapshot of the
 * current state. Team messages are also counted per type, and the notice prompt depends on those
 * counts and on the number of records.
 */
#include "data/CompeteData.h"

#include <algorithm>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/UICommonStores.h"
#include "core/ClampedMath.h"
#include "core/EventManager.h"
#include "core/EventType.h"
#include "core/WindowSink.h"
#include "core/ZvLog.h"
#include "core/ZvMath.h"
#include "core/ZvTime.h"
#include "data/DataManager.h"
#include "net/BinaryReader.h"
#include "net/NetClient.h"
#include "world/World.h"

namespace game {

// The static lifetime lets GetMemberDataByIndex return a reference even when there is no such
// member; its member id of 0 marks it.
const CompeteData::CompeteMemberData CompeteData::_InvalidMemberData{};

namespace {

// Member id, value and change time.
constexpr int64_t kMemberBytes = 12;
constexpr int32_t kSecondsPerDay = 86400;

// Without a world the device clock stands in, so the time rules and the request interval still
// work before one exists.
int32_t ServerTime() {
    const World* world = World::Current();
    return world != nullptr ? world->GetServerTime() : ZvTime::GetNowUnixTime();
}

// 0 means there is no client player; callers test for it before comparing it with member ids.
uint32_t ClientPlayerID() {
    const World* world = World::Current();
    return world != nullptr ? world->m_ClientPlayerID : 0;
}

// Null while the configuration is not loaded as well as for a type without a row; the callers
// treat both as a competition that is closed and has no next change.
const CompeteTypeSetting* TypeSetting(int32_t type) {
    const ConfigManager* config = ConfigManager::Inst;
    return config != nullptr && config->m_Configs != nullptr
               ? config->m_Configs->GetCompeteTypeSetting(type)
               : nullptr;
}

// The static empty list gives the reference something to bind to without a configuration, and
// loops over it then do nothing.
const std::vector<int32_t>& ValidTypes() {
    static const std::vector<int32_t> none;
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->m_competeValidTypes : none;
}

// False without a network client; otherwise the result of DoRequest, which says nothing about the
// server's answer.
bool Send(SCLIENT_SERVER_PROTOCOL id, int32_t type) {
    NetClient* client = NetClient::Ins();
    return client != nullptr && client->DoRequest(id, {type}, true);
}

std::string DummyText(int32_t key) {
    return ConfigManager::Inst != nullptr
               ? ConfigManager::Inst->GetStr(LAN_TYPE::CompeteDummyTB, key)
               : std::string();
}

// The table is keyed by the plain dummy number, so the NPC kind bits of the member id are stripped
// before the lookup.
const CompeteDummySetting* DummyRow(uint32_t memberID) {
    const ConfigManager* config = ConfigManager::Inst;
    return config != nullptr && config->m_Configs != nullptr
               ? config->m_Configs->GetCompeteDummySetting(
                     static_cast<int32_t>(ZvMath::CLEAR_NPC_ID_PREFIX(memberID)))
               : nullptr;
}

}  // namespace

// Unlike operator[], the lookup adds no record for an unknown type. That matters because
// CheckHaveNextShowPrompt takes the number of records as the number of types that have reported.
CompeteData::CompeteTeamData* CompeteData::FindTeam(int32_t type) {
    auto it = m_CompeteDataList.find(type);
    return it != m_CompeteDataList.end() ? &it->second : nullptr;
}

// All fields are read into locals first, so a short body leaves the stored record untouched.
bool CompeteData::UpdateCompeteTeamInfo(BinaryReader& br) {
    uint32_t teamID = 0;
    uint32_t endTime = 0;
    uint32_t teamValue = 0;
    uint8_t type = 0;
    uint8_t rank = 0;
    uint8_t lastRank = 0;
    if (!br.ReadUInt32(teamID) || !br.ReadUInt32(endTime) || !br.ReadUInt32(teamValue) ||
        !br.ReadUInt8(type) || !br.ReadUInt8(rank) || !br.ReadUInt8(lastRank)) {
        ZvLog::Warning("competition team info too short");
        return false;
    }
    // A new record starts with no members; a known one keeps its members.
    CompeteTeamData& team = m_CompeteDataList[type];
    team.nType = type;
    team.uTeamID = teamID;
    team.uEndTime = endTime;
    team.uTeamValue = teamValue;
    team.nRank = rank;
    team.nLastRank = lastRank;
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnUpdateCompeteTeamInfo, type);

    // The earlier count is kept because the first-message test below needs it, while
    // CheckHaveNextShowPrompt needs the raised one: it skips types with a count below 1. On the
    // first message previous is 0 and the count is already 1 when the prompt is checked.
    int32_t& count = syncTeamInfoCount[type];
    const int32_t previous = count;
    ++count;
    CheckHaveNextShowPrompt(false);
    // A player already in a running team at the first sync sees its members without the fill-in
    // animation.
    if (previous == 0 && IsJoinedInCompete(type) && IsCompeteTimeOpen(type, false)) {
        firstShowTeamMemberList[type] = true;
    }
    return true;
}

// The leading 16-bit value is read just to move the reader on to the type and the count.
bool CompeteData::UpdateCompeteTeamMemberList(BinaryReader& br) {
    uint16_t unused = 0;
    uint8_t type = 0;
    uint8_t count = 0;
    if (!br.ReadUInt16(unused) || !br.ReadUInt8(type) || !br.ReadUInt8(count)) {
        ZvLog::Warning("competition member list too short for its head");
        return false;
    }
    if (CompeteTeamData* team = FindTeam(type)) {
        // Checked before the old members are cleared, so a bad count leaves them in place. With 30
        // members, 360 bytes must remain; once that holds, the reads in the loop need no checks of
        // their own.
        if (count * kMemberBytes > br.Remaining()) {
            ZvLog::Warning("competition member list of " + std::to_string(count) +
                           " members runs past its message");
            return false;
        }
        const uint32_t self = ClientPlayerID();
        team->_memberList.clear();
        for (int32_t i = 0; i < count; ++i) {
            CompeteMemberData member;
            br.ReadUInt32(member.uMemberID);
            br.ReadUInt32(member.uValue);
            br.ReadUInt32(member.uChangeTime);
            // The player's own entry also refreshes the team value, so GetCompeteTeamValue agrees
            // with the list. The test for 0 keeps an entry with id 0 from matching when there is
            // no client player.
            if (self != 0 && member.uMemberID == self) {
                team->uTeamValue = member.uValue;
            }
            team->_memberList.push_back(member);
        }
    }
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnUpdateCompeteTeamMemberList, type);
    return true;
}

LogicDef::SYS_TYPE CompeteData::GetSysOpenTypeByCompeteType(int32_t type) {
    switch (type) {
        case COMPETE_TYPE_BASE_IMPACT:
            return LogicDef::SYS_TYPE::TowerDamage;
        case COMPETE_TYPE_HERO_RACING:
            return LogicDef::SYS_TYPE::HeroSpeed;
        default:
            return LogicDef::SYS_TYPE::Invalid;
    }
}

// A record alone does not mean joined: the server can report a type with team id 0. A type without
// a record counts as not joined.
bool CompeteData::IsJoinedInCompete(int32_t type) const {
    const CompeteTeamData* team = GetCompeteTeamData(type);
    return team != nullptr && team->uTeamID != 0;
}

namespace {

// What the opening rules read besides the type's row.
CompeteOpenState OpenState(const CompeteData& store, int32_t type) {
    // Both IsCompeteTimeOpen and the next-change time are computed from this state, so they follow
    // the same inputs. Sources that do not exist yet contribute 0.
    CompeteOpenState state;
    const DataManager* data = DataManager::Inst;
    state.dailyCount =
        data != nullptr ? data->m_Rebate.GetDayLimitCount(dlcBaseImpactDailyCount) : 0;
    state.dailyLimit =
        ConfigManager::Inst != nullptr
            ? ConfigManager::Inst->GetConfig(CONST_CONFIG_KEY::cskBaseImpactDailyLimitCount)
            : 0;
    state.joined = store.IsJoinedInCompete(type);
    const World* world = World::Current();
    state.seasonFinishTime = world != nullptr ? world->m_SeasonFinishTime : 0;
    state.serverTime = ServerTime();
    const CompeteData::CompeteTeamData* team = store.GetCompeteTeamData(type);
    state.teamEndTime = team != nullptr ? team->uEndTime : 0;
    // One day added to the current time falls in the following day, and the beginning of that day
    // is the next day change.
    state.nextDayBegin =
        World::GetDayBeginSecond(static_cast<int32_t>(state.serverTime) + kSecondsPerDay);
    return state;
}

}  // namespace

// A type without a settings row is closed, and its state is then not gathered at all.
bool CompeteData::IsCompeteTimeOpen(int32_t type, bool showError) const {
    const CompeteTypeSetting* setting = TypeSetting(type);
    const bool open = setting != nullptr && IsCompeteOpen(*setting, OpenState(*this, type));
    if (!open && showError) {
        UICommonFun::ShowError(COMPETE_CLOSED_ERROR);
    }
    return open;
}

int32_t CompeteData::GetNextTimeOpenOrEndTime(int32_t type) const {
    const CompeteTypeSetting* setting = TypeSetting(type);
    return setting != nullptr
               ? static_cast<int32_t>(CompeteNextChangeTime(*setting, OpenState(*this, type)))
               : 0;
}

// A change already past, or the 0 that stands for no change, gives 0 instead of a negative time.
// With the change at 1000 and the server at 940, 60 is returned.
int32_t CompeteData::GetLeftTimeForNextTimeOpenOrEndTime(int32_t type) const {
    return std::max(0, ClampedMath::Sub(GetNextTimeOpenOrEndTime(type), ServerTime()));
}

std::string CompeteData::GetLeftTimeForNextTimeOpenOrEndTimeShowStr(int32_t type) const {
    return UICommonFun::FormatTimeCn(GetLeftTimeForNextTimeOpenOrEndTime(type), true, false);
}

std::string CompeteData::GetNextTimeOpenOrEndTimeShowStr(int32_t type) const {
    return UICommonFun::FormatLinuxTime(GetNextTimeOpenOrEndTime(type));
}

// The pointer stays valid when other types are added, since std::map does not move its entries; a
// later message for the same type changes the record behind it.
const CompeteData::CompeteTeamData* CompeteData::GetCompeteTeamData(int32_t type) const {
    auto it = m_CompeteDataList.find(type);
    return it != m_CompeteDataList.end() ? &it->second : nullptr;
}

int32_t CompeteData::GetCompeteTeamValue(int32_t type) const {
    const CompeteTeamData* team = GetCompeteTeamData(type);
    return team != nullptr ? static_cast<int32_t>(team->uTeamValue) : 0;
}

int32_t CompeteData::GetMemberListCount(int32_t type) const {
    const CompeteTeamData* team = GetCompeteTeamData(type);
    return team != nullptr ? static_cast<int32_t>(team->_memberList.size()) : 0;
}

// The reference points into the member vector, so it must not be kept across the next member list
// message, which clears and refills that vector.
const CompeteData::CompeteMemberData& CompeteData::GetMemberDataByIndex(int32_t type,
                                                                        int32_t index) const {
    // A type without a record has a count of 0, so this test rejects it too and the pointer below
    // can be used unchecked.
    if (index < 0 || index >= GetMemberListCount(type)) {
        return _InvalidMemberData;
    }
    return GetCompeteTeamData(type)->_memberList[static_cast<std::size_t>(index)];
}

// The place comes from the order in which the server sent the members, as nothing here sorts them;
// the third entry gives 3. It is separate from the nRank of the team record.
int32_t CompeteData::GetSelfRankByCompeteType(int32_t type) const {
    const CompeteTeamData* team = GetCompeteTeamData(type);
    const uint32_t self = ClientPlayerID();
    if (team == nullptr || self == 0) {
        return 0;
    }
    const auto& members = team->_memberList;
    auto it = std::find_if(members.begin(), members.end(),
                           [self](const CompeteMemberData& m) { return m.uMemberID == self; });
    return it != members.end() ? static_cast<int32_t>(it - members.begin()) + 1 : 0;
}

// Dummies are sorted out first because their names come from the configuration. The client
// player's name is taken from the world, another player's from the name cache, and the result is
// empty while the source has nothing.
std::string CompeteData::GetMemberName(uint32_t memberID) const {
    if (!ZvMath::IS_PLAYER(memberID)) {
        const CompeteDummySetting* dummy = DummyRow(memberID);
        return dummy != nullptr ? DummyText(dummy->name) : std::string();
    }
    const World* world = World::Current();
    if (world != nullptr && memberID == world->m_ClientPlayerID) {
        const Player* player = world->GetClientPlayer();
        return player != nullptr ? player->m_NickName : std::string();
    }
    DataManager* data = DataManager::Inst;
    const CacheData::RoleNameCache* role =
        data != nullptr ? data->m_Cache.GetRoleCache(memberID) : nullptr;
    return role != nullptr ? role->RoleName : std::string();
}

// The "noguild" text is used for a dummy without a guild name and for the client player without a
// guild, the two cases where the absence is known.
std::string CompeteData::GetMemberGuildName(uint32_t memberID) const {
    if (!ZvMath::IS_PLAYER(memberID)) {
        const CompeteDummySetting* dummy = DummyRow(memberID);
        if (dummy == nullptr) {
            return std::string();
        }
        std::string guild = DummyText(dummy->guildname);
        return guild.empty() ? UICommonFun::GetUIStr("noguild") : guild;
    }
    DataManager* data = DataManager::Inst;
    if (data == nullptr) {
        return std::string();
    }
    uint32_t tongID = 0;
    const World* world = World::Current();
    if (world != nullptr && memberID == world->m_ClientPlayerID) {
        tongID = data->m_Tong.m_TongID;
        if (tongID == 0) {
            return UICommonFun::GetUIStr("noguild");
        }
    } else {
        const CacheData::RoleNameCache* role = data->m_Cache.GetRoleCache(memberID);
        tongID = role != nullptr ? role->TongID : 0;
        // A player missing from the cache and one without a guild both end up with 0, so the name
        // stays empty instead of claiming there is no guild.
        if (tongID == 0) {
            return std::string();
        }
    }
    const CacheData::TongNameCache* tong = data->m_Cache.GetTongCache(tongID);
    return tong != nullptr ? tong->Name : std::string();
}

// showError affects the opening time alone; being joined already or having the system locked is
// refused silently.
bool CompeteData::CanJoinCompete(int32_t type, bool showError) const {
    if (IsJoinedInCompete(type) || !IsCompeteTimeOpen(type, showError)) {
        return false;
    }
    return UICommonFun::IsSysOpen(GetSysOpenTypeByCompeteType(type), false);
}

// True means the join request was handed to the network client, not that the player is in a team;
// the record changes with a later team message.
bool CompeteData::DoJoinCompete(int32_t type) {
    return CanJoinCompete(type, false) && Send(c2s_request_join_compete, type);
}

void CompeteData::DoAllAutoJoinCompete() {
    const ConfigManager* config = ConfigManager::Inst;
    if (config == nullptr || config->m_Configs == nullptr) {
        return;
    }
    for (const auto& [id, row] : config->m_Configs->m_CompeteTypeSettings) {
        // Types already joined, closed or locked need no test here, because DoJoinCompete refuses
        // them.
        if (row.enable != 0 && row.autojoin != 0) {
            DoJoinCompete(row.typeid_);
        }
    }
}

bool CompeteData::CanRequestCompeteTeamInfo(int32_t, bool) const {
    return true;
}

bool CompeteData::DoRequestCompeteTeamInfo(int32_t type) {
    return CanRequestCompeteTeamInfo(type, false) && Send(c2s_request_role_compete_team_info, type);
}

// The answers to these requests supply the records that CheckHaveNextShowPrompt waits for.
void CompeteData::RequestAllCompeteTeamInfo() {
    for (int32_t type : ValidTypes()) {
        DoRequestCompeteTeamInfo(type);
    }
}

// A type never requested has no entry and counts as 0, so its first request passes.
bool CompeteData::CanRequestCompeteTeamMemberList(int32_t type, bool) const {
    auto it = _NextCanRequestCompeteTeamMemberListTime.find(type);
    const int32_t next = it != _NextCanRequestCompeteTeamMemberListTime.end() ? it->second : 0;
    return ServerTime() >= next;
}

bool CompeteData::DoRequestCompeteTeamMemberList(int32_t type) {
    if (!CanRequestCompeteTeamMemberList(type, false)) {
        return true;
    }
    // A request at second 1000 sets 1010: at 1009 the next call returns true without sending, at
    // 1010 it sends again. The time is set whatever Send returns.
    _NextCanRequestCompeteTeamMemberListTime[type] =
        ClampedMath::Add(ServerTime(), REQUEST_COMPETE_TEAM_MEMBER_LIST_INTERVAL);
    return Send(c2s_request_role_compete_team_member_list, type);
}

// A type without an entry answers false; UpdateCompeteTeamInfo and the setter below are what write
// the flag.
bool CompeteData::IsFirstShowTeamMemberList(int32_t type) const {
    auto it = firstShowTeamMemberList.find(type);
    return it != firstShowTeamMemberList.end() && it->second;
}

void CompeteData::SetFirstShowTeamMemberList(int32_t type, bool value) {
    firstShowTeamMemberList[type] = value;
}

void CompeteData::SetCompeteTeamValue(int32_t type, uint32_t value) {
    if (CompeteTeamData* team = FindTeam(type)) {
        team->uTeamValue = value;
    }
}

// A player who has not joined is first shown the notice window for this type. With skipConfirm the
// join request goes out and the panel opens at once, without waiting for the answer.
void CompeteData::OnBaseImpactClick(bool skipConfirm) {
    if (!UICommonFun::IsSysOpen(LogicDef::SYS_TYPE::TowerDamage, true) ||
        !IsCompeteTimeOpen(COMPETE_TYPE_BASE_IMPACT, false)) {
        return;
    }
    if (!IsJoinedInCompete(COMPETE_TYPE_BASE_IMPACT)) {
        if (!skipConfirm) {
            WindowSink::Show(UI_WND::WT_ActivityNotifyWnd, COMPETE_TYPE_BASE_IMPACT);
            return;
        }
        DoJoinCompete(COMPETE_TYPE_BASE_IMPACT);
    }
    WindowSink::Show(UI_WND::WT_BaseImpactPanel);
}

void CompeteData::OnHeroRacingClick() {
    if (!UICommonFun::IsSysOpen(LogicDef::SYS_TYPE::HeroSpeed, true) ||
        !IsCompeteTimeOpen(COMPETE_TYPE_HERO_RACING, true)) {
        return;
    }
    // No confirmation is asked here, unlike for the base impact; for a player already joined the
    // call sends nothing.
    DoJoinCompete(COMPETE_TYPE_HERO_RACING);
    WindowSink::Show(UI_WND::WT_HeroRacingWnd);
}

void CompeteData::ShowCompeteRuleByCompeteType(int32_t type) {
    if (type == COMPETE_TYPE_BASE_IMPACT) {
        UICommonFun::ShowRulePanel(kBaseImpactRule);
    } else if (type == COMPETE_TYPE_HERO_RACING) {
        UICommonFun::ShowRulePanel(kHeroRacingRule);
    }
}

void CompeteData::CheckHaveNextShowPrompt(bool ignoreShowing) {
    const std::vector<int32_t>& types = ValidTypes();
    // Waits until every valid type has reported.
    if (m_CompeteDataList.size() < types.size()) {
        return;
    }
    WindowSink* windows = WindowSink::Get();
    // A notice shown before this pass holds every type back. The notice this pass opens does
    // not: the types after it are marked as handled, so each pass prompts at most once.
    const bool noticeShown =
        windows != nullptr && windows->IsPanelShown(UI_WND::WT_ActivityNotifyWnd);
    bool prompted = false;
    // The walk runs from the last valid type to the first, so later types take precedence. With
    // types 1 and 2 both open and not joined, 2 gets the notice and 1 is marked as handled.
    for (auto it = types.rbegin(); it != types.rend(); ++it) {
        const int32_t type = *it;
        auto count = syncTeamInfoCount.find(type);
        if (count == syncTeamInfoCount.end() || count->second < 1) {
            continue;
        }
        // Skipping before the flag is touched leaves the type unhandled, so a later pass can still
        // prompt for it.
        if (noticeShown && !ignoreShowing) {
            continue;
        }
        bool& handled = showPromptByCompeteType[type];
        if (handled || prompted) {
            handled = true;
            continue;
        }
        // A type that fails here also stays unhandled and is looked at again on the next pass, for
        // example once it has opened.
        if (IsCompeteTimeOpen(type, false) &&
            UICommonFun::IsSysOpen(GetSysOpenTypeByCompeteType(type), false) &&
            !IsJoinedInCompete(type)) {
            if (windows != nullptr) {
                // With ignoreShowing the notice may already be up for another type, so it is
                // closed before being opened with this one.
                windows->HidePanelIgnoreAni(UI_WND::WT_ActivityNotifyWnd);
                windows->ShowPanel(UI_WND::WT_ActivityNotifyWnd, type, 0);
            }
            handled = true;
            prompted = true;
        }
    }
}

void CompeteData::PushBackNotifyMsg(int32_t type, int32_t lastRank, int32_t rank) {
    _rankNotifyMsgs.push_back({type, lastRank, rank});
}

// Reading and removing are separate steps: the pointer survives further pushes to the deque but is
// invalid after PopFrontNotifyMsg, so the entry must be used or copied before that call.
const CompeteData::RankNotifyMsg* CompeteData::GetNextNofityMsg() const {
    return _rankNotifyMsgs.empty() ? nullptr : &_rankNotifyMsgs.front();
}

void CompeteData::PopFrontNotifyMsg() {
    // Calling pop_front on an empty deque is undefined, so an extra call is made to do nothing.
    if (!_rankNotifyMsgs.empty()) {
        _rankNotifyMsgs.pop_front();
    }
}

}  // namespace game

/*
 * Answers the window functions by reading the data manager's stores, the current world or the
 * framework's helpers at the moment of the call, keeping no copies of its own. Calls that change
 * something, such as a map switch or a cleared rank cool-down, act directly on the manager or
 * store concerned. Where a value depends on a world or client player that is absent, the getter
 * gives 0, or returns false and leaves its output alone.
 */
#include "data/DataUIHost.h"

#include "data/DataManager.h"
#include "framework/ESound.h"
#include "framework/EUtils.h"
#include "world/World.h"

namespace game {

DataUIHost::DataUIHost(DataManager& data) : m_Data(data) {
    // The host is the manager's last member, so the stores it reads are already built when it
    // registers.
    Register(this);
}

DataUIHost::~DataUIHost() {
    // Members are destroyed in reverse order, so the stores still exist while the host
    // unregisters.
    Unregister(this);
}

int32_t DataUIHost::GetMoney() const {
    return m_Data.m_Player.m_Money;
}

int32_t DataUIHost::GetGold() const {
    return m_Data.m_Player.m_Gold;
}

int32_t DataUIHost::GetCurrency(int32_t type) const {
    return m_Data.m_Player.GetCurrency(type);
}

int32_t DataUIHost::GetDailyBenefitCount() const {
    return m_Data.m_Rebate.m_DailyBenefitCount;
}

int32_t DataUIHost::GetDailyBenefitCount2() const {
    return m_Data.m_Rebate.m_DailyBenefitCount2;
}

namespace {

// Null both without a world and for a world without a client player, so callers need one test for
// the two cases.
const Player* ClientPlayer() {
    const World* world = World::Current();
    return world != nullptr ? world->GetClientPlayer() : nullptr;
}

}  // namespace

bool DataUIHost::GetClientPlayerCup(int32_t& cup) const {
    // The separate result lets the caller tell a cup of 0 from a missing player.
    const Player* player = ClientPlayer();
    if (player == nullptr) {
        return false;
    }
    cup = player->m_Cup;
    return true;
}

int32_t DataUIHost::GetFinishGuideCount() const {
    return m_Data.m_Player.m_FinishGuideCount;
}

int32_t DataUIHost::GetMainLineQuestID() const {
    return m_Data.m_Quest.m_MainLineQuestID;
}

int32_t DataUIHost::GetCoMatchState() const {
    return m_Data.m_Rebate.GetCoMatchState();
}

int32_t DataUIHost::GetMusicValue() const {
    return m_Data.m_MusicValue;
}

void DataUIHost::PlayBGM(const std::string& path, float volume) {
    // Set before the track starts, so it does not begin at the previous level. The scale is that
    // of ESound, where 1 is full volume, not the 0 to 100 of GetMusicValue.
    ESound::SetBGMVolume(volume);
    // The music loads on its own; a load that raises ends its task with a log line.
    if (ESound* sound = ESound::Instance.Get()) {
        sound->PlayBGM(path, true).Detach();
    }
}

int32_t DataUIHost::GetClientMapID() const {
    const World* world = World::Current();
    // Without a world the result is 0, as in GetGameLoop.
    return world != nullptr ? world->m_ClientMapID : 0;
}

bool DataUIHost::IsFirstLogin() const {
    return m_Data.m_Player.m_IsFirstLogin;
}

void DataUIHost::OnSwitchMap(bool isCity) {
    m_Data.OnSwitchMap(isCity);
    if (isCity) {
        // Scene messages are dropped on each switch to the lobby, after the sound and music have
        // changed; a switch to a battle map keeps them.
        m_Data.m_Chat.ClearSceneMsgList();
    }
}

void DataUIHost::ClearRankCD(int32_t genre) {
    // The window side passes a plain integer and the cast does not check it, so the caller must
    // pass a value of the store's enum. The same holds for the remote genres below.
    m_Data.m_Rank.ClearRankCD(static_cast<RankData::RANK_GENRE>(genre));
}

void DataUIHost::ClearRemoteRankCD(int32_t genre) {
    m_Data.m_Rank.ClearRemoteRankCD(static_cast<RankData::REMOTE_RANK_GENRE>(genre));
}

int32_t DataUIHost::GetLoopActivityIndex() const {
    return m_Data.m_Rebate.GetLoopActivityIndex();
}

int32_t DataUIHost::GetCurActivityQuestIndex() const {
    return m_Data.m_Quest.m_CurActivityQuestIndex;
}

bool DataUIHost::GetClientPlayerTongID(uint32_t& tongID) const {
    const Player* player = ClientPlayer();
    if (player == nullptr) {
        return false;
    }
    tongID = player->m_TongID;
    return true;
}

void DataUIHost::ClearNextGuideID() {
    m_Data.m_Quest.m_NextGuideID = 0;
}

int32_t DataUIHost::GetGameLoop() const {
    const World* world = World::Current();
    return world != nullptr ? world->m_GameLoop : 0;
}

std::string DataUIHost::RequestRoleName(uint32_t roleID) {
    // The cache is read in the same call, without waiting for the server. A player not cached yet
    // therefore gives an empty name, and a later call can give the real one.
    m_Data.m_Cache.AddRequestRoleCache(roleID, 0);
    m_Data.m_Cache.DoRequestRoleCache();
    const CacheData::RoleNameCache* role = m_Data.m_Cache.GetRoleCache(roleID);
    return role != nullptr ? role->RoleName : std::string();
}

std::string DataUIHost::GetCompeteMemberName(uint32_t memberID) const {
    return m_Data.m_CompeteData.GetMemberName(memberID);
}

platform::engine::Vec3 DataUIHost::EngineToScreen(const platform::engine::Vec3& engine) const {
    return EUtils::EngineToScreen(engine);
}

platform::engine::Vec3 DataUIHost::ScreenToEngine(float x, float y) const {
    return EUtils::ScreenToEngine(x, y);
}

}  // namespace game

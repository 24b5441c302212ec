/*
 * Keeps other players' profiles and guild names by id and asks the server for those a lookup did
 * not find. After a miss the caller adds the id, and the add passes over ids that are 0, cached,
 * queued or still waiting for an answer. The role and guild DoRequest methods later empty their
 * queues in batches, and the Update methods store the answers and lift the waiting marks. Profile
 * marks lapse after a number of logic frames, while guild marks stay until an answer or a clear.
 * The one fully fetched profile has a time guard of its own.
 */
#include "data/CacheData.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/EventType.h"
#include "core/ZvTime.h"
#include "net/NetClient.h"
#include "world/World.h"

namespace game {

namespace {

int32_t Now() {
    return static_cast<int32_t>(ZvTime::GetNowUnixTime());
}

int32_t LogicFrame() {
    const World* world = World::Current();
    return world != nullptr ? world->m_GameLoop : 0;
}

bool Contains(const std::vector<uint32_t>& list, uint32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Hands the queue to the sender 50 ids at a time, the sent ids leaving the queue whether or not
// the sender could send them.
template <class SendBatch>
void SendInBatches(std::vector<uint32_t>& queue, SendBatch send) {
    // A queue of 120 ids shrinks by 50, 50 and 20. The minimum keeps the last erase inside the
    // vector, and as at least one id leaves on each pass, the loop ends even when nothing can be
    // sent.
    while (!queue.empty()) {
        send(queue);
        const std::size_t sent = std::min(queue.size(), CacheData::kBatchCount);
        queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(sent));
    }
}

}  // namespace

void CacheData::FetchPlayerInfo::Reset() {
    RoleID = 0;
    HistoryRoundCount = 0;
    TotalWinCount = 0;
    TotalLoseCount = 0;
    HistoryCupCount = 0;
    BattleCardIDs.clear();
    BattleCardLevels.clear();
    BattleSkinIDs.clear();
}

void CacheData::UpdateRoleCache(uint32_t roleID, int32_t centerID, int32_t level, int32_t cup,
                                int32_t headIndex, int32_t headBoxIndex, bool isOnline,
                                double winPct, int32_t offlineTime, const std::string& name,
                                uint32_t tongID) {
    RoleNameCache& role = _roleCacheData[roleID];
    role.RoleID = roleID;
    role.CenterID = centerID;
    role.Level = level;
    role.Cup = cup;
    role.HeadIndex = headIndex;
    role.HeadBoxIndex = headBoxIndex;
    role.IsOnline = isOnline;
    role.OfflineTime = offlineTime;
    role.RoleName = name;
    role.TongID = tongID;
    role.WinPct = winPct;
    // A profile stored at second 1000 is fresh through second 1600 and stale from 1601, as
    // GetRoleCache compares with a strict greater-than.
    role.TimeOut = Now() + kRoleCacheLifetime;
    _waitRespondRoleIDs.erase(roleID);
}

CacheData::RoleNameCache* CacheData::GetRoleCache(uint32_t roleID) {
    auto it = _roleCacheData.find(roleID);
    if (it == _roleCacheData.end()) {
        return nullptr;
    }
    RoleNameCache& role = it->second;
    const int32_t now = Now();
    if (now > role.TimeOut) {
        if (!Contains(_requstRoleIDs, roleID)) {
            _requstRoleIDs.push_back(roleID);
        }
        // The new term is granted before the answer arrives. Without it, each read after the next
        // batch had emptied the queue would put the same id in again.
        role.TimeOut = now + kRoleCacheLifetime;
    }
    return &role;
}

void CacheData::AddRequestRoleCache(uint32_t roleID, int32_t centerID) {
    if (roleID == 0 || _roleCacheData.contains(roleID) || Contains(_requstRoleIDs, roleID)) {
        return;
    }
    const int32_t frame = LogicFrame();
    if (auto pending = _waitRespondRoleIDs.find(roleID); pending != _waitRespondRoleIDs.end()) {
        // An id asked for at frame 100 is held back through frame 180. The first call from frame
        // 181 on only lifts the mark and returns; the call after that one asks again.
        if (pending->second + kPendingLapse < frame) {
            _waitRespondRoleIDs.erase(pending);
        }
        return;
    }
    if (centerID > 0) {
        if (NetClient* client = NetClient::Ins()) {
            client->DoRequest(c2s_get_player_name_by_centerid,
                              {kNameRequestType, centerID, static_cast<int32_t>(roleID)}, true);
        }
    } else {
        _requstRoleIDs.push_back(roleID);
    }
    // Both paths need the mark: an id sent directly sits in no queue, so nothing else would stop
    // the next call from sending it again.
    _waitRespondRoleIDs[roleID] = frame;
    AddRequestHeadPath(roleID);
}

void CacheData::DoRequestRoleCache() {
    NetClient* client = NetClient::Ins();
    SendInBatches(_requstRoleIDs, [client](const std::vector<uint32_t>& ids) {
        if (client != nullptr && s_DoRequestGetPlayerName != nullptr) {
            s_DoRequestGetPlayerName(*client, kNameRequestType, ids);
        }
    });
    // AddRequestRoleCache queues a head picture along with each profile it asks for, so both
    // queues are emptied in one step.
    DoRequestHeadPath();
}

void CacheData::UpdateTongCache(uint32_t tongID, int32_t level, const std::string& name) {
    TongNameCache& tong = _tongCacheData[tongID];
    tong.TongID = tongID;
    tong.Level = level;
    tong.Name = name;
    // Guild marks carry no frame and cannot lapse. Until this line or ClearRequestMap removes the
    // id, AddRequestTongCache refuses it.
    std::erase(_waitRespondTongIDs, tongID);
}

const CacheData::TongNameCache* CacheData::GetTongCache(uint32_t tongID) const {
    auto it = _tongCacheData.find(tongID);
    return it != _tongCacheData.end() ? &it->second : nullptr;
}

void CacheData::AddRequestTongCache(uint32_t tongID) {
    if (tongID == 0 || _tongCacheData.contains(tongID) || Contains(_requestTongIDs, tongID) ||
        Contains(_waitRespondTongIDs, tongID)) {
        return;
    }
    _requestTongIDs.push_back(tongID);
    _waitRespondTongIDs.push_back(tongID);
}

void CacheData::DoRequestTongCache() {
    NetClient* client = NetClient::Ins();
    SendInBatches(_requestTongIDs, [client](const std::vector<uint32_t>& ids) {
        if (client != nullptr && s_DoGetTongNameRequest != nullptr) {
            s_DoGetTongNameRequest(*client, ids);
        }
    });
}

void CacheData::AddRequestHeadPath(uint32_t roleID) {
    if (roleID == 0 || _roleHeadPaths.contains(roleID) || Contains(_requestHeadRoleIDs, roleID) ||
        Contains(_waitRespondHeadRoleIDs, roleID)) {
        return;
    }
    _requestHeadRoleIDs.push_back(roleID);
    _waitRespondHeadRoleIDs.push_back(roleID);
}

void CacheData::DoRequestHeadPath() {
    _requestHeadRoleIDs.clear();
}

std::string CacheData::GetHeadPath(uint32_t roleID) const {
    auto it = _roleHeadPaths.find(roleID);
    return it != _roleHeadPaths.end() ? it->second : std::string();
}

void CacheData::ClearRequestMap() {
    _requstRoleIDs.clear();
    _waitRespondRoleIDs.clear();
    _requestTongIDs.clear();
    _waitRespondTongIDs.clear();
    _requestHeadRoleIDs.clear();
    _waitRespondHeadRoleIDs.clear();
}

void CacheData::ClearData() {
    _roleCacheData.clear();
    _tongCacheData.clear();
    _roleHeadPaths.clear();
    ClearRequestMap();
}

void CacheData::RequestFetchPlayer(LogicDef::FETCH_PLAYER_TYPE type, uint32_t playerID) {
    const int32_t now = Now();
    if (playerID == m_FetchPlayer.RoleID && now < _fetchTime) {
        EventManager::Inst().FireEvent(EVENT_TYPE_N_OnSyncFetchPlayerData, 0, 0, 0, 0, 0);
        return;
    }
    m_FetchPlayer.Reset();
    // This lookup can also queue the player's summary profile again if it is stale. A player who
    // is not cached is asked for with center id 0.
    const RoleNameCache* role = GetRoleCache(playerID);
    const int32_t centerID = role != nullptr ? role->CenterID : 0;
    // The term runs from the request, not from the answer. Asked at second 1000 and answered
    // since, the player is served from memory through 1059 and requested anew at 1060.
    _fetchTime = now + kFetchReuse;
    if (NetClient* client = NetClient::Ins()) {
        client->DoRequest(c2s_request_fetch_player_data,
                          {static_cast<int32_t>(type), centerID, static_cast<int32_t>(playerID)},
                          true);
    }
}

}  // namespace game

#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/LogicDef.h"

namespace game {

class NetClient;

// The name cache: other players' profiles and guilds' names by id, the ids that windows could
// not show yet, queued for the next batch request and marked pending until their answer, and the
// one full profile the profile window fetched.
class CacheData {
public:
    // One player's summary profile.
    struct RoleNameCache {
        uint32_t RoleID = 0;
        int32_t CenterID = 0;
        int32_t Level = 0;
        int32_t Cup = 0;
        int32_t HeadIndex = 0;
        int32_t HeadBoxIndex = 0;
        bool IsOnline = false;
        int32_t OfflineTime = 0;
        std::string RoleName;
        uint32_t TongID = 0;
        double WinPct = 0.0;
        // Local Unix second after which the profile counts as stale.
        int32_t TimeOut = 0;
    };

    struct TongNameCache {
        uint32_t TongID = 0;
        int32_t Level = 0;
        std::string Name;
    };

    // The full profile of one player, as the profile window shows it.
    struct FetchPlayerInfo {
        uint32_t RoleID = 0;
        int32_t HistoryRoundCount = 0;
        uint32_t TongID = 0;
        int32_t TotalWinCount = 0;
        int32_t TotalLoseCount = 0;
        int32_t HistoryCupCount = 0;
        std::vector<int32_t> BattleCardIDs;
        std::vector<int32_t> BattleCardLevels;
        std::vector<int32_t> BattleSkinIDs;

        // The role id and the four counts 0, the lists empty.
        void Reset();
    };

    // The batch senders belong to their message groups, above the stores; each group installs
    // its sender when a session starts. Without one, a batch leaves the queue unsent, as it does
    // while the session is down.
    using PlayerNameSender = bool (*)(NetClient& client, uint8_t type,
                                      const std::vector<uint32_t>& roleIDs);
    using TongNameSender = bool (*)(NetClient& client, const std::vector<uint32_t>& tongIDs);
    static inline PlayerNameSender s_DoRequestGetPlayerName = nullptr;
    static inline TongNameSender s_DoGetTongNameRequest = nullptr;

    // Ids in one batch request.
    static constexpr std::size_t kBatchCount = 50;
    // A stored profile stays fresh this many seconds.
    static constexpr int32_t kRoleCacheLifetime = 600;
    // Logic frames after which a profile asked for and not answered may be asked for again.
    static constexpr int32_t kPendingLapse = 80;
    // Seconds a fetched full profile answers a new fetch of the same player.
    static constexpr int32_t kFetchReuse = 60;
    // The request type of the name requests.
    static constexpr uint8_t kNameRequestType = 1;

    // Creates the profile or overwrites all of it, fresh for the next 600 s, and drops the id's
    // pending mark.
    void UpdateRoleCache(uint32_t roleID, int32_t centerID, int32_t level, int32_t cup,
                         int32_t headIndex, int32_t headBoxIndex, bool isOnline, double winPct,
                         int32_t offlineTime, const std::string& name, uint32_t tongID);
    // Null when not cached. A stale profile is returned too, after its id is queued again and it
    // is granted another 600 s.
    RoleNameCache* GetRoleCache(uint32_t roleID);
    // Asks for a profile that is not cached: a player of another server group at once, others
    // with the next batch.
    void AddRequestRoleCache(uint32_t roleID, int32_t centerID);
    // Sends the queued profile ids in batches of 50; they leave the queue whether or not the
    // session could send them, and stay pending.
    void DoRequestRoleCache();

    void UpdateTongCache(uint32_t tongID, int32_t level, const std::string& name);
    // Guild names never go stale.
    const TongNameCache* GetTongCache(uint32_t tongID) const;
    // Nothing for 0 or an id cached, queued or pending.
    void AddRequestTongCache(uint32_t tongID);
    void DoRequestTongCache();

    // Head pictures: the queue and pending list are kept, but no request exists and no path is
    // ever stored.
    void AddRequestHeadPath(uint32_t roleID);
    void DoRequestHeadPath();
    void RequestHeadPathCallback(bool success) { (void)success; }
    std::string GetHeadPath(uint32_t roleID) const;

    // Forgets the queued and pending requests; what is cached stays.
    void ClearRequestMap();
    // Back to the empty state between logins; the fetched profile and its guard stay.
    void ClearData();

    // Asks for a full profile, or, for the player of the last answer within 60 s of asking,
    // only fires the fetch event again (with zeros).
    void RequestFetchPlayer(LogicDef::FETCH_PLAYER_TYPE type, uint32_t playerID);

    std::unordered_map<uint32_t, RoleNameCache> _roleCacheData;
    std::vector<uint32_t> _requstRoleIDs;
    // Profile ids asked for and not yet answered, with the logic frame they were asked at.
    std::unordered_map<uint32_t, int32_t> _waitRespondRoleIDs;
    std::unordered_map<uint32_t, TongNameCache> _tongCacheData;
    std::vector<uint32_t> _requestTongIDs;
    std::vector<uint32_t> _waitRespondTongIDs;
    std::unordered_map<uint32_t, std::string> _roleHeadPaths;
    std::vector<uint32_t> _requestHeadRoleIDs;
    std::vector<uint32_t> _waitRespondHeadRoleIDs;
    FetchPlayerInfo m_FetchPlayer;
    // Unix second until which a new fetch of the same player is answered from m_FetchPlayer.
    int32_t _fetchTime = 0;
};

}  // namespace game

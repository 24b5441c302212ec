#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

namespace game {

// The name cache: other players' profiles and guilds' names by id, and the ids asked of the
// server and not yet answered.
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

    // A stored profile stays fresh this many seconds.
    static constexpr int32_t kRoleCacheLifetime = 600;

    // Back to the empty state between logins.
    void ClearData();

    // Forgets the queued and pending requests; what is cached stays.
    void ClearRequestMap();

    // Creates the profile or overwrites all of it, fresh for the next 600 s, and drops the id's
    // pending mark.
    void UpdateRoleCache(uint32_t roleID, int32_t centerID, int32_t level, int32_t cup,
                         int32_t headIndex, int32_t headBoxIndex, bool isOnline, double winPct,
                         int32_t offlineTime, const std::string& name, uint32_t tongID);

    std::unordered_map<uint32_t, RoleNameCache> _roleCacheData;
    // Profile ids asked for and not yet answered, with the logic frame they were asked at.
    std::unordered_map<uint32_t, int32_t> _waitRespondRoleIDs;
};

}  // namespace game

#include "data/CacheData.h"

#include "core/ZvTime.h"

namespace game {

void CacheData::ClearData() {
    _roleCacheData.clear();
    _waitRespondRoleIDs.clear();
}

void CacheData::ClearRequestMap() {
    _waitRespondRoleIDs.clear();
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
    role.TimeOut = static_cast<int32_t>(ZvTime::GetNowUnixTime()) + kRoleCacheLifetime;
    _waitRespondRoleIDs.erase(roleID);
}

}  // namespace game

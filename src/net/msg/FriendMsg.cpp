#include "net/msg/FriendMsg.h"

#include <string>

#include "core/EventManager.h"
#include "core/ZvLog.h"
#include "net/BinaryReader.h"
#include "net/NetClientMsg.h"
#include "net/msg/ProfileMsg.h"

namespace game {

namespace {

// The id, the size field and the leading byte in front of the profiles.
constexpr int64_t kRoleCacheInfoHeader = 5;

}  // namespace

void FriendMsg::Register(NetClientMsg& msg) {
    msg.RegisterRecvDataCallBack(s2c_respond_get_role_cache_info, &OnRespondGetRoleCacheInfo);
}

void FriendMsg::OnRespondGetRoleCacheInfo(NetClient& client, BinaryReader& br) {
    const int64_t size = br.Stream().Length();
    // A message too short for its leading byte would give a negative count.
    if (size < kRoleCacheInfoHeader ||
        (size - kRoleCacheInfoHeader) % ProfileMsg::kRoleCacheBytes != 0) {
        ZvLog::Warning("role cache info of " + std::to_string(size) +
                       " bytes does not hold whole profiles");
        return;
    }
    uint8_t unused = 0;
    br.ReadUInt8(unused);
    const int64_t count = (size - kRoleCacheInfoHeader) / ProfileMsg::kRoleCacheBytes;
    for (int64_t i = 0; i < count; ++i) {
        ProfileMsg::ReadRoleCache(client, br);
    }
    EventManager::Inst().FireEvent(EVENT_TYPE_N_RespondGetPlayerName);
}

}  // namespace game

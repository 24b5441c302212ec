#include "net/msg/ProfileMsg.h"

#include <algorithm>

#include "core/ZvLog.h"
#include "net/NetClient.h"
#include "net/NetUtil.h"
#include "world/World.h"

namespace game {

bool ProfileMsg::DoRequestGetPlayerName(NetClient& client, uint8_t type,
                                        const std::vector<uint32_t>& roleIDs) {
    const std::size_t count = std::min<std::size_t>(roleIDs.size(), 50);
    if (count == 0 || !client.CheckSocketConnectState()) {
        return false;
    }
    BinaryWriter& w = client.m_NetUtil->m_WriteBw;
    client.m_NetUtil->BeginWriteNetClientData(c2s_request_get_player_name);
    w.WriteUInt8(type);
    w.WriteUInt8(static_cast<uint8_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        w.WriteUInt32(roleIDs[i]);
    }
    return client.Send(true);
}

bool ProfileMsg::DoCommand(NetClient& client, const std::string& command) {
    if (command.size() >= 8191) {
        ZvLog::Error("do commond error length: " + std::to_string(command.size()));
        return false;
    }
    if (!client.CheckSocketConnectState()) {
        return false;
    }
    World* world = World::Current();
    BinaryWriter& w = client.m_NetUtil->m_WriteBw;
    client.m_NetUtil->BeginWriteNetClientData(c2s_gm_command);
    w.WriteUInt32(world != nullptr ? world->m_ClientPlayerID : 0);
    w.WriteTerminatedText(command);
    return client.Send(true);
}

}  // namespace game

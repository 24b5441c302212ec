#pragma once
#include <cstdint>
#include <vector>

namespace game {

class NetClient;

// The game server's messages about guilds: members, applications, the guild list, history and
// chat. Its handlers are not written yet; its custom sender is.
class GuildMsg {
public:
    GuildMsg() = delete;

    // The first min(50, count) guild ids; false for none.
    static bool DoGetTongNameRequest(NetClient& client, const std::vector<uint32_t>& tongIDs);
};

}  // namespace game

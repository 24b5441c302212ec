#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace game {

class NetClient;

// The game server's messages about the player's profile, other players' profiles and names,
// chat, the mailbox and the debug console's commands. Its handlers are not written yet; its
// custom senders are.
class ProfileMsg {
public:
    ProfileMsg() = delete;

    // The request type, then the first min(50, count) role ids; false for none.
    static bool DoRequestGetPlayerName(NetClient& client, uint8_t type,
                                       const std::vector<uint32_t>& roleIDs);
    // The client player's id and the command; a command of 8191 bytes or more is refused.
    static bool DoCommand(NetClient& client, const std::string& command);
};

}  // namespace game

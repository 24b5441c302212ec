#pragma once

namespace game {

class BinaryReader;
class NetClient;
class NetClientMsg;

// The game server's messages about the team competitions and the player's role notices.
class CompeteMsg {
public:
    CompeteMsg() = delete;

    static void Register(NetClientMsg& msg);

    // Whole notices of the byte count, each pushed to the player store.
    static void OnSyncRoleNotifyData(NetClient& client, BinaryReader& reader);
};

}  // namespace game

#pragma once

namespace game {

class BinaryReader;
class NetClient;
class NetClientMsg;

// The game server's messages about guilds that the client reads: so far the guild names for the
// name cache. Registering the group also gives the name cache its guild-name sender.
class TongMsg {
public:
    TongMsg() = delete;

    static void Register(NetClientMsg& msg);

    // Guild ids with their levels and names, into the name cache.
    static void OnRespondGetTongName(NetClient& client, BinaryReader& reader);
};

}  // namespace game

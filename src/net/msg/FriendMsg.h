#pragma once

namespace game {

class BinaryReader;
class NetClient;
class NetClientMsg;

// The game server's messages about friends, applications, the blacklist, the player search and
// the profiles that fill the name cache.
class FriendMsg {
public:
    FriendMsg() = delete;

    static void Register(NetClientMsg& msg);

    // Profiles of 56 bytes until the end of the message, into the name cache; a size that does
    // not split into whole profiles drops the message.
    static void OnRespondGetRoleCacheInfo(NetClient& client, BinaryReader& reader);
};

}  // namespace game

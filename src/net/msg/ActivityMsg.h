#pragma once

namespace game {

class BinaryReader;
class NetClient;
class NetClientMsg;

// The game server's messages about the activities and the co-op play.
class ActivityMsg {
public:
    ActivityMsg() = delete;

    static void Register(NetClientMsg& msg);

    // The players offered for co-op play replace the last list; a count running past the
    // message changes nothing and fires nothing.
    static void OnSyncCooperateRolesData(NetClient& client, BinaryReader& reader);
};

}  // namespace game

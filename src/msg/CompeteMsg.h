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

    // The player's team in a competition, decoded by the competition store.
    static void OnSyncRoleCompeteTeamInfo(NetClient& client, BinaryReader& reader);
    // The members of a team, decoded by the competition store.
    static void OnResponseRoleCompeteTeamMemberList(NetClient& client, BinaryReader& reader);
    // Whole notices of the byte count, each pushed to the player store.
    static void OnSyncRoleNotifyData(NetClient& client, BinaryReader& reader);
};

}  // namespace game

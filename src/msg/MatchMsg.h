#pragma once

namespace game {

class BinaryReader;
class NetClient;
class NetClientMsg;

// The game server's messages of the match queues and the activity battles: the end of a
// battle-royale fight and the rotating event's battle counters.
class MatchMsg {
public:
    MatchMsg() = delete;

    static void Register(NetClientMsg& msg);

    // The day's battle-royale count rises with every finish, shown or not; a show flag opens the
    // activity hub and the battle-royale window on the result.
    static void OnSyncFinishChickenBattle(NetClient& client, BinaryReader& reader);
    static void OnSyncLoopActivityBattleInfo(NetClient& client, BinaryReader& reader);
};

}  // namespace game

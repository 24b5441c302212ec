#pragma once

namespace game {

class BinaryReader;
class NetClient;
class NetClientMsg;

// The game server's messages about rewards, quests and season passes.
class RewardMsg {
public:
    RewardMsg() = delete;

    static void Register(NetClientMsg& msg);

    // The awards of one source replace the pending ones; the awards window opens for every
    // source but battles and the battle-royale ranking, before the event.
    static void OnSyncPlayerPresents(NetClient& client, BinaryReader& reader);
};

}  // namespace game

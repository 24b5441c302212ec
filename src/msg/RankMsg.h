#pragma once

namespace game {

class BinaryReader;
class NetClient;
class NetClientMsg;

// The game server's leaderboard pages and the state of the rank rewards.
class RankMsg {
public:
    RankMsg() = delete;

    static void Register(NetClientMsg& msg);

    // A local leaderboard page, decoded by the rank store.
    static void OnSyncRankData(NetClient& client, BinaryReader& reader);
    // The rank rewards' data: not read.
    static void OnSyncRankPresentData(NetClient& client, BinaryReader& reader);
    // A rank reward's state, into the reward store.
    static void OnSyncRankPresentState(NetClient& client, BinaryReader& reader);
};

}  // namespace game

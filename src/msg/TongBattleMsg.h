#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace game {

class BinaryReader;
class NetClient;
class NetClientMsg;

// The game server's messages about the guild's shared activities: the red packet, the guild
// battle (the player's own result, the state and timetable, the ranking), the auction and the
// battle rooms; and the guild-battle operation, whose sender forgets the red packet once its
// collection went out. Registering the group gives the guild store that sender.
class TongBattleMsg {
public:
    TongBattleMsg() = delete;

    static void Register(NetClientMsg& msg);

    // One operation byte. Without a session and with isCheckState, parked with the operation;
    // operation 5 forgets the red packet only when it went out, also when replayed.
    static bool DoRequestTongBattleOperate(NetClient& client, uint8_t type, bool isCheckState);

    static void OnResponseTongRedPacketInfo(NetClient& client, BinaryReader& reader);
    // The player's own guild battle, into the activity store.
    static void OnSyncTongBattleInfo(NetClient& client, BinaryReader& reader);
    // State 0 also deletes the stored auction watch list.
    static void OnSyncTongBattleState(NetClient& client, BinaryReader& reader);
    static void OnSyncTongBattleRank(NetClient& client, BinaryReader& reader);
    static void OnResponseTongAuctionData(NetClient& client, BinaryReader& reader);
    static void OnResponseTongRoomData(NetClient& client, BinaryReader& reader);

private:
    static bool ReplayTongBattleOperate(NetClient& client, std::span<const int32_t> params,
                                        const std::string& text);
};

}  // namespace game

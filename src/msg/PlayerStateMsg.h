#pragma once

namespace game {

class BinaryReader;
class NetClient;
class NetClientMsg;

// The game server's messages about the client player's own state: the base snapshot that
// creates the client player and starts its scene, the player store's counters (money, gold,
// currencies, stamina, experience, battle statistics), level, VIP experience, head and head box,
// nick name, the custom data block, the end of the login data, error notices and tutorial starts.
class PlayerStateMsg {
public:
    PlayerStateMsg() = delete;

    static void Register(NetClientMsg& msg);

    static void OnSyncPlayerBaseInfo(NetClient& client, BinaryReader& reader);
    static void OnSyncPlayerStateInfo(NetClient& client, BinaryReader& reader);
    static void OnPlayerDisplayData(NetClient& client, BinaryReader& reader);
    static void OnPlayerCustomData(NetClient& client, BinaryReader& reader);
    static void OnSyncNickNameChange(NetClient& client, BinaryReader& reader);
    static void OnSyncPlayerMoney(NetClient& client, BinaryReader& reader);
    static void OnSyncPlayerGold(NetClient& client, BinaryReader& reader);
    static void OnSyncPlayerCurrency(NetClient& client, BinaryReader& reader);
    static void OnSyncPlayerLoginData(NetClient& client, BinaryReader& reader);
    static void OnSyncPlayerVipExp(NetClient& client, BinaryReader& reader);
    static void OnSyncPlayerLevel(NetClient& client, BinaryReader& reader);
    static void OnSyncPlayerStamina(NetClient& client, BinaryReader& reader);
    static void OnNotifyShowErrorMsg(NetClient& client, BinaryReader& reader);
    static void OnSyncPlayerHeadBoxIndex(NetClient& client, BinaryReader& reader);
    static void OnSyncPlayerHeadChange(NetClient& client, BinaryReader& reader);
    static void OnSyncPlayerBattleData(NetClient& client, BinaryReader& reader);
    static void OnNotifyPlayerBeginGuide(NetClient& client, BinaryReader& reader);
};

}  // namespace game

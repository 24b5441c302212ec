#pragma once

namespace game {

class BinaryReader;
class NetClient;
class NetClientMsg;

// The game server's messages about the card collection and the running battle: the card sync of
// the login, single cards, deck slots, pets, machines and card skins into the card store; the
// battle's money, hand, stage slots, stage cards, towers, synergy groups, state, snapshot and
// result into the battle store; each with the event its windows redraw on. A handler whose body
// is shorter than its fields changes nothing.
class CardBattleMsg {
public:
    CardBattleMsg() = delete;

    static void Register(NetClientMsg& msg);

    static void OnSyncAllCardData(NetClient& client, BinaryReader& reader);
    static void OnSyncCardInfo(NetClient& client, BinaryReader& reader);
    static void OnSyncBattleCardInfo(NetClient& client, BinaryReader& reader);
    static void OnSyncPetInfo(NetClient& client, BinaryReader& reader);
    static void OnSyncPetUseID(NetClient& client, BinaryReader& reader);
    static void OnSyncMachineInfo(NetClient& client, BinaryReader& reader);
    static void OnSyncMachineUseID(NetClient& client, BinaryReader& reader);
    static void OnSyncCardSkinInfo(NetClient& client, BinaryReader& reader);
    static void OnSyncBattleMoney(NetClient& client, BinaryReader& reader);
    static void OnSyncHandCards(NetClient& client, BinaryReader& reader);
    static void OnSyncBattleCardCount(NetClient& client, BinaryReader& reader);
    static void OnNotifyAddBattleCard(NetClient& client, BinaryReader& reader);
    static void OnNotifyBattleCardUpLevel(NetClient& client, BinaryReader& reader);
    static void OnSyncBattleSelfInfo(NetClient& client, BinaryReader& reader);
    static void OnSyncBattleDestInfo(NetClient& client, BinaryReader& reader);
    static void OnSyncTowerLife(NetClient& client, BinaryReader& reader);
    static void OnNpcAddBattleMoney(NetClient& client, BinaryReader& reader);
    static void OnCardGroupChange(NetClient& client, BinaryReader& reader);
    static void OnBroadcastBattleState(NetClient& client, BinaryReader& reader);
    static void OnBroadcastFinishBattle(NetClient& client, BinaryReader& reader);
    static void OnSyncBattleMachineInfo(NetClient& client, BinaryReader& reader);
    static void OnBroadcastRemoveBattleNpc(NetClient& client, BinaryReader& reader);
    static void OnRespondNpcAttribute(NetClient& client, BinaryReader& reader);
    static void OnBroadcastEquipChange(NetClient& client, BinaryReader& reader);
    static void OnBroadcastBridgeMask(NetClient& client, BinaryReader& reader);
    static void OnBroadcastDelayAddStarLevel(NetClient& client, BinaryReader& reader);
    static void OnSyncBattleAllBattleState(NetClient& client, BinaryReader& reader);

    // The back-to-lobby request of the battle store's wait for the opponent.
    static bool SendPlayerBackCity();
};

}  // namespace game

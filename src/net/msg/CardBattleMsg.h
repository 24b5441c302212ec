#pragma once

namespace game {

class BinaryReader;
class NetClient;
class NetClientMsg;

// The game server's messages about the card collection and the running battle. The card half:
// the card sync of the login, single cards, deck slots, pets, machines and card skins, each
// written into the card store, with the event its windows redraw on.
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
};

}  // namespace game

#pragma once

namespace game {

class BinaryReader;
class NetClient;
class NetClientMsg;

// The game server's messages about the activities and the co-op play: the activity sync, the
// rune challenge, the arena picks and counters.
class ActivityMsg {
public:
    ActivityMsg() = delete;

    static void Register(NetClientMsg& msg);

    // The players offered for co-op play replace the last list; a count running past the
    // message changes nothing and fires nothing.
    static void OnSyncCooperateRolesData(NetClient& client, BinaryReader& reader);
    // The activity store's whole state, a sectioned body after its uint16 length.
    static void OnSyncActivityAllData(NetClient& client, BinaryReader& reader);
    static void OnSyncActivityRuneData(NetClient& client, BinaryReader& reader);
    static void OnSyncServerRuneCardGroupID(NetClient& client, BinaryReader& reader);
    // A confirmed arena pick, slot 1 to 10; the first slot's pick draws the offers again. A slot
    // outside them has no place and is ignored, with a warning and no event.
    static void OnResponseSetArenaBattleCard(NetClient& client, BinaryReader& reader);
    static void OnSyncArenaBattleData(NetClient& client, BinaryReader& reader);
};

}  // namespace game

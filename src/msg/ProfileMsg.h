#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace game {

class BinaryReader;
class NetClient;
class NetClientMsg;

// The game server's messages about the player's profile, other players' profiles and names,
// chat, the mailbox, the server's numbered notices and the debug console's commands.
class ProfileMsg {
public:
    ProfileMsg() = delete;

    static void Register(NetClientMsg& msg);

    // The server's numbered notice: guild and relation errors as texts, the others as an event.
    static void OnMessageNotify(NetClient& client, BinaryReader& reader);
    static void OnGetPrizeInfoRespond(NetClient& client, BinaryReader& reader);
    static void OnGetPrizePresentRespond(NetClient& client, BinaryReader& reader);
    static void OnRemovePrizeRespond(NetClient& client, BinaryReader& reader);
    // System texts to the notice window's marquee; players' lines to the battle-scene chat.
    static void OnChitChat(NetClient& client, BinaryReader& reader);
    static void OnResponseFetchPlayerData(NetClient& client, BinaryReader& reader);
    static void OnRespondGetPlayerName(NetClient& client, BinaryReader& reader);

    // One other-player record (56 bytes) into the name cache; false when it runs past the
    // message.
    static bool ReadRoleCache(NetClient& client, BinaryReader& reader);
    // Messages whose bodies the client does not use: finished without reading.
    static void OnResponseActiveCode(NetClient&, BinaryReader&) {}
    static void OnBroadCastSysAnnounceParam(NetClient&, BinaryReader&) {}
    static void OnZoneChatTransferRoleMessageNotify(NetClient&, BinaryReader&) {}
    static void OnZoneChatTransferRoleMessageRespond(NetClient&, BinaryReader&) {}
    static void OnZoneChatQueueMessageNotify(NetClient&, BinaryReader&) {}
    static void OnZoneChatGetQueueInfoListRespond(NetClient&, BinaryReader&) {}
    static void OnApplyGetMaxQueueRespond(NetClient&, BinaryReader&) {}
    static void OnZoneChatGetHistoryInfoListRespond(NetClient&, BinaryReader&) {}
    static void OnZoneChatCheckHistoryInfoRespond(NetClient&, BinaryReader&) {}

    // The request type, then the first min(50, count) role ids; false for none.
    static bool DoRequestGetPlayerName(NetClient& client, uint8_t type,
                                       const std::vector<uint32_t>& roleIDs);
    // The client player's id and the command; a command of 8191 bytes or more is refused.
    static bool DoCommand(NetClient& client, const std::string& command);
    // A gift code: false for an empty one, and with the notice "activecodeerror2" for one of
    // more than 32 bytes (so more than 32 characters too); parked like its row otherwise.
    static bool DoRequestActiveCode(NetClient& client, const std::string& code, bool isCheckState);

    // A gift code fills at most this many bytes of its field.
    static constexpr std::size_t kActiveCodeBytes = 32;
    // The wire size of an other-player record.
    static constexpr int64_t kRoleCacheBytes = 56;
};

}  // namespace game

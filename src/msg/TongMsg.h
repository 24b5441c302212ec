#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace game {

class BinaryReader;
class NetClient;
class NetClientMsg;

// The game server's messages about guilds that the client reads: the roster, the guild's
// information, the guild lists, the join applications, the change of the player's guild, the
// viewed guild, the histories and the guild names; and the two guild requests whose bodies the
// generic sender cannot write. Registering the group also gives the guild store and the name
// cache their senders.
class TongMsg {
public:
    TongMsg() = delete;

    static void Register(NetClientMsg& msg);

    // The roster version and the ids of every member held, in roster order. Without a session
    // and with isCheckState, parked with the version alone: the ids are taken anew at replay.
    static bool DoApplyTongRosterRequest(NetClient& client, int32_t updateCount, bool isCheckState);
    // Kind 1: the announcement, length-prefixed and ended by a 0 byte; kind 2: the approve type
    // and the auto-join cup; other kinds: the kind byte alone. Never parked.
    static bool DoModifyTongInfoRequest(NetClient& client, uint8_t type, int32_t value1,
                                        int32_t value2, const std::string& msg);
    // A line of the guild chat: its UTF-8 bytes and a 0 byte. Never parked; a line longer than
    // kMaxTongChatUnits UTF-16 units is refused with its error.
    static bool DoRequestTongChat(NetClient& client, const std::string& msg);
    static constexpr int32_t kMaxTongChatUnits = 40;
    static constexpr int32_t kTongChatTooLongError = 78;

    static void OnSyncTongMemberInfo(NetClient& client, BinaryReader& reader);
    static void OnDeleteTongMemberNotify(NetClient& client, BinaryReader& reader);
    static void OnApplyTongInfoRespond(NetClient& client, BinaryReader& reader);
    static void OnUpdateTongClientDataVersion(NetClient& client, BinaryReader& reader);
    static void OnInvitePlayerJoinTongRequest(NetClient& client, BinaryReader& reader);
    static void OnChangePlayerTongNotify(NetClient& client, BinaryReader& reader);
    static void OnChangePlayerTongGroupNotify(NetClient& client, BinaryReader& reader);
    static void OnTongBroadcastMessage(NetClient& client, BinaryReader& reader);
    static void OnBroadcastPlayerChangeTong(NetClient& client, BinaryReader& reader);
    static void OnSyncTongListData(NetClient& client, BinaryReader& reader);
    static void OnSyncApplyJoinListData(NetClient& client, BinaryReader& reader);
    static void OnSyncPlayerApplyJoinTongList(NetClient& client, BinaryReader& reader);
    static void OnRespondFetchTongInfo(NetClient& client, BinaryReader& reader);
    // Guild ids with their levels and names, into the name cache.
    static void OnRespondGetTongName(NetClient& client, BinaryReader& reader);
    static void OnRespondTongHistory(NetClient& client, BinaryReader& reader);

private:
    static bool ReplayApplyTongRoster(NetClient& client, std::span<const int32_t> params,
                                      const std::string& text);
};

}  // namespace game

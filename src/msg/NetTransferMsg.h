#pragma once
#include <cstdint>
#include <map>

namespace game {

class BinaryReader;
class NetClient;
class NetClientMsg;
class NetUtil;

// The relay to the center and zone-scene servers that the client never connects to: writes the
// relay envelope of the requests (inside game-server message 46) and hands the relayed answers
// (inside message 78) to their handlers by transfer type and sub-id. Created, with its handler
// tables, when the session's message table registers its groups.
class NetTransferMsg {
public:
    enum TRANSFER_MSG_TYPE : uint8_t { Invalid = 0, Center = 1, ZoneScene = 2, Total = 3 };
    enum TRANSFER_CLIENT2C_PROTOCOL : uint8_t {
        transfer_client2c_connection_begin = 0,
        transfer_client2c_last_rank_top3 = 1,
        transfer_client2c_request_invite_role_list = 2,
        transfer_client2c_leave_chicken_room_request = 3,
        transfer_client2c_get_chicken_room_rank_role_request = 4,
        transfer_client2c_connection_end = 5,
    };
    enum TRANSFER_C2CLIENT_PROTOCOL : uint8_t {
        transfer_c2client_connection_begin = 0,
        transfer_c2client_join_match_queue = 1,
        transfer_c2client_battle_room_response = 2,
        transfer_c2client_new_message = 3,
        transfer_c2client_last_rank_top3 = 4,
        transfer_c2client_response_invite_role_list = 5,
        transfer_c2client_sync_chicken_room_state = 6,
        transfer_c2client_sync_chicken_room_info = 7,
        transfer_c2client_response_chicken_rank_info = 8,
        transfer_c2client_sync_chicken_role_battle_info = 9,
        transfer_c2client_connection_end = 10,
    };
    enum TRANSFER_C2ZS_PROTOCOL : uint8_t {
        transfer_c2zs_connection_begin = 0,
        transfer_c2zs_test = 1,
        transfer_c2zs_get_remote_rank_data = 2,
        transfer_c2zs_connection_end = 3,
    };
    enum TRANSFER_ZS2C_PROTOCOL : uint8_t {
        transfer_zs2c_connection_begin = 0,
        transfer_zs2c_test = 1,
        transfer_zs2c_response_remote_rank_data = 2,
        transfer_zs2c_connection_end = 3,
    };

    // Reads a relayed answer's body from the shared reader, standing after the sub-id, given the
    // size of the whole message 78.
    using RecvDataCallBack = void (*)(NetUtil& net, uint16_t size);

    // The relay of the running session; null before the first session.
    static NetTransferMsg* Inst();

    // Sets message 78's handler and (re)creates the relay with its handler tables.
    static void Register(NetClientMsg& msg);
    // Message 78: the transfer type, then the relayed answer.
    static void OnTransferMessage(NetClient& client, BinaryReader& reader);

    void Init();
    // Both tables emptied and filled again: the nine center and the two zone-scene sub-ids. A
    // sub-id whose handler is not built yet is listed with none: it is finished unread.
    void RegisterProtol();
    void UnInit() {}
    // A relayed answer of a type; types other than center and zone scene are passed over.
    void OnReceiveMsg(uint8_t type, NetUtil& net, uint16_t size);

    // Starts a relayed request on the shared writer: message 46's header and the type.
    static void BeginWrite(NetClient& client, uint8_t type);
    // Sends what the writer holds while the session is valid. Relayed requests are never
    // parked: without a session the written request is thrown away at once.
    static bool DoTransferMessage(NetClient& client);

    static void DoRequestLastRankTop3(NetClient& client);
    static void DoRequestInviteRoleList(NetClient& client);
    static void DoRequestLeaveChickenRoom(NetClient& client);
    static void DoRequestGetChickenRoomRankRole(NetClient& client);
    static void DoZoneSceneTest(NetClient& client, uint32_t testID);
    static void DoGetRemoteRankData(NetClient& client, uint8_t genre, uint8_t page);

    // Center sub-id 1: the match queue's answer; joining a queue closes the player's own room.
    static void OnJoinMatchQueueResponse(NetUtil& net, uint16_t size);
    // Center sub-id 2: the battle room's answer: its number (1), a refusal without one (1 with
    // room 0) or the server's error (2).
    static void OnBattleRoomResponse(NetUtil& net, uint16_t size);
    // Center sub-id 3: new mail (1) or the mailbox's error (2).
    static void OnNewMessageResponse(NetUtil& net, uint16_t size);
    // Center sub-id 4: last season's top three players and their cups, into the rank store.
    static void OnLastRankTop3Response(NetUtil& net, uint16_t size);
    // Zone-scene sub-id 2: a cross-server leaderboard page, decoded by the rank store.
    static void OnResponseRemoteRankData(NetUtil& net, uint16_t size);
    // Center sub-id 5: the invited players. The entries come in order: the list's first ones are
    // overwritten, further ones appended, and those beyond the answer kept.
    static void OnResponseInviteRoleList(NetUtil& net, uint16_t size);
    // Center sub-id 6: the battle-royale room's state and the logic frames until its next one;
    // state 0 (no room) forgets the room before the event.
    static void OnSyncChickenRoomState(NetUtil& net, uint16_t size);
    // Center sub-id 7: the players in the room, in place of the last list.
    static void OnSyncChickenRoomInfo(NetUtil& net, uint16_t size);
    // Center sub-id 8: the survivors and the ranking, sorted by the activity store.
    static void OnResponseChickenRankInfo(NetUtil& net, uint16_t size);
    // Center sub-id 9: the room's wins and the time the next match may start.
    static void OnSyncChickenRoleBattleInfo(NetUtil& net, uint16_t size);
    // Zone-scene sub-id 1: read and dropped.
    static void OnZoneSceneTest(NetUtil& net, uint16_t size);

    std::map<uint8_t, RecvDataCallBack> m_CenterProtol;
    std::map<uint8_t, RecvDataCallBack> m_ZonesceneProtol;

private:
    static void SendEmpty(NetClient& client, uint8_t type, uint8_t subID);
};

}  // namespace game

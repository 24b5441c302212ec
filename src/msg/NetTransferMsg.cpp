/*
 * Carries requests and answers of two further servers inside ordinary game-server messages. Going
 * out, BeginWrite puts the header and transfer type on the shared writer, the caller adds a sub-id
 * and arguments, and DoTransferMessage sends or discards the result. Coming in, OnTransferMessage
 * reads the type, OnReceiveMsg picks the table of that type and calls the handler of the sub-id,
 * and the handler fills a data store and usually fires an event. Register must run before any
 * answer can be delivered, since it creates the object that owns the tables.
 */
#include "msg/NetTransferMsg.h"

#include <memory>
#include <string>
#include <vector>

#include "config/UICommonRequests.h"
#include "core/EventManager.h"
#include "core/ZvLog.h"
#include "data/DataManager.h"
#include "net/BinaryReader.h"
#include "net/NetClient.h"
#include "net/NetClientMsg.h"
#include "net/NetUtil.h"

namespace game {

namespace {

// The mailbox's relayed answers.
constexpr uint8_t kNewMessage = 1;
constexpr uint8_t kNewMessageError = 2;
constexpr int32_t kNewMessageErrorNumber = 60;
// The battle rooms' relayed answers.
constexpr uint8_t kRoomCreated = 1;
constexpr uint8_t kRoomError = 2;
constexpr int32_t kRoomWithoutNumberError = 73;
constexpr int32_t kRoomErrorNumber = 74;

// Null until the data manager exists; the handlers that use it test the pointer together with
// their reads and store nothing when it is null.
ActivityData* Activity() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Activity : nullptr;
}

// Holds the one relay and owns it. The pointer is empty from the first call until Register assigns
// it, which is why Inst can return null.
std::unique_ptr<NetTransferMsg>& Instance() {
    static std::unique_ptr<NetTransferMsg> instance;
    return instance;
}

}  // namespace

NetTransferMsg* NetTransferMsg::Inst() {
    return Instance().get();
}

void NetTransferMsg::Register(NetClientMsg& msg) {
    msg.RegisterRecvDataCallBack(s2c_transfer_message, &OnTransferMessage);
    // The rank store sends its two requests through these function pointers, so they have to be
    // set before it asks for a page or for the top three.
    RankData::s_DoGetRemoteRankData = &DoGetRemoteRankData;
    RankData::s_DoRequestLastRankTop3 = &DoRequestLastRankTop3;
    // Assigning the new object destroys the previous one together with its tables. Init follows at
    // once, because an empty table would log each sub-id as unregistered.
    Instance() = std::make_unique<NetTransferMsg>();
    Instance()->Init();
    // This hook takes no client, so the running one is looked up at the moment of the call; with
    // none, nothing is sent.
    RebateData::s_DoRequestInviteRoleList = [] {
        if (NetClient* client = NetClient::Ins()) {
            DoRequestInviteRoleList(*client);
        }
    };
}

void NetTransferMsg::OnTransferMessage(NetClient& client, BinaryReader& br) {
    uint8_t type = 0;
    if (Inst() == nullptr || !br.ReadUInt8(type)) {
        return;
    }
    // The type byte is already consumed here, and the size handed on is the length of the whole
    // stream, not of what is left to read.
    Inst()->OnReceiveMsg(type, *client.m_NetUtil, static_cast<uint16_t>(br.Stream().Length()));
}

void NetTransferMsg::Init() {
    RegisterProtol();
}

// Being listed matters apart from having a handler: OnReceiveMsg logs a sub-id that is absent, but
// passes silently over one that is listed with null. The loop covers center sub-ids 1 to 9, as the
// end marker 10 is excluded, so center sub-id 10 would be logged. A sub-id added before the end
// marker is listed by the loop even without a line of its own below.
void NetTransferMsg::RegisterProtol() {
    m_CenterProtol.clear();
    m_ZonesceneProtol.clear();
    // Every center message starts without a handler; those the client reads are set below.
    for (uint8_t id = transfer_c2client_join_match_queue; id < transfer_c2client_connection_end;
         ++id) {
        m_CenterProtol[id] = nullptr;
    }
    m_CenterProtol[transfer_c2client_join_match_queue] = &OnJoinMatchQueueResponse;
    m_CenterProtol[transfer_c2client_battle_room_response] = &OnBattleRoomResponse;
    m_CenterProtol[transfer_c2client_new_message] = &OnNewMessageResponse;
    m_CenterProtol[transfer_c2client_last_rank_top3] = &OnLastRankTop3Response;
    m_CenterProtol[transfer_c2client_response_invite_role_list] = &OnResponseInviteRoleList;
    m_CenterProtol[transfer_c2client_sync_chicken_room_state] = &OnSyncChickenRoomState;
    m_CenterProtol[transfer_c2client_sync_chicken_room_info] = &OnSyncChickenRoomInfo;
    m_CenterProtol[transfer_c2client_response_chicken_rank_info] = &OnResponseChickenRankInfo;
    m_CenterProtol[transfer_c2client_sync_chicken_role_battle_info] = &OnSyncChickenRoleBattleInfo;
    m_ZonesceneProtol[transfer_zs2c_test] = &OnZoneSceneTest;
    m_ZonesceneProtol[transfer_zs2c_response_remote_rank_data] = &OnResponseRemoteRankData;
}

// Chooses the table and the log text by type, then reads the sub-id from the shared reader, which
// must stand just behind the type byte. Zone-scene type 2 with sub-id 2, for example, ends in
// OnResponseRemoteRankData, while type 2 with sub-id 3 finds no entry and is logged. A message
// that ends after the type is dropped without a log line.
void NetTransferMsg::OnReceiveMsg(uint8_t type, NetUtil& net, uint16_t size) {
    const std::map<uint8_t, RecvDataCallBack>* table = nullptr;
    const char* error = nullptr;
    if (type == ZoneScene) {
        table = &m_ZonesceneProtol;
        error = "UnRegister ZoneScene Transfer Protocol: ";
    } else if (type == Center) {
        table = &m_CenterProtol;
        error = "UnRegister Center Transfer Protocol: ";
    } else {
        return;
    }
    uint8_t subID = 0;
    if (!net.m_ReadBr.ReadUInt8(subID)) {
        return;
    }
    const auto it = table->find(subID);
    if (it == table->end()) {
        ZvLog::Error(error + std::to_string(subID));
        return;
    }
    if (it->second != nullptr) {
        it->second(net, size);
    }
}

// Has to come first in a relayed request: the sub-id and arguments are appended behind the type
// byte, and DoTransferMessage must follow to send or clear them.
void NetTransferMsg::BeginWrite(NetClient& client, uint8_t type) {
    client.m_NetUtil->BeginWriteNetClientData(c2s_transfer_message);
    client.m_NetUtil->m_WriteBw.WriteUInt8(type);
}

bool NetTransferMsg::DoTransferMessage(NetClient& client) {
    if (!client.CheckSocketConnectState()) {
        // The envelope is already in the shared write stream at this point, so it is emptied to
        // leave no unsent bytes behind.
        client.m_NetUtil->m_WriteMs.Clear();
        return false;
    }
    return client.Send(true);
}

// For requests that consist of a type and a sub-id without arguments. The result of the send is
// dropped, so a caller does not learn that the request was thrown away for lack of a connection.
void NetTransferMsg::SendEmpty(NetClient& client, uint8_t type, uint8_t subID) {
    BeginWrite(client, type);
    client.m_NetUtil->m_WriteBw.WriteUInt8(subID);
    DoTransferMessage(client);
}

void NetTransferMsg::DoRequestLastRankTop3(NetClient& client) {
    SendEmpty(client, Center, transfer_client2c_last_rank_top3);
}

void NetTransferMsg::DoRequestInviteRoleList(NetClient& client) {
    SendEmpty(client, Center, transfer_client2c_request_invite_role_list);
}

void NetTransferMsg::DoRequestLeaveChickenRoom(NetClient& client) {
    SendEmpty(client, Center, transfer_client2c_leave_chicken_room_request);
}

void NetTransferMsg::DoRequestGetChickenRoomRankRole(NetClient& client) {
    SendEmpty(client, Center, transfer_client2c_get_chicken_room_rank_role_request);
}

void NetTransferMsg::DoZoneSceneTest(NetClient& client, uint32_t testID) {
    BeginWrite(client, ZoneScene);
    client.m_NetUtil->m_WriteBw.WriteUInt8(transfer_c2zs_test);
    client.m_NetUtil->m_WriteBw.WriteUInt32(testID);
    DoTransferMessage(client);
}

// Behind the header go four bytes: type, sub-id, genre, page. Genre 3 and page 0 give 2, 2, 3, 0.
// The order is part of the protocol, and the page comes back later through
// OnResponseRemoteRankData.
void NetTransferMsg::DoGetRemoteRankData(NetClient& client, uint8_t genre, uint8_t page) {
    BeginWrite(client, ZoneScene);
    client.m_NetUtil->m_WriteBw.WriteUInt8(transfer_c2zs_get_remote_rank_data);
    client.m_NetUtil->m_WriteBw.WriteUInt8(genre);
    client.m_NetUtil->m_WriteBw.WriteUInt8(page);
    DoTransferMessage(client);
}

void NetTransferMsg::OnJoinMatchQueueResponse(NetUtil& net, uint16_t) {
    uint8_t result = 0;
    if (!net.m_ReadBr.ReadUInt8(result)) {
        return;
    }
    // The room is deleted whatever the result says; the result itself goes on to the listeners as
    // the event's argument.
    if (DataManager::Inst != nullptr) {
        DataManager::Inst->m_Battle.DeleteBattleRoom();
    }
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnJoinMatchQueueResponse, result);
}

// Both fields are read before the result is looked at, so even an error answer must carry a room
// number or it is dropped. Result 1 with room 57 creates room 57, 1 with room 0 shows error 73,
// and 2 shows error 74. Any other result changes nothing, but the event still fires.
void NetTransferMsg::OnBattleRoomResponse(NetUtil& net, uint16_t) {
    uint8_t result = 0;
    uint16_t roomID = 0;
    if (!net.m_ReadBr.ReadUInt8(result) || !net.m_ReadBr.ReadUInt16(roomID)) {
        return;
    }
    if (result == kRoomError) {
        UICommonFun::ShowError(kRoomErrorNumber);
    } else if (result == kRoomCreated && roomID == 0) {
        UICommonFun::ShowError(kRoomWithoutNumberError);
    } else if (result == kRoomCreated && DataManager::Inst != nullptr) {
        DataManager::Inst->m_Battle.OnCreateBattleRoom(roomID);
    }
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnResponseOperateBattleRoom);
}

void NetTransferMsg::OnNewMessageResponse(NetUtil& net, uint16_t) {
    uint8_t result = 0;
    if (!net.m_ReadBr.ReadUInt8(result)) {
        return;
    }
    if (result == kNewMessageError) {
        UICommonFun::ShowError(kNewMessageErrorNumber);
    } else if (result == kNewMessage && DataManager::Inst != nullptr) {
        DataManager::Inst->m_Prize.m_HaveNewMsg = true;
    }
    // Fires for errors and unknown results too, so listeners have to look at the result before
    // they take it for new mail.
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnNewMessageResponse, result);
}

void NetTransferMsg::OnLastRankTop3Response(NetUtil& net, uint16_t) {
    uint32_t roleIDs[3] = {};
    int32_t cups[3] = {};
    BinaryReader& br = net.m_ReadBr;
    // The three ids come first and the three cups after them, not in pairs. Index 0 of both arrays
    // belongs to the same player.
    if (!br.ReadUInt32(roleIDs[0]) || !br.ReadUInt32(roleIDs[1]) || !br.ReadUInt32(roleIDs[2]) ||
        !br.ReadInt32(cups[0]) || !br.ReadInt32(cups[1]) || !br.ReadInt32(cups[2])) {
        return;
    }
    if (DataManager::Inst != nullptr) {
        RankData& rank = DataManager::Inst->m_Rank;
        rank.m_TopRoleID1 = roleIDs[0];
        rank.m_TopRoleID2 = roleIDs[1];
        rank.m_TopRoleID3 = roleIDs[2];
        rank.m_TopCup1 = cups[0];
        rank.m_TopCup2 = cups[1];
        rank.m_TopCup3 = cups[2];
    }
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnLastRankTop3Response);
}

// The store reads the page from the shared reader itself. No event is fired here.
void NetTransferMsg::OnResponseRemoteRankData(NetUtil& net, uint16_t size) {
    if (DataManager::Inst != nullptr) {
        DataManager::Inst->m_Rank.UpdateRemoteRankData(net, size);
    }
}

void NetTransferMsg::OnResponseInviteRoleList(NetUtil& net, uint16_t) {
    // Center id and role id.
    constexpr int64_t kEntryBytes = 6;
    uint8_t count = 0;
    // The size test comes before the list is touched, so a count that is too large changes
    // nothing: 3 entries need 18 bytes, and with 17 left the answer is dropped. It also makes the
    // unchecked reads in the loop sufficient.
    if (!net.m_ReadBr.ReadUInt8(count) || count * kEntryBytes > net.m_ReadBr.Remaining() ||
        DataManager::Inst == nullptr) {
        return;
    }
    std::vector<RebateData::InviteRoleInfo>& roles = DataManager::Inst->m_Rebate.m_InviteRoleInfos;
    for (uint8_t i = 0; i < count; ++i) {
        uint16_t centerID = 0;
        uint32_t roleID = 0;
        net.m_ReadBr.ReadUInt16(centerID);
        net.m_ReadBr.ReadUInt32(roleID);
        // With 2 stored entries and an answer of 3, entries 0 and 1 are overwritten and the third
        // is appended. Appending can move the vector's storage, so no reference to an entry may be
        // kept across an answer.
        if (i < roles.size()) {
            roles[i] = RebateData::InviteRoleInfo(centerID, roleID);
        } else {
            roles.emplace_back(centerID, roleID);
        }
    }
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnResponseInviteRoleList);
}

void NetTransferMsg::OnSyncChickenRoomState(NetUtil& net, uint16_t) {
    uint8_t state = 0;
    uint8_t framesLeft = 0;
    ActivityData* activity = Activity();
    if (!net.m_ReadBr.ReadUInt8(state) || !net.m_ReadBr.ReadUInt8(framesLeft) ||
        activity == nullptr) {
        return;
    }
    activity->m_ChickenRoomState = state;
    activity->m_ChickenRoomNextStateLeftFrame = framesLeft;
    // The clear runs after the two stores, so whatever it resets wins over the values just read,
    // and before the event, so listeners find the old room gone.
    if (state == 0) {
        activity->ClearChickenBattleData();
    }
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnSyncChickenRoomState);
}

void NetTransferMsg::OnSyncChickenRoomInfo(NetUtil& net, uint16_t) {
    constexpr int64_t kEntryBytes = 4;
    uint8_t count = 0;
    ActivityData* activity = Activity();
    if (!net.m_ReadBr.ReadUInt8(count) || count * kEntryBytes > net.m_ReadBr.Remaining() ||
        activity == nullptr) {
        return;
    }
    // Reached after the size test, so a bad count keeps the previous players. A count of 0 is
    // valid: it leaves the list empty and still fires.
    activity->m_ChickenJoinRoleIDs.clear();
    for (uint8_t i = 0; i < count; ++i) {
        uint32_t roleID = 0;
        net.m_ReadBr.ReadUInt32(roleID);
        activity->m_ChickenJoinRoleIDs.push_back(roleID);
    }
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnSyncChickenRoomInfo);
}

void NetTransferMsg::OnResponseChickenRankInfo(NetUtil& net, uint16_t) {
    // Role id, kill count, rank.
    constexpr int64_t kEntryBytes = 6;
    uint8_t survivors = 0;
    uint8_t count = 0;
    ActivityData* activity = Activity();
    if (!net.m_ReadBr.ReadUInt8(survivors) || !net.m_ReadBr.ReadUInt8(count) ||
        count * kEntryBytes > net.m_ReadBr.Remaining() || activity == nullptr) {
        return;
    }
    activity->m_SurviveRoleCount = survivors;
    activity->ClearChickenRoleInfo();
    for (uint8_t i = 0; i < count; ++i) {
        uint32_t roleID = 0;
        uint8_t kills = 0;
        uint8_t rank = 0;
        net.m_ReadBr.ReadUInt32(roleID);
        net.m_ReadBr.ReadUInt8(kills);
        net.m_ReadBr.ReadUInt8(rank);
        // The message gives kills before rank, but this call takes rank before kills. Both are
        // uint8_t, so the compiler would not notice a swap.
        activity->AddChickenRoleInfo(roleID, rank, kills);
    }
    // Sorted once, after the last entry and before the event, so listeners do not see the ranking
    // in message order.
    activity->SortChickenRoleInfo();
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnResponseChickenRankInfo);
}

void NetTransferMsg::OnSyncChickenRoleBattleInfo(NetUtil& net, uint16_t) {
    uint8_t wins = 0;
    int32_t nextMatchTime = 0;
    ActivityData* activity = Activity();
    if (!net.m_ReadBr.ReadUInt8(wins) || !net.m_ReadBr.ReadInt32(nextMatchTime) ||
        activity == nullptr) {
        return;
    }
    // MatchMsg::OnSyncFinishChickenBattle writes the same field, so it holds the count of
    // whichever message came last.
    activity->m_ChickenWinCount = wins;
    activity->m_NextChickenMatchTime = nextMatchTime;
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnSyncChickenRoleBattleInfo);
}

void NetTransferMsg::OnZoneSceneTest(NetUtil& net, uint16_t) {
    uint32_t testID = 0;
    net.m_ReadBr.ReadUInt32(testID);
}

}  // namespace game

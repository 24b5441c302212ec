/*
 * Applies the server's guild-battle, red-packet, auction and room messages to the data stores and
 * sends the guild-battle operation. Register binds the handlers and puts the sender into the guild
 * store's function pointer, so it has to run before either direction works. Four handlers pass the
 * message body to a TongData decoder through Decode; the battle info and state handlers read their
 * few fields into locals first. Either way the event goes out only after the store was updated, so
 * a short message fires nothing.
 */
#include "msg/TongBattleMsg.h"

#include <string>

#include "core/EventManager.h"
#include "core/ZvLog.h"
#include "data/DataManager.h"
#include "net/BinaryReader.h"
#include "net/NetClient.h"
#include "net/NetClientMsg.h"
#include "net/NetUtil.h"

namespace game {

namespace {

// The operation that collects the red packet.
constexpr uint8_t kOperateCollectRedPacket = 5;

// Null while there is no data manager; each caller tests for it and then leaves the message or the
// red packet alone.
TongData* Tong() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Tong : nullptr;
}

void Fire(int32_t evt) {
    EventManager::Inst().FireEvent(evt);
}

// Runs the store's decoder of a message; a body that runs past the message fails this
// handler alone, with a line, and fires nothing.
void Decode(NetClient& client, bool (TongData::*decoder)(NetUtil&), const char* what, int32_t evt) {
    TongData* tong = Tong();
    if (tong == nullptr) {
        return;
    }
    // The decoder gets the client's NetUtil instead of the BinaryReader, which is why the handlers
    // that come through here leave their reader parameter unnamed.
    if (!(tong->*decoder)(*client.m_NetUtil)) {
        ZvLog::Error(std::string(what) + ": entries do not fit");
        return;
    }
    Fire(evt);
}

}  // namespace

void TongBattleMsg::Register(NetClientMsg& msg) {
    TongData::s_DoRequestTongBattleOperate = &TongBattleMsg::DoRequestTongBattleOperate;
    msg.RegisterCustomSender(c2s_request_tong_battle_operate,
                             &TongBattleMsg::ReplayTongBattleOperate);
    msg.RegisterRecvDataCallBack(s2c_response_tong_red_packet_info, &OnResponseTongRedPacketInfo);
    msg.RegisterRecvDataCallBack(s2c_sync_tong_battle_info, &OnSyncTongBattleInfo);
    msg.RegisterRecvDataCallBack(s2c_sync_tong_battle_state, &OnSyncTongBattleState);
    msg.RegisterRecvDataCallBack(s2c_sync_tong_battle_rank, &OnSyncTongBattleRank);
    msg.RegisterRecvDataCallBack(s2c_response_tong_auction_data, &OnResponseTongAuctionData);
    msg.RegisterRecvDataCallBack(s2c_response_tong_room_data, &OnResponseTongRoomData);
}

bool TongBattleMsg::DoRequestTongBattleOperate(NetClient& client, uint8_t type, bool isCheckState) {
    if (!client.CheckSocketConnectState()) {
        // The operation goes first among the cached numbers because ReplayTongBattleOperate takes
        // it back from params[0]. The answer is false for a parked request too, so the caller
        // can't tell it from a dropped one.
        if (isCheckState && client.m_NetClientMsg) {
            client.m_NetClientMsg->CacheSend(c2s_request_tong_battle_operate, type, 0, 0, 0, 0, "");
        }
        return false;
    }
    client.m_NetUtil->BeginWriteNetClientData(c2s_request_tong_battle_operate);
    client.m_NetUtil->m_WriteBw.WriteUInt8(type);
    const bool sent = client.Send(true);
    // Collecting waits for no answer: the packet is gone once the request is.
    if (sent && type == kOperateCollectRedPacket) {
        if (TongData* tong = Tong()) {
            tong->ResetTongRedPacket();
        }
    }
    return sent;
}

bool TongBattleMsg::ReplayTongBattleOperate(NetClient& client, std::span<const int32_t> params,
                                            const std::string&) {
    if (params.empty()) {
        return false;
    }
    // Passing false means a replay that finds the connection gone again is dropped and not parked
    // a second time. The cast undoes the widening of the parked byte: operation 5 was cached as
    // the number 5 and goes out as 5.
    return DoRequestTongBattleOperate(client, static_cast<uint8_t>(params[0]), false);
}

void TongBattleMsg::OnResponseTongRedPacketInfo(NetClient& client, BinaryReader&) {
    Decode(client, &TongData::UpdateRedPacket, "response tong red packet info",
           EVENT_TYPE_N_OnResponseTongRedPacketInfo);
}

void TongBattleMsg::OnSyncTongBattleInfo(NetClient&, BinaryReader& br) {
    uint8_t isLose = 0;
    uint8_t reviveCount = 0;
    uint16_t cup = 0;
    // The chain reads in wire order, 1 + 1 + 2 = 4 bytes, and stops at the first field that fails.
    // The store is touched only below it, so a short message can't leave half of the result
    // replaced.
    if (DataManager::Inst == nullptr || !br.ReadUInt8(isLose) || !br.ReadUInt8(reviveCount) ||
        !br.ReadUInt16(cup)) {
        return;
    }
    ActivityData& activity = DataManager::Inst->m_Activity;
    activity.m_TBIsLose = isLose != 0;
    activity.m_TBReviveCount = reviveCount;
    activity.m_SelfTBCup = cup;
    Fire(EVENT_TYPE_N_OnSyncTongBattleInfo);
}

void TongBattleMsg::OnSyncTongBattleState(NetClient&, BinaryReader& br) {
    uint8_t state = 0;
    int32_t nextBattleTime = 0;
    int32_t nextProcessTime = 0;
    TongData* tong = Tong();
    // The body is 1 + 4 + 4 = 9 bytes. As the fields land in locals, the state and its two times
    // change together or not at all.
    if (tong == nullptr || !br.ReadUInt8(state) || !br.ReadInt32(nextBattleTime) ||
        !br.ReadInt32(nextProcessTime)) {
        return;
    }
    tong->m_TongBattleState = state;
    tong->m_NextTongBattleTime = nextBattleTime;
    tong->m_NextProcessTongBattleTime = nextProcessTime;
    if (state == 0) {
        tong->DeleteAuctionItemAttentions();
    }
    Fire(EVENT_TYPE_N_OnSyncTongBattleState);
}

void TongBattleMsg::OnSyncTongBattleRank(NetClient& client, BinaryReader&) {
    Decode(client, &TongData::UpdateTongBattleRank, "sync tong battle rank",
           EVENT_TYPE_N_OnSyncTongBattleRank);
}

void TongBattleMsg::OnResponseTongAuctionData(NetClient& client, BinaryReader&) {
    Decode(client, &TongData::UpdateTongAuctionData, "response tong auction data",
           EVENT_TYPE_N_OnResponseTongAuctionData);
}

void TongBattleMsg::OnResponseTongRoomData(NetClient& client, BinaryReader&) {
    Decode(client, &TongData::UpdateTongRoomData, "response tong room data",
           EVENT_TYPE_N_OnResponseTongRoomData);
}

}  // namespace game

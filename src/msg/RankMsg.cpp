/*
 * Passes the server's rank messages on to DataManager. The rank and present lists are parsed there
 * from the NetUtil, while a present's state is read here and stored directly.
 */
#include "msg/RankMsg.h"

#include "core/EventManager.h"
#include "data/DataManager.h"
#include "net/BinaryReader.h"
#include "net/NetClient.h"
#include "net/NetClientMsg.h"
#include "net/NetUtil.h"

namespace game {

void RankMsg::Register(NetClientMsg& msg) {
    msg.RegisterRecvDataCallBack(s2c_sync_rank_data, &OnSyncRankData);
    msg.RegisterRecvDataCallBack(s2c_sync_rank_present_data, &OnSyncRankPresentData);
    msg.RegisterRecvDataCallBack(s2c_sync_rank_present_state, &OnSyncRankPresentState);
}

void RankMsg::OnSyncRankData(NetClient& client, BinaryReader& br) {
    // Unlike the two handlers below, this one fires no event itself.
    if (DataManager::Inst != nullptr) {
        DataManager::Inst->m_Rank.UpdateRankData(*client.m_NetUtil,
                                                 static_cast<int32_t>(br.Stream().Length()));
    }
}

void RankMsg::OnSyncRankPresentData(NetClient& client, BinaryReader& br) {
    if (DataManager::Inst != nullptr) {
        DataManager::Inst->m_Rank.UpdatePresentData(*client.m_NetUtil,
                                                    static_cast<int32_t>(br.Stream().Length()));
    }
    // Fired even without a DataManager, so listeners cannot take it as proof of new data.
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnSyncRankPresentData);
}

void RankMsg::OnSyncRankPresentState(NetClient&, BinaryReader& br) {
    uint16_t presentID = 0;
    uint8_t state = 0;
    // A short message leaves here, with neither the state nor the event.
    if (!br.ReadUInt16(presentID) || !br.ReadUInt8(state)) {
        return;
    }
    if (DataManager::Inst != nullptr) {
        // A later state for the same present id replaces the earlier one.
        DataManager::Inst->m_Rebate.m_RankPresents[presentID] = state;
    }
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnSyncRankPresentState);
}

}  // namespace game

/*
 * Passes the remaining bytes of a co-op roles message to the rebate data and fires an event if
 * they are accepted.
 */
#include "net/msg/ActivityMsg.h"

#include "core/EventManager.h"
#include "data/DataManager.h"
#include "net/BinaryReader.h"
#include "net/NetClientMsg.h"

namespace game {

void ActivityMsg::Register(NetClientMsg& msg) {
    msg.RegisterRecvDataCallBack(s2c_sync_cooperate_roles_data, &OnSyncCooperateRolesData);
}

void ActivityMsg::OnSyncCooperateRolesData(NetClient&, BinaryReader& br) {
    // The null test must stay first: short-circuiting keeps m_Rebate from being reached without a
    // manager.
    if (DataManager::Inst == nullptr || !DataManager::Inst->m_Rebate.UpdateCooperateRoles(
                                            br, static_cast<int32_t>(br.Remaining()))) {
        return;
    }
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnSyncCooperateRolesData);
}

}  // namespace game

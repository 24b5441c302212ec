#include "msg/CompeteMsg.h"

#include "core/EventManager.h"
#include "data/DataManager.h"
#include "net/BinaryReader.h"
#include "net/NetClientMsg.h"

namespace game {

namespace {

// Type, sub-type and four parameters.
constexpr int32_t kNoticeBytes = 18;

}  // namespace

void CompeteMsg::Register(NetClientMsg& msg) {
    msg.RegisterRecvDataCallBack(s2c_sync_role_compete_team_info, &OnSyncRoleCompeteTeamInfo);
    msg.RegisterRecvDataCallBack(s2c_sync_role_compete_team_member_list,
                                 &OnResponseRoleCompeteTeamMemberList);
    msg.RegisterRecvDataCallBack(s2c_sync_role_notify_data, &OnSyncRoleNotifyData);
}

// The store fires the events: the team-info event goes out before its follow-up steps.
void CompeteMsg::OnSyncRoleCompeteTeamInfo(NetClient&, BinaryReader& br) {
    if (DataManager::Inst != nullptr) {
        DataManager::Inst->m_CompeteData.UpdateCompeteTeamInfo(br);
    }
}

void CompeteMsg::OnResponseRoleCompeteTeamMemberList(NetClient&, BinaryReader& br) {
    if (DataManager::Inst != nullptr) {
        DataManager::Inst->m_CompeteData.UpdateCompeteTeamMemberList(br);
    }
}

void CompeteMsg::OnSyncRoleNotifyData(NetClient&, BinaryReader& br) {
    uint16_t bytes = 0;
    if (!br.ReadUInt16(bytes) || DataManager::Inst == nullptr) {
        return;
    }
    // A byte count past the message fails this message alone, before any notice is pushed.
    if (bytes > br.Remaining()) {
        return;
    }
    PlayerData& player = DataManager::Inst->m_Player;
    for (int32_t left = bytes; left >= kNoticeBytes; left -= kNoticeBytes) {
        uint8_t type = 0;
        uint8_t subType = 0;
        int32_t params[4] = {};
        br.ReadUInt8(type);
        br.ReadUInt8(subType);
        for (int32_t& p : params) {
            br.ReadInt32(p);
        }
        player.PushRoleNotifyData(type, subType, params[0], params[1], params[2], params[3]);
    }
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnSyncRoleNotifyData);
}

}  // namespace game

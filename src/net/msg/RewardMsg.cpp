#include "net/msg/RewardMsg.h"

#include "core/EventManager.h"
#include "core/LogicDef.h"
#include "core/WindowSink.h"
#include "data/DataManager.h"
#include "net/BinaryReader.h"
#include "net/NetClientMsg.h"

namespace game {

namespace {

// Sources whose awards are shown by their own windows.
constexpr uint8_t kSourceBattle = 11;
constexpr uint8_t kSourceChickenRank = 14;
// Drop type, parameter, amount.
constexpr int64_t kAwardBytes = 6;

}  // namespace

void RewardMsg::Register(NetClientMsg& msg) {
    msg.RegisterRecvDataCallBack(s2c_sync_player_presents, &OnSyncPlayerPresents);
}

void RewardMsg::OnSyncPlayerPresents(NetClient&, BinaryReader& br) {
    uint8_t source = 0;
    uint8_t count = 0;
    if (!br.ReadUInt8(source) || !br.ReadUInt8(count) || DataManager::Inst == nullptr) {
        return;
    }
    // A count past the message fails this message alone, before the awards are replaced.
    if (count * kAwardBytes > br.Remaining()) {
        return;
    }
    PlayerData& player = DataManager::Inst->m_Player;
    player.ResetAwardsData();
    for (uint8_t i = 0; i < count; ++i) {
        uint8_t dropType = 0;
        uint8_t dropParam = 0;
        int32_t dropCount = 0;
        br.ReadUInt8(dropType);
        br.ReadUInt8(dropParam);
        br.ReadInt32(dropCount);
        player.AddAwardsInfo(dropType, dropParam, dropCount);
    }
    if (source != kSourceBattle && source != kSourceChickenRank) {
        WindowSink::Show(UI_WND::WT_AwardsPanel, 0, 0);
    }
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnSyncPlayerPresents, source,
                                   static_cast<int32_t>(player.m_AwardsInfos.size()));
}

}  // namespace game

/*
 * Turns two activity-battle messages into fields of the shared ActivityData and then fires an
 * event, so windows read the store instead of the message. Register puts both handlers into the
 * message table; each later runs with a reader standing at its body. Values are read into locals
 * first and stored once the whole group has been read.
 */
#include "msg/MatchMsg.h"

#include "core/EventManager.h"
#include "core/UIDef.h"
#include "core/WindowSink.h"
#include "data/DataManager.h"
#include "net/BinaryReader.h"
#include "net/NetClientMsg.h"

namespace game {

namespace {

// Null until the data manager exists; both handlers then leave without storing or firing.
ActivityData* Activity() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Activity : nullptr;
}

}  // namespace

void MatchMsg::Register(NetClientMsg& msg) {
    msg.RegisterRecvDataCallBack(s2c_sync_finish_chicken_battle, &OnSyncFinishChickenBattle);
    msg.RegisterRecvDataCallBack(s2c_sync_loop_activity_battle_info, &OnSyncLoopActivityBattleInfo);
}

void MatchMsg::OnSyncFinishChickenBattle(NetClient&, BinaryReader& br) {
    ActivityData* activity = Activity();
    if (activity == nullptr) {
        return;
    }
    // Counted before the body is read, so a message too short for its three bytes still adds one
    // to the day.
    ++activity->m_DayChickenBattleCount;
    uint8_t rank = 0;
    uint8_t wins = 0;
    uint8_t show = 0;
    if (!br.ReadUInt8(rank) || !br.ReadUInt8(wins) || !br.ReadUInt8(show)) {
        return;
    }
    activity->m_ChickenFinishRank = rank;
    activity->m_ChickenWinCount = wins;
    if (show != 0) {
        WindowSink::Show(UI_WND::WT_ActivityMain);
        WindowSink::Show(UI_WND::WT_ChickenMainPanel);
    }
    activity->m_WaitShowChickenResult = true;
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnSyncFinishChickenBattle);
}

void MatchMsg::OnSyncLoopActivityBattleInfo(NetClient&, BinaryReader& br) {
    uint16_t cup = 0;
    uint8_t wins = 0;
    uint8_t losses = 0;
    uint8_t streak = 0;
    uint8_t battles = 0;
    uint8_t groupIndex = 0;
    uint8_t bossBattles = 0;
    uint8_t bossDifficulty = 0;
    ActivityData* activity = Activity();
    // One failed read drops the whole message, so the old counters stay together instead of mixing
    // with new ones.
    if (!br.ReadUInt16(cup) || !br.ReadUInt8(wins) || !br.ReadUInt8(losses) ||
        !br.ReadUInt8(streak) || !br.ReadUInt8(battles) || !br.ReadUInt8(groupIndex) ||
        !br.ReadUInt8(bossBattles) || !br.ReadUInt8(bossDifficulty) || activity == nullptr) {
        return;
    }
    activity->m_LoopBattleCup = cup;
    activity->m_LoopBattleWinCount = wins;
    activity->m_LoopBattleLoseCount = losses;
    activity->m_LoopBattleSuccessiveWinCount = streak;
    activity->m_DayLoopBattleCount = battles;
    activity->m_LoopCardGroupIndex = groupIndex;
    activity->m_LoopBossDayBattleCount = bossBattles;
    activity->m_LoopBossDifficulty = bossDifficulty;
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnSyncLoopActivityBattleInfo);
}

}  // namespace game

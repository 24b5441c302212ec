/*
 * Receives activity, rune and arena messages and turns them into changes of the shared activity or
 * rebate data. Register ties each message id to a handler. A handler reads its fields, stores or
 * delegates them, and then fires the matching event, so listeners find the new values in place. A
 * handler that returns early fires no event.
 */
#include "msg/ActivityMsg.h"

#include <string>

#include "core/EventManager.h"
#include "core/ZvLog.h"
#include "data/DataManager.h"
#include "net/BinaryReader.h"
#include "net/NetClientMsg.h"

namespace game {

namespace {

// Null while there is no DataManager. Handlers fetch it anew for each message and must test it
// before writing.
ActivityData* Activity() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Activity : nullptr;
}

}  // namespace

void ActivityMsg::Register(NetClientMsg& msg) {
    msg.RegisterRecvDataCallBack(s2c_sync_cooperate_roles_data, &OnSyncCooperateRolesData);
    msg.RegisterRecvDataCallBack(s2c_sync_activity_all_data, &OnSyncActivityAllData);
    msg.RegisterRecvDataCallBack(s2c_sync_activity_rune_data, &OnSyncActivityRuneData);
    msg.RegisterRecvDataCallBack(s2c_sync_server_rune_card_group_id, &OnSyncServerRuneCardGroupID);
    msg.RegisterRecvDataCallBack(s2c_response_set_arena_battle_card, &OnResponseSetArenaBattleCard);
    msg.RegisterRecvDataCallBack(s2c_sync_arena_battle_data, &OnSyncArenaBattleData);
}

void ActivityMsg::OnSyncCooperateRolesData(NetClient&, BinaryReader& br) {
    // The payload is parsed by the rebate data, which gets the number of bytes left as its bound.
    // A false result suppresses the event.
    if (DataManager::Inst == nullptr || !DataManager::Inst->m_Rebate.UpdateCooperateRoles(
                                            br, static_cast<int32_t>(br.Remaining()))) {
        return;
    }
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnSyncCooperateRolesData);
}

void ActivityMsg::OnSyncActivityAllData(NetClient&, BinaryReader& br) {
    uint16_t n = 0;
    ActivityData* activity = Activity();
    if (!br.ReadUInt16(n) || activity == nullptr) {
        return;
    }
    // The leading 16-bit value is consumed here and passed on; the reader stands just after it
    // when UpdateAllData continues.
    activity->UpdateAllData(br, n);
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnSyncActivityAllData);
}

void ActivityMsg::OnSyncActivityRuneData(NetClient&, BinaryReader& br) {
    uint16_t group = 0;
    uint16_t round = 0;
    uint16_t maxRound = 0;
    uint8_t battles = 0;
    uint8_t refreshes = 0;
    ActivityData* activity = Activity();
    // The order of these reads is the message layout: three 16-bit values, then two 8-bit ones, 8
    // bytes in all. Everything goes into locals first, so a message that is too short leaves the
    // stored data untouched.
    if (!br.ReadUInt16(group) || !br.ReadUInt16(round) || !br.ReadUInt16(maxRound) ||
        !br.ReadUInt8(battles) || !br.ReadUInt8(refreshes) || activity == nullptr) {
        return;
    }
    activity->m_RuneCardGroupID = group;
    activity->m_DayRuneFinishRound = round;
    activity->m_wMaxRuneFinishRound = maxRound;
    activity->m_RuneDayBattleCount = battles;
    activity->m_RuneDayRefreshCount = refreshes;
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnSyncActivityRuneData);
}

void ActivityMsg::OnSyncServerRuneCardGroupID(NetClient&, BinaryReader& br) {
    uint16_t group = 0;
    ActivityData* activity = Activity();
    if (!br.ReadUInt16(group) || activity == nullptr) {
        return;
    }
    // Kept apart from m_RuneCardGroupID, which OnSyncActivityRuneData sets; neither handler
    // changes the other's field.
    activity->m_ServerRuneCardGroupID = group;
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnSyncServerRuneCardGroupID);
}

void ActivityMsg::OnResponseSetArenaBattleCard(NetClient&, BinaryReader& br) {
    uint8_t slot = 0;
    uint8_t cardID = 0;
    ActivityData* activity = Activity();
    if (!br.ReadUInt8(slot) || !br.ReadUInt8(cardID) || activity == nullptr) {
        return;
    }
    // Slots arrive counted from 1 while the array counts from 0: slot 1 is stored at index 0 and
    // slot 10 at index 9. Slot 0 would index before the array, so the range is tested before the
    // write.
    if (slot < 1 || slot > ActivityData::ARENA_CARD_COUNT) {
        ZvLog::Warning("arena pick for slot " + std::to_string(slot) +
                       " is not one of 1 to 10; ignored");
        return;
    }
    activity->m_ArenaUseCardIDs[slot - 1] = cardID;
    // The first pick decides the class of the later offers.
    if (slot == 1) {
        // Runs after the pick is stored, because the offers depend on it, and before the event, so
        // listeners see the new offers. Picks for other slots leave the offers alone.
        activity->GeneralRandomArenaSelectCard();
    }
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnResponseSetArenaBattleCard);
}

void ActivityMsg::OnSyncArenaBattleData(NetClient&, BinaryReader& br) {
    uint8_t wins = 0;
    uint8_t losses = 0;
    uint8_t streak = 0;
    uint8_t clearings = 0;
    ActivityData* activity = Activity();
    // Four single bytes in this order. As the four counters are assigned only after all reads
    // succeed, they always come from the same message.
    if (!br.ReadUInt8(wins) || !br.ReadUInt8(losses) || !br.ReadUInt8(streak) ||
        !br.ReadUInt8(clearings) || activity == nullptr) {
        return;
    }
    activity->m_ArenaWinCount = wins;
    activity->m_ArenaLoseCount = losses;
    activity->m_ArenaSuccessiveWinCount = streak;
    activity->m_DayClearArenaLoseCount = clearings;
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnSyncArenaBattleData);
}

}  // namespace game

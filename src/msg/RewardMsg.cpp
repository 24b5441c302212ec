/*
 * Turns the server's reward, offer, season pass and quest messages into client state. Register
 * ties message ids to static handlers, which share one path: read the fields into locals, give up
 * if a read fails or the data manager is missing, write to the player, reward or quest store, then
 * fire an event for listeners. The order of the reads is the order of the fields in the message.
 * Bulk messages have just their leading count read here, and the store takes the rest from the
 * same reader. The stores live inside DataManager and are never owned here.
 */
#include "msg/RewardMsg.h"

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/EventManager.h"
#include "core/LogicDef.h"
#include "core/WindowSink.h"
#include "data/DataManager.h"
#include "net/BinaryReader.h"
#include "net/NetClientMsg.h"
#include "services/DataAnalytics.h"
#include "world/World.h"

namespace game {

namespace {

// Sources whose awards are shown by their own windows.
constexpr uint8_t kSourceBattle = 11;
constexpr uint8_t kSourceChickenRank = 14;
// Drop type, parameter, amount.
constexpr int64_t kAwardBytes = 6;

// Null until the DataManager exists, which the handlers treat like a failed read. The pointer
// leads to a member of the singleton, so it must not be deleted or kept beyond the manager's life.
QuestData* Quest() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Quest : nullptr;
}

// The reward store's counterpart of Quest(), with the same null rule. Handlers fetch it before
// reading but test it last, so the message's fields are consumed even when there is no store.
RebateData* Rebate() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Rebate : nullptr;
}

// Events that concern one entry pass its id as arg1; the others leave it at 0, so their listeners
// have to look at the store to learn what changed.
void Fire(int32_t evt, int32_t arg1 = 0) {
    EventManager::Inst().FireEvent(evt, arg1);
}

// The four claimed masks in the order of the pass messages: normal, normal 2, special, special 2.
bool ReadPassportMasks(BinaryReader& br, RebateData::PassportInfo& pass) {
    // The masks go into locals first, so a message that ends after the second or third word leaves
    // the caller's pass as it was.
    uint32_t normal = 0;
    uint32_t normal2 = 0;
    uint32_t special = 0;
    uint32_t special2 = 0;
    if (!br.ReadUInt32(normal) || !br.ReadUInt32(normal2) || !br.ReadUInt32(special) ||
        !br.ReadUInt32(special2)) {
        return false;
    }
    // Only the four masks are written. The group, bought flag, exp and end time stay for the
    // caller to fill, which lets the full pass message and the mask message share this reader.
    pass.normalPresentMask = normal;
    pass.normalPresentMask2 = normal2;
    pass.specialPresentMask = special;
    pass.specialPresentMask2 = special2;
    return true;
}

}  // namespace

// A new message needs a line here as well as a handler. The handlers are static because the class
// can't be instantiated, and what they change is reached through the DataManager singleton.
void RewardMsg::Register(NetClientMsg& msg) {
    msg.RegisterRecvDataCallBack(s2c_sync_player_presents, &OnSyncPlayerPresents);
    msg.RegisterRecvDataCallBack(s2c_sync_rebate_all_data, &OnSyncRebateAllData);
    msg.RegisterRecvDataCallBack(s2c_sync_present_select_card, &OnSyncPresentSelectCard);
    msg.RegisterRecvDataCallBack(s2c_sync_redeem_info, &OnSyncRedeemInfo);
    msg.RegisterRecvDataCallBack(s2c_sync_rebate_info, &OnSyncRebateInfo);
    msg.RegisterRecvDataCallBack(s2c_sync_achieve_count, &OnSyncAchieveCount);
    msg.RegisterRecvDataCallBack(s2c_sync_day_limit_count, &OnSyncDayLimitCount);
    msg.RegisterRecvDataCallBack(s2c_sync_rebate_battle_state, &OnSyncRebateBattleState);
    msg.RegisterRecvDataCallBack(s2c_sync_rebate_base_data, &OnSyncRebateBaseData);
    msg.RegisterRecvDataCallBack(s2c_sync_special_random_cardids, &OnSyncSpecialRandomCardIDs);
    msg.RegisterRecvDataCallBack(s2c_sync_trigger_end_time, &OnSyncTriggerEndTime);
    msg.RegisterRecvDataCallBack(s2c_sync_redeem_drop_info, &OnSyncRedeemDropInfo);
    msg.RegisterRecvDataCallBack(s2c_sync_special_trigger_end_time, &OnSyncSpecialTriggerEndTime);
    msg.RegisterRecvDataCallBack(s2c_sync_passport_info, &OnSyncPassportInfo);
    msg.RegisterRecvDataCallBack(s2c_response_buy_passport, &OnResponseBuyPassport);
    msg.RegisterRecvDataCallBack(s2c_sync_passport_exp, &OnSyncPassportExp);
    msg.RegisterRecvDataCallBack(s2c_sync_passport_mask, &OnSyncPassportMask);
    msg.RegisterRecvDataCallBack(s2c_sync_quest_all_data, &OnSyncQuestAllData);
    msg.RegisterRecvDataCallBack(s2c_sync_quest_data, &OnSyncQuestData);
    msg.RegisterRecvDataCallBack(s2c_sync_main_quest_data, &OnSyncMainQuestData);
    msg.RegisterRecvDataCallBack(s2c_sync_main_line_questid, &OnSyncMainLineQuestID);
    msg.RegisterRecvDataCallBack(s2c_sync_activity_quest_data, &OnSyncActivityQuestData);
    msg.RegisterRecvDataCallBack(s2c_sync_activity_quest_base_data, &OnSyncActivityQuestBaseData);
    msg.RegisterRecvDataCallBack(s2c_sync_gamecircle_data, &OnResponseGameCircleData);
    msg.RegisterRecvDataCallBack(s2c_sync_one_random_box_data, &OnResponseOneRandomBoxData);
}

void RewardMsg::OnSyncPlayerPresents(NetClient&, BinaryReader& br) {
    // An award takes 1 + 1 + 4 = 6 bytes. With a count of 3 the message must still hold 18 bytes;
    // with 17 it is dropped and the pending awards survive. The largest count, 255, asks for 1530
    // bytes, and the product is formed in 64 bits, so it can't overflow.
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
    // The reset comes after the length check because it can't be undone. A count of 0 passes that
    // check too: the pending awards are reset, and the window rule and the event still apply.
    player.ResetAwardsData();
    for (uint8_t i = 0; i < count; ++i) {
        uint8_t dropType = 0;
        uint8_t dropParam = 0;
        int32_t dropCount = 0;
        // The results of these three reads aren't tested, since the length check has already made
        // sure that 6 bytes are left for each turn of the loop. Changing the fields of an award
        // means changing kAwardBytes with them.
        br.ReadUInt8(dropType);
        br.ReadUInt8(dropParam);
        br.ReadInt32(dropCount);
        player.AddAwardsInfo(dropType, dropParam, dropCount);
    }
    if (source != kSourceBattle && source != kSourceChickenRank) {
        WindowSink::Show(UI_WND::WT_AwardsPanel, 0, 0);
    }
    // Fired for battle and ranking sources as well, so their own windows can pick up the awards.
    // The second argument is the length of the stored list after the loop, not the count from the
    // message.
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnSyncPlayerPresents, source,
                                   static_cast<int32_t>(player.m_AwardsInfos.size()));
}

void RewardMsg::OnSyncRebateAllData(NetClient&, BinaryReader& br) {
    uint16_t n = 0;
    RebateData* rebate = Rebate();
    if (!br.ReadUInt16(n) || rebate == nullptr) {
        return;
    }
    // Only the leading count is consumed here; the store continues from the reader's present
    // position. Its outcome isn't looked at, so the event follows in any case.
    rebate->UpdateAllRebateData(br, n);
    Fire(EVENT_TYPE_N_OnSyncRebateAllData);
}

void RewardMsg::OnSyncPresentSelectCard(NetClient&, BinaryReader& br) {
    uint16_t presentID = 0;
    uint8_t cardID = 0;
    RebateData* rebate = Rebate();
    if (!br.ReadUInt16(presentID) || !br.ReadUInt8(cardID) || rebate == nullptr) {
        return;
    }
    // A later message for the same present overwrites the earlier choice. The event carries the
    // present's id, so a listener can refresh that one entry.
    rebate->m_SelectCardIDs[presentID] = cardID;
    Fire(EVENT_TYPE_N_OnSyncPresentSelectCard, presentID);
}

void RewardMsg::OnSyncRedeemInfo(NetClient&, BinaryReader& br) {
    uint16_t redeemID = 0;
    uint8_t count = 0;
    RebateData* rebate = Rebate();
    if (!br.ReadUInt16(redeemID) || !br.ReadUInt8(count) || rebate == nullptr) {
        return;
    }
    // The count is the new total, not a step to add: a stored 1 followed by a message with 2 gives
    // 2. A count of 0 is stored and announced like any other and only skips the analytics below.
    rebate->m_RedeemCounts[redeemID] = count;
    Fire(EVENT_TYPE_N_OnSyncRedeemInfo, redeemID);
    const ConfigManager* config = ConfigManager::Inst;
    // Both the manager and its loaded tables may be absent. The row then stays null, which costs
    // the analytics report but not the stored count or the event, as those are already done.
    const RedeemSetting* row = config != nullptr && config->m_Configs != nullptr
                                   ? config->m_Configs->GetRedeemSetting(redeemID)
                                   : nullptr;
    if (count == 0 || row == nullptr) {
        return;
    }
    DataAnalytics& analytics = DataAnalytics::Ins();
    // The property list belongs to the shared analytics object, so it is cleared before the two
    // properties of this purchase are added, and the report is sent last.
    analytics.ClearLogProperty();
    analytics.AddLogProperty("redeem_id", redeemID);
    analytics.AddLogProperty("redeem_price", row->price);
    analytics.ReportLog("redeem_success");
}

void RewardMsg::OnSyncRebateInfo(NetClient&, BinaryReader& br) {
    uint16_t rebateID = 0;
    uint8_t count = 0;
    RebateData* rebate = Rebate();
    if (!br.ReadUInt16(rebateID) || !br.ReadUInt8(count) || rebate == nullptr) {
        return;
    }
    // Goes through the store's own method instead of writing a map directly as the redeem counts
    // do, so whatever else the store ties to a rebate count stays in its hands.
    rebate->UpdateRebateCount(rebateID, count);
    Fire(EVENT_TYPE_N_OnSyncRebateInfo, rebateID);
}

void RewardMsg::OnSyncAchieveCount(NetClient&, BinaryReader& br) {
    uint8_t type = 0;
    int32_t value = 0;
    RebateData* rebate = Rebate();
    if (!br.ReadUInt8(type) || !br.ReadInt32(value) || rebate == nullptr) {
        return;
    }
    // The value is assigned, not added, so receiving the same message twice gives the same
    // counter. The event doesn't tell which kind changed.
    rebate->m_AchieveCounts[static_cast<SACHIEVE_TYPE>(type)] = value;
    Fire(EVENT_TYPE_N_OnSyncAchieveCount);
}

void RewardMsg::OnSyncDayLimitCount(NetClient&, BinaryReader& br) {
    uint8_t type = 0;
    uint16_t count = 0;
    RebateData* rebate = Rebate();
    if (!br.ReadUInt8(type) || !br.ReadUInt16(count) || rebate == nullptr) {
        return;
    }
    // A valid kind sets just its own entry: kind 3 with count 5 makes entry 3 equal 5 and leaves
    // the rest. The event below is fired on every path, even when nothing was changed.
    if (type != dlcInvalid) {
        rebate->m_DayLimitCounts[static_cast<SDAY_LIMIT_COUNT>(type)] = count;
    } else if (count == 0) {
        rebate->m_DayLimitCounts.clear();
    }
    Fire(EVENT_TYPE_N_OnSyncDayLimitCount);
}

void RewardMsg::OnSyncRebateBattleState(NetClient&, BinaryReader& br) {
    uint8_t state = 0;
    uint8_t loseCup = 0;
    RebateData* rebate = Rebate();
    if (!br.ReadUInt8(state) || !br.ReadUInt8(loseCup) || rebate == nullptr) {
        return;
    }
    // Both bytes are stored as received. They are written together after both reads succeed, so a
    // listener never finds a new state beside an old cup value.
    rebate->m_BattleFinishState = state;
    rebate->m_LoseCup = loseCup;
    Fire(EVENT_TYPE_N_OnSyncRebateBattleState);
}

void RewardMsg::OnSyncRebateBaseData(NetClient&, BinaryReader& br) {
    uint8_t privilege = 0;
    uint8_t benefit = 0;
    uint8_t benefit2 = 0;
    int32_t monthlyCardEnd = 0;
    RebateData* rebate = Rebate();
    if (!br.ReadUInt8(privilege) || !br.ReadUInt8(benefit) || !br.ReadUInt8(benefit2) ||
        !br.ReadInt32(monthlyCardEnd) || rebate == nullptr) {
        return;
    }
    // Any non-zero byte counts as having the privilege. The two benefit counts and the monthly
    // card's end are taken over unchanged.
    rebate->m_HaveFreeADPrivilege = privilege != 0;
    rebate->m_DailyBenefitCount = benefit;
    rebate->m_DailyBenefitCount2 = benefit2;
    rebate->m_MonthlyCardEndTime = monthlyCardEnd;
    Fire(EVENT_TYPE_N_OnSyncRebateBaseData);
}

void RewardMsg::OnSyncSpecialRandomCardIDs(NetClient&, BinaryReader& br) {
    // The array's length sets how many bytes are asked for, so the message has no count of its
    // own. Reading into this local first keeps the stored cards whole if the message is too short.
    std::array<uint8_t, RebateData::MAX_SPECIAL_RANDOM_CARD_COUNT> cards{};
    RebateData* rebate = Rebate();
    if (!br.ReadBytes(cards) || rebate == nullptr) {
        return;
    }
    std::copy(cards.begin(), cards.end(), rebate->m_SpecialRandomCardIDs.begin());
    Fire(EVENT_TYPE_N_OnSyncSpecialRandomCardIDs);
}

void RewardMsg::OnSyncTriggerEndTime(NetClient&, BinaryReader& br) {
    uint16_t triggerID = 0;
    int32_t endTime = 0;
    RebateData* rebate = Rebate();
    if (!br.ReadUInt16(triggerID) || !br.ReadInt32(endTime) || rebate == nullptr) {
        return;
    }
    // Written straight into the table, without the cup test and red mark that the special trigger
    // handler applies.
    rebate->m_TriggerEndTimes[triggerID] = endTime;
    Fire(EVENT_TYPE_N_OnSyncTriggerEndTime);
}

void RewardMsg::OnSyncRedeemDropInfo(NetClient&, BinaryReader& br) {
    uint16_t redeemID = 0;
    uint8_t dropType = 0;
    int32_t dropParam = 0;
    int32_t dropCount = 0;
    RebateData* rebate = Rebate();
    if (!br.ReadUInt16(redeemID) || !br.ReadUInt8(dropType) || !br.ReadInt32(dropParam) ||
        !br.ReadInt32(dropCount) || rebate == nullptr) {
        return;
    }
    // The redeem id says which entry the drop belongs to. Here the drop parameter is a 32-bit
    // value, while in the awards message it is a single byte, so the two layouts can't share a
    // reader.
    rebate->UpdateRedeemDropInfo(redeemID, dropType, dropParam, dropCount);
    Fire(EVENT_TYPE_N_OnSyncRedeemDropInfo);
}

void RewardMsg::OnSyncSpecialTriggerEndTime(NetClient&, BinaryReader& br) {
    uint16_t triggerID = 0;
    int32_t endTime = 0;
    RebateData* rebate = Rebate();
    if (!br.ReadUInt16(triggerID) || !br.ReadInt32(endTime) || rebate == nullptr) {
        return;
    }
    rebate->UpdateSpecialTriggerEndTime(triggerID, endTime);
    const World* world = World::Current();
    const Player* player = world != nullptr ? world->GetClientPlayer() : nullptr;
    // The end time is stored for everyone, but the offer is marked for opening only if the local
    // player exists and has at least the threshold of cups. Otherwise an id marked earlier stays
    // in place.
    if (player != nullptr && player->m_Cup >= RebateData::kAutoShowSpecialTriggerCup) {
        rebate->m_AutoShowSpecialTriggerID = triggerID;
    }
    Fire(EVENT_TYPE_N_OnSyncSpecialTriggerEndTime);
    // Set for every special trigger that was read in full, whether or not the cup test above was
    // met.
    rebate->m_ShowSpecialTriggerRed = true;
}

void RewardMsg::OnSyncPassportInfo(NetClient&, BinaryReader& br) {
    uint8_t group = 0;
    uint8_t bought = 0;
    int32_t exp = 0;
    int32_t endTime = 0;
    RebateData::PassportInfo read;
    RebateData* rebate = Rebate();
    if (!br.ReadUInt8(group) || !br.ReadUInt8(bought) || !br.ReadInt32(exp) ||
        !br.ReadInt32(endTime) || !ReadPassportMasks(br, read) || rebate == nullptr) {
        return;
    }
    // The masks were already put into this struct by ReadPassportMasks; these lines add the rest.
    // Nothing reaches the store until the last field has been read.
    read.group = group;
    read.isBuy = bought != 0;
    read.exp = exp;
    read.endTime = endTime;
    // GetPassportInfo gives a reference into the store, so this replaces the whole entry for the
    // group. The narrower pass messages below change single fields of that same entry.
    rebate->GetPassportInfo(group) = read;
    Fire(EVENT_TYPE_N_OnSyncPassportInfo);
}

void RewardMsg::OnResponseBuyPassport(NetClient&, BinaryReader& br) {
    uint8_t group = 0;
    RebateData* rebate = Rebate();
    if (!br.ReadUInt8(group) || rebate == nullptr) {
        return;
    }
    // No result code is read: the arrival of the message is what marks the pass as bought. The exp
    // and masks of the group are left alone.
    rebate->GetPassportInfo(group).isBuy = true;
    Fire(EVENT_TYPE_N_OnResponseBuyPassport);
}

void RewardMsg::OnSyncPassportExp(NetClient&, BinaryReader& br) {
    uint8_t group = 0;
    int32_t exp = 0;
    RebateData* rebate = Rebate();
    if (!br.ReadUInt8(group) || !br.ReadInt32(exp) || rebate == nullptr) {
        return;
    }
    // The exp is the group's new total and replaces the old one; no adding is done on the client.
    rebate->GetPassportInfo(group).exp = exp;
    Fire(EVENT_TYPE_N_OnSyncPassportExp);
}

void RewardMsg::OnSyncPassportMask(NetClient&, BinaryReader& br) {
    uint8_t group = 0;
    RebateData::PassportInfo read;
    RebateData* rebate = Rebate();
    if (!br.ReadUInt8(group) || !ReadPassportMasks(br, read) || rebate == nullptr) {
        return;
    }
    RebateData::PassportInfo& pass = rebate->GetPassportInfo(group);
    // Copied field by field on purpose: assigning the whole struct would wipe the group, bought
    // flag, exp and end time, which this message doesn't bring.
    pass.normalPresentMask = read.normalPresentMask;
    pass.normalPresentMask2 = read.normalPresentMask2;
    pass.specialPresentMask = read.specialPresentMask;
    pass.specialPresentMask2 = read.specialPresentMask2;
    Fire(EVENT_TYPE_N_OnSyncPassportMask);
}

void RewardMsg::OnSyncQuestAllData(NetClient&, BinaryReader& br) {
    uint16_t n = 0;
    QuestData* quest = Quest();
    if (!br.ReadUInt16(n) || quest == nullptr) {
        return;
    }
    // Works like the full reward sync: the count is read here, the quest store decodes the entries
    // from the same reader, and the event follows whatever the store made of them.
    quest->UpdateAllData(br, n);
    Fire(EVENT_TYPE_N_OnSyncQuestAllData);
}

void RewardMsg::OnSyncQuestData(NetClient&, BinaryReader& br) {
    uint16_t questID = 0;
    uint8_t finished = 0;
    int32_t progress = 0;
    QuestData* quest = Quest();
    if (!br.ReadUInt16(questID) || !br.ReadUInt8(finished) || !br.ReadInt32(progress) ||
        quest == nullptr) {
        return;
    }
    // The finished byte becomes a bool, so any non-zero value means finished. Progress is passed
    // on as the current value, with no sum made here.
    quest->UpdateQuestInfo(questID, finished != 0, progress);
    Fire(EVENT_TYPE_N_OnSyncQuestData);
}

void RewardMsg::OnSyncMainQuestData(NetClient&, BinaryReader& br) {
    uint8_t group = 0;
    uint16_t index = 0;
    int32_t progress = 0;
    QuestData* quest = Quest();
    if (!br.ReadUInt8(group) || !br.ReadUInt16(index) || !br.ReadInt32(progress) ||
        quest == nullptr) {
        return;
    }
    // A main quest is addressed by its group and its index in the group, not by a quest id as in
    // the message above. The index is 16 bits wide, the group 8.
    quest->UpdateMainQuest(group, index, progress);
    Fire(EVENT_TYPE_N_OnSyncMainQuestData);
}

void RewardMsg::OnSyncMainLineQuestID(NetClient&, BinaryReader& br) {
    uint16_t questID = 0;
    QuestData* quest = Quest();
    if (!br.ReadUInt16(questID) || quest == nullptr) {
        return;
    }
    quest->UpdateMainlineQuestID(questID, false);
    Fire(EVENT_TYPE_N_OnSyncMainLineQuestID);
}

void RewardMsg::OnSyncActivityQuestData(NetClient&, BinaryReader& br) {
    uint8_t day = 0;
    uint8_t index = 0;
    uint8_t finished = 0;
    int32_t progress = 0;
    QuestData* quest = Quest();
    if (!br.ReadUInt8(day) || !br.ReadUInt8(index) || !br.ReadUInt8(finished) ||
        !br.ReadInt32(progress) || quest == nullptr) {
        return;
    }
    // Day and index go to the store exactly as received; no shift between 0-based and 1-based
    // numbering happens here.
    quest->UpdateActivityQuest(day, index, finished != 0, progress);
    Fire(EVENT_TYPE_N_OnSyncActivityQuestData);
}

void RewardMsg::OnSyncActivityQuestBaseData(NetClient&, BinaryReader& br) {
    uint8_t phase = 0;
    uint8_t unlock = 0;
    int32_t exp = 0;
    QuestData* quest = Quest();
    if (!br.ReadUInt8(phase) || !br.ReadUInt8(unlock) || !br.ReadInt32(exp) || quest == nullptr) {
        return;
    }
    // These fields are written directly, with no store method between. The unlock value is kept as
    // the byte it came as and isn't folded into a bool like the finished flags.
    quest->m_CurActivityQuestIndex = phase;
    quest->m_UnlockSpecialActivityQuest = unlock;
    quest->m_ChallegeQuestExp = exp;
    Fire(EVENT_TYPE_N_OnSyncActivityQuestBaseData);
}

void RewardMsg::OnResponseGameCircleData(NetClient&, BinaryReader& br) {
    // No field is read and no event is fired at this level; both are left to the store. Without a
    // store the message is simply left unread.
    if (RebateData* rebate = Rebate()) {
        rebate->UpdateGameCircleData(br);
    }
}

void RewardMsg::OnResponseOneRandomBoxData(NetClient&, BinaryReader& br) {
    // Same hand-over as for the game-circle data: the slot and its contents are read by the store
    // from the untouched reader.
    if (RebateData* rebate = Rebate()) {
        rebate->UpdateOneRandomBoxData(br);
    }
}

}  // namespace game

/*
 * Applies the server's messages about the player's own state to three places: the Player object in
 * the world, the PlayerData store, and the world's clocks and season fields. OnSyncPlayerBaseInfo
 * has to come first, because it creates the player and the scene; handlers that go through
 * ClientPlayer do nothing until a client player exists. Most of the others are small updates of
 * one value or list. They read into locals, return unchanged when the body is too short, then
 * store and, in most cases, fire an event for the windows.
 */
#include "msg/PlayerStateMsg.h"

#include <string>

#include "config/UICommonRequests.h"
#include "core/EventManager.h"
#include "core/ZvLog.h"
#include "core/ZvTime.h"
#include "data/DataManager.h"
#include "net/BinaryReader.h"
#include "net/NetClient.h"
#include "net/NetClientMsg.h"
#include "net/NetUtil.h"
#include "services/DataAnalytics.h"
#include "world/World.h"

namespace game {

namespace {

// The nick name of the messages: a fixed text of this many bytes.
constexpr int32_t kNickNameBytes = 32;
// The error text shown when the nick name changes in the lobby.
constexpr int32_t kRenameInLobbyError = 50;
// One entry of the currency message: uint8 type, int32 amount.
constexpr int64_t kCurrencyEntryBytes = 5;

// Null until the data manager exists, so callers test it. Some treat a null store as a reason to
// stop, others still update the player and fire their event.
PlayerData* Store() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Player : nullptr;
}

// Null both without a world and when the world has no client player yet. A non-null result
// therefore also means that World::Current was set.
Player* ClientPlayer() {
    World* world = World::Current();
    return world != nullptr ? world->GetClientPlayer() : nullptr;
}

void Fire(int32_t evt, int32_t arg1 = 0) {
    EventManager::Inst().FireEvent(evt, arg1);
}

// The battle statistics, laid out alike in the state message and the battle-data message.
struct BattleCounters {
    uint32_t wins = 0;
    uint32_t losses = 0;
    int32_t historyCups = 0;
    uint16_t historyRounds = 0;
    uint8_t successiveWins = 0;
    uint8_t successiveLosses = 0;

    // Takes 16 bytes in message order and stops at the first failed read. The fields before the
    // failure are then already overwritten, so Apply may be called only after a true result.
    bool Read(BinaryReader& br) {
        return br.ReadUInt32(wins) && br.ReadUInt32(losses) && br.ReadInt32(historyCups) &&
               br.ReadUInt16(historyRounds) && br.ReadUInt8(successiveWins) &&
               br.ReadUInt8(successiveLosses);
    }
    void Apply(PlayerData& store) const {
        store.m_TotalWinCount = wins;
        store.m_TotalLoseCount = losses;
        store.m_HistoryCupCount = historyCups;
        store.m_HistoryRoundCount = historyRounds;
        store.m_SuccessiveWinCount = successiveWins;
        store.m_SuccessiveLoseCount = successiveLosses;
    }
};

// An int32 amount of the body into the store's field, then its event.
void SetAmount(BinaryReader& br, int32_t PlayerData::*field, int32_t evt) {
    int32_t amount = 0;
    PlayerData* store = Store();
    if (store == nullptr || !br.ReadInt32(amount)) {
        return;
    }
    // The pointer to member chooses the field, which lets money and gold share this code. The
    // event fires even if the new amount equals the old one.
    store->*field = amount;
    Fire(evt);
}

}  // namespace

void PlayerStateMsg::Register(NetClientMsg& msg) {
    msg.RegisterRecvDataCallBack(s2c_sync_player_base_info, &OnSyncPlayerBaseInfo);
    msg.RegisterRecvDataCallBack(s2c_sync_player_state_info, &OnSyncPlayerStateInfo);
    msg.RegisterRecvDataCallBack(s2c_player_display_data, &OnPlayerDisplayData);
    msg.RegisterRecvDataCallBack(s2c_player_custom_data, &OnPlayerCustomData);
    msg.RegisterRecvDataCallBack(s2c_sync_nick_name_change, &OnSyncNickNameChange);
    msg.RegisterRecvDataCallBack(s2c_sync_player_money, &OnSyncPlayerMoney);
    msg.RegisterRecvDataCallBack(s2c_sync_player_gold, &OnSyncPlayerGold);
    msg.RegisterRecvDataCallBack(s2c_sync_player_currency, &OnSyncPlayerCurrency);
    msg.RegisterRecvDataCallBack(s2c_sync_player_login_data, &OnSyncPlayerLoginData);
    msg.RegisterRecvDataCallBack(s2c_sync_player_vip_exp, &OnSyncPlayerVipExp);
    msg.RegisterRecvDataCallBack(s2c_sync_player_level, &OnSyncPlayerLevel);
    msg.RegisterRecvDataCallBack(s2c_sync_player_stamina, &OnSyncPlayerStamina);
    msg.RegisterRecvDataCallBack(s2c_notify_show_error_msg, &OnNotifyShowErrorMsg);
    msg.RegisterRecvDataCallBack(s2c_sync_player_head_box_index, &OnSyncPlayerHeadBoxIndex);
    msg.RegisterRecvDataCallBack(s2c_sync_player_head_change, &OnSyncPlayerHeadChange);
    msg.RegisterRecvDataCallBack(s2c_sync_player_battle_data, &OnSyncPlayerBattleData);
    msg.RegisterRecvDataCallBack(s2c_notify_player_begin_guide, &OnNotifyPlayerBeginGuide);
}

// Brings the client into a map. The steps depend on each other: the player is created from the id,
// filled from the rest of the body, then the scene is created, and after that the world takes over
// its map id, player id and clocks. Both failure exits after the creation delete the player again,
// so no half-built one stays in the world.
void PlayerStateMsg::OnSyncPlayerBaseInfo(NetClient& client, BinaryReader& br) {
    uint32_t playerID = 0;
    World* world = World::Current();
    if (world == nullptr || !br.ReadUInt32(playerID)) {
        return;
    }
    Player* player = world->NewPlayer(playerID);
    if (player == nullptr) {
        return;
    }
    int32_t frame = 0;
    int32_t serverTime = 0;
    int32_t serverZone = 0;
    int32_t seasonFinishTime = 0;
    int32_t createTime = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t recurFinishTime = 0;
    uint16_t recurIndex = 0;
    uint16_t seasonIndex = 0;
    uint16_t mapID = 0;
    uint16_t level = 0;
    int32_t cup = 0;
    uint32_t tongID = 0;
    int32_t vipExp = 0;
    uint8_t headIndex = 0;
    uint8_t headBoxIndex = 0;
    uint8_t tongGroupIndex = 0;
    uint8_t firstLogin = 0;
    std::string nickName;
    // Behind the 4-byte id follow 56 bytes of numbers and the 32-byte name. The chain stops at the
    // first failure and its order is the message layout, so a field may not be moved. The name is
    // read through the client's NetUtil instead of br and therefore has to stay last, after the
    // numbers are consumed.
    const bool read =
        br.ReadInt32(frame) && br.ReadInt32(serverTime) && br.ReadInt32(serverZone) &&
        br.ReadInt32(seasonFinishTime) && br.ReadInt32(createTime) && br.ReadInt32(x) &&
        br.ReadInt32(y) && br.ReadInt32(recurFinishTime) && br.ReadUInt16(recurIndex) &&
        br.ReadUInt16(seasonIndex) && br.ReadUInt16(mapID) && br.ReadUInt16(level) &&
        br.ReadInt32(cup) && br.ReadUInt32(tongID) && br.ReadInt32(vipExp) &&
        br.ReadUInt8(headIndex) && br.ReadUInt8(headBoxIndex) && br.ReadUInt8(tongGroupIndex) &&
        br.ReadUInt8(firstLogin) && client.m_NetUtil->ReadTextTrim(kNickNameBytes, nickName);
    if (!read) {
        world->DelPlayer(player);
        return;
    }
    player->m_CreateTime = createTime;
    player->m_X = x;
    player->m_Y = y;
    player->m_Cup = cup;
    player->m_TongID = tongID;
    player->m_VipExp = vipExp;
    player->m_HeadIndex = headIndex;
    player->m_HeadBoxIndex = headBoxIndex;
    player->m_TongGroupIndex = tongGroupIndex;
    player->m_NickName = nickName;
    PlayerData* store = Store();
    if (store != nullptr) {
        store->m_IsFirstLogin = firstLogin != 0;
    }
    player->SetLevel(level);

    world->m_LoadSceneFinishResponseServer = true;
    // Keeps the cups held on entering the map. OnSyncPlayerBattleData later changes the player's
    // m_Cup but not this copy.
    if (store != nullptr) {
        store->m_LoadMapCup = cup;
    }
    DataAnalytics::Ins().ReportFlowLogOnce(8, "sync_base_info_success");
    // The map id, player id and clocks below are set only once the scene exists, so after a
    // failure the world keeps its earlier ones.
    if (!world->CreateScene(mapID, client.m_CreateSceneHandler)) {
        ZvLog::Error("Create Scene Error! mapID = " + std::to_string(mapID));
        world->DelPlayer(player);
        return;
    }
    world->m_ClientMapID = mapID;
    world->m_ClientPlayerID = playerID;
    // The frame and the local tick are taken together and describe the same moment: with server
    // frame 1200, both loop counters start at 1200 and m_StartTime is the local tick at which that
    // held.
    world->m_StartLoop = frame;
    world->m_GameLoop = frame;
    world->m_StartTime = ZvTime::GetTickCount();
    world->m_CreatePlayer = true;
    world->OnSyncServerTime(serverTime, serverZone);
    world->m_FrameLoopUpdate = false;
    world->m_SeasonFinishTime = seasonFinishTime;
    world->m_SeasonIndex = seasonIndex;
    world->m_RecurActivityIndex = recurIndex;
    world->m_RecurActivityFinishTime = recurFinishTime;
    if (DataManager* data = DataManager::Inst) {
        // Done on every map entry, unlike the guild data below, which survives as long as the
        // guild stays the same.
        data->m_Cache.ClearRequestMap();
        // Going from guild 7 to guild 7 keeps the loaded data; going from 7 to 9, or to 0, clears
        // it. The id is stored after ClearData, so the clear cannot undo it.
        if (data->m_Tong.m_TongID != tongID) {
            data->m_Tong.ClearData();
            data->m_Tong.m_TongID = tongID;
        }
    }
}

void PlayerStateMsg::OnSyncPlayerStateInfo(NetClient&, BinaryReader& br) {
    Player* player = ClientPlayer();
    if (player == nullptr) {
        return;
    }
    uint8_t changeNickName = 0;
    uint16_t stamina = 0;
    uint16_t addMaxStamina = 0;
    int32_t exp = 0;
    int32_t gold = 0;
    int32_t money = 0;
    BattleCounters counters;
    uint8_t finishGuide = 0;
    // The body is 39 bytes long. The first byte and the four after money are not used, but they
    // must be skipped, or each later field would be read from the wrong place.
    const bool read = br.Skip(1) && br.ReadUInt8(changeNickName) && br.ReadUInt16(stamina) &&
                      br.ReadUInt16(addMaxStamina) && br.ReadInt32(exp) && br.ReadInt32(gold) &&
                      br.ReadInt32(money) && br.Skip(4) && counters.Read(br) &&
                      br.ReadUInt8(finishGuide);
    if (!read) {
        return;
    }
    player->m_ChangeNickName = changeNickName;
    // The player's rename field is set even without a store, and one event then stands for the
    // whole set of values.
    if (PlayerData* store = Store()) {
        store->m_Stamina = stamina;
        store->m_AddMaxStamina = addMaxStamina;
        store->m_CurrentExp = exp;
        store->m_Gold = gold;
        store->m_Money = money;
        counters.Apply(*store);
        store->m_FinishGuideCount = finishGuide;
    }
    Fire(EVENT_TYPE_N_OnStateChange);
}

void PlayerStateMsg::OnPlayerDisplayData(NetClient&, BinaryReader& br) {
    uint32_t playerID = 0;
    uint16_t level = 0;
    World* world = World::Current();
    if (world == nullptr || !br.ReadUInt32(playerID) || !br.ReadUInt16(level)) {
        return;
    }
    // The id may name any player in the world, not just the client's own. An unknown id is passed
    // over, and no event is fired.
    if (Player* player = world->GetPlayer(playerID)) {
        player->SetLevel(level);
    }
}

void PlayerStateMsg::OnPlayerCustomData(NetClient&, BinaryReader& br) {
    if (PlayerData* store = Store()) {
        // The store decodes the body itself. The size is that of the whole stream, not of the
        // unread rest.
        store->UpdateCustomData(br, static_cast<int32_t>(br.Stream().Length()));
    }
}

// The reader parameter stays unnamed because the name is taken through the client's NetUtil, which
// trims the fixed-size text.
void PlayerStateMsg::OnSyncNickNameChange(NetClient& client, BinaryReader&) {
    Player* player = ClientPlayer();
    std::string nickName;
    if (player == nullptr || !client.m_NetUtil->ReadTextTrim(kNickNameBytes, nickName)) {
        return;
    }
    player->m_NickName = nickName;
    // World::Current needs no test here, since ClientPlayer returned a player. The name is stored
    // first, so the notice and the event both come after the change.
    if (World::Current()->m_ClientMapID == 1) {
        UICommonFun::ShowError(kRenameInLobbyError);
    }
    Fire(EVENT_TYPE_N_OnPlayerNickNameChanged);
}

void PlayerStateMsg::OnSyncPlayerMoney(NetClient&, BinaryReader& br) {
    SetAmount(br, &PlayerData::m_Money, EVENT_TYPE_N_OnSyncPlayerMoney);
}

void PlayerStateMsg::OnSyncPlayerGold(NetClient&, BinaryReader& br) {
    SetAmount(br, &PlayerData::m_Gold, EVENT_TYPE_N_OnSyncPlayerGold);
}

void PlayerStateMsg::OnSyncPlayerCurrency(NetClient&, BinaryReader& br) {
    uint8_t count = 0;
    PlayerData* store = Store();
    if (store == nullptr || !br.ReadUInt8(count)) {
        return;
    }
    // A count the body cannot hold would apply the entries that fit and drop the rest unseen.
    if (br.Remaining() < count * kCurrencyEntryBytes) {
        ZvLog::Error("sync player currency count:" + std::to_string(count) +
                     " over left length:" + std::to_string(br.Remaining()));
        return;
    }
    for (uint8_t i = 0; i < count; ++i) {
        uint8_t type = 0;
        int32_t amount = 0;
        // The results of both reads can be ignored, because the size test above has covered every
        // entry.
        br.ReadUInt8(type);
        br.ReadInt32(amount);
        store->SetCurrency(type, amount);
    }
    Fire(EVENT_TYPE_N_OnSyncPlayerCurrency);
}

void PlayerStateMsg::OnSyncPlayerLoginData(NetClient&, BinaryReader& br) {
    uint8_t complete = 0;
    // A value of 0 ends here: no flag changes and no event fires.
    if (!br.ReadUInt8(complete) || complete == 0) {
        return;
    }
    if (DataManager* data = DataManager::Inst) {
        // The three flags are set before the event, so a listener already finds the login data
        // marked as loaded.
        data->m_IsLoadLoginData = true;
        data->m_IsSwitchServerData = false;
        data->m_IsReconnectDate = false;
    }
    Fire(EVENT_TYPE_N_OnSyncLoginData);
}

void PlayerStateMsg::OnSyncPlayerVipExp(NetClient&, BinaryReader& br) {
    Player* player = ClientPlayer();
    int32_t vipExp = 0;
    if (player == nullptr || !br.ReadInt32(vipExp)) {
        return;
    }
    player->m_VipExp = vipExp;
    Fire(EVENT_TYPE_N_OnSyncPlayerVipChange);
}

void PlayerStateMsg::OnSyncPlayerLevel(NetClient&, BinaryReader& br) {
    uint16_t read = 0;
    if (!br.ReadUInt16(read)) {
        return;
    }
    const int32_t level = read;
    if (Player* player = ClientPlayer()) {
        // Rising from level 4 to 5 fires the level-up event with 5 and then the change event; an
        // equal or lower level fires just the second. During the level-up event m_Level still
        // holds the old value, so listeners must take the new one from the argument.
        if (player->m_Level < level) {
            Fire(EVENT_TYPE_N_OnPlayerLevelUp, level);
        }
        player->m_Level = level;
    }
    Fire(EVENT_TYPE_N_OnSyncPlayerLevelChange);
}

void PlayerStateMsg::OnSyncPlayerStamina(NetClient&, BinaryReader&) {
    Fire(EVENT_TYPE_N_OnSyncPlayerStamina);
}

void PlayerStateMsg::OnNotifyShowErrorMsg(NetClient&, BinaryReader& br) {
    int32_t key = 0;
    if (br.ReadInt32(key)) {
        UICommonFun::ShowError(key);
    }
}

void PlayerStateMsg::OnSyncPlayerHeadBoxIndex(NetClient&, BinaryReader& br) {
    uint8_t reset = 0;
    uint8_t count = 0;
    PlayerData* store = Store();
    if (store == nullptr || !br.ReadUInt8(reset) || !br.ReadUInt8(count)) {
        return;
    }
    // Checked first, so a count the body cannot hold neither empties the list nor half fills it.
    if (br.Remaining() < count) {
        ZvLog::Error("sync player head box count:" + std::to_string(count) +
                     " over left length:" + std::to_string(br.Remaining()));
        return;
    }
    // Any value other than 1 appends: 2 entries added to a list of 3 give 5, and repeated indexes
    // are not filtered out. A reset with count 0 empties the list.
    if (reset == 1) {
        store->m_HeadBoxs.clear();
    }
    for (uint8_t i = 0; i < count; ++i) {
        uint8_t index = 0;
        br.ReadUInt8(index);
        store->m_HeadBoxs.push_back(index);
    }
}

void PlayerStateMsg::OnSyncPlayerHeadChange(NetClient&, BinaryReader& br) {
    Player* player = ClientPlayer();
    uint8_t headIndex = 0;
    uint8_t headBoxIndex = 0;
    // Both indexes are read before either is stored, so a short body cannot pair a new head with
    // an old box.
    if (player == nullptr || !br.ReadUInt8(headIndex) || !br.ReadUInt8(headBoxIndex)) {
        return;
    }
    player->m_HeadIndex = headIndex;
    player->m_HeadBoxIndex = headBoxIndex;
    Fire(EVENT_TYPE_N_OnSyncPlayerHeadChange);
}

void PlayerStateMsg::OnSyncPlayerBattleData(NetClient&, BinaryReader& br) {
    Player* player = ClientPlayer();
    if (player == nullptr) {
        return;
    }
    int32_t cup = 0;
    BattleCounters counters;
    if (!br.ReadInt32(cup) || !counters.Read(br)) {
        return;
    }
    // Saved before the overwrite, because the report below needs both values. For the first such
    // message after entering a map, it is the count from OnSyncPlayerBaseInfo.
    const int32_t oldCup = player->m_Cup;
    player->m_Cup = cup;
    if (PlayerData* store = Store()) {
        counters.Apply(*store);
    }
    // Going from 1200 to 1230 cups reports cup 1230 and old_cup 1200. An unchanged or negative
    // count is not reported, though it is stored and the event below still fires.
    if (cup >= 0 && cup != oldCup) {
        DataAnalytics& analytics = DataAnalytics::Ins();
        // The properties gather in the shared analytics object, so it is cleared first to keep
        // those of an earlier log out of this one.
        analytics.ClearLogProperty();
        analytics.AddLogProperty("cup", cup);
        analytics.AddLogProperty("old_cup", oldCup);
        analytics.ReportLog("cup_update");
    }
    Fire(EVENT_TYPE_N_OnSyncPlayerBattleData);
}

void PlayerStateMsg::OnNotifyPlayerBeginGuide(NetClient&, BinaryReader& br) {
    uint16_t guideID = 0;
    // A body too short for the id starts no guide, so the 0 the variable begins with is not passed
    // on.
    if (br.ReadUInt16(guideID)) {
        UICommonFun::BeginGuide(guideID);
    }
}

}  // namespace game

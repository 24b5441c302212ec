/*
 * Turns the server's card and battle messages into changes of the card store and the battle store.
 * Register ties each message id to its handler. A handler usually looks up its store, reads the
 * fields into locals, writes them together and fires its event last, so listeners find the new
 * values in place. The finish record differs: it is measured first, then read straight into the
 * battle store, and ends in the result window instead of an event. OnSyncBattleSelfInfo has to
 * come before OnSyncBattleDestInfo, which picks the ready time by the scene buff that the former
 * stored.
 */
#include "msg/CardBattleMsg.h"

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/UICommonRequests.h"
#include "core/EventManager.h"
#include "core/WindowSink.h"
#include "data/DataManager.h"
#include "framework/EExten.h"
#include "msg/SceneObjectMsg.h"
#include "net/BinaryReader.h"
#include "net/NetClient.h"
#include "net/NetClientMsg.h"
#include "world/World.h"

namespace game {

namespace {

// The card store, or null while there is no data manager.
CardData* Cards() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Card : nullptr;
}

// The battle store, or null while there is no data manager.
BattleData* Battle() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Battle : nullptr;
}

// Null while no world is loaded, so a caller must test the result before touching the npc;
// messages can name an npc this client does not have.
Npc* FindNpc(uint32_t id) {
    World* world = World::Current();
    return world != nullptr ? world->GetNpc(id) : nullptr;
}

// Gives 0 without a world. The own-or-opponent choices compare a message's player id with this, so
// until a world exists a non-zero id counts as the opponent's.
uint32_t ClientPlayerID() {
    const World* world = World::Current();
    return world != nullptr ? world->m_ClientPlayerID : 0;
}

// Does nothing without a world, so the battle handlers can call it whether or not the scene is up.
void InitCamera() {
    if (World* world = World::Current()) {
        world->InitCamera();
    }
}

// The UI sounds of the battle messages, by window resource.
enum : int32_t {
    kRemoveCardSound = 87,
    kHandCardsSound = 88,
    kCardCountSound = 89,
};

// The bridge-mask bits that name a figure of the home scene.
constexpr int32_t kFirstFigure = 1;
// Inclusive: OnBroadcastBridgeMask tests bits 1 to 18, and bit 0 and those from 19 up are not
// looked at.
constexpr int32_t kLastFigure = 18;

// The finish record up to the skin ids, and the place of the skin count in it.
constexpr int64_t kFinishFixedBytes = 122;
// The record opens with 8 single bytes, 12 uint16 and 16 four-byte fields, 96 bytes in all. Four
// card arrays of six bytes each take it to 120, the winner's skin count sits at 120 and the total
// skin count at 121, which makes 122. Both constants must change together with the read order in
// OnBroadcastFinishBattle and with RESULT_CARD_COUNT.
constexpr int64_t kFinishSkinCountAt = 121;

// Narrow wire fields into the store's wider ones.
bool Get8(BinaryReader& br, int32_t& out) {
    // The output is written even when the read fails, so callers must go by the returned flag and
    // not by the value.
    uint8_t v = 0;
    const bool ok = br.ReadUInt8(v);
    out = v;
    return ok;
}

// Works as Get8 does, for two bytes: the output is assigned either way and only the flag tells
// whether the read held.
bool Get16(BinaryReader& br, int32_t& out) {
    uint16_t v = 0;
    const bool ok = br.ReadUInt16(v);
    out = v;
    return ok;
}

// Reads one byte for each place of the array. The read stands before "&& ok", so a failed card
// does not stop the later ones from being read, and one failure is enough to make the result
// false.
bool GetCards(BinaryReader& br, std::array<int32_t, BattleData::RESULT_CARD_COUNT>& out) {
    bool ok = true;
    for (int32_t& card : out) {
        ok = Get8(br, card) && ok;
    }
    return ok;
}

// Arguments left out go to the listeners as 0, so an event fired without them cannot be told from
// one fired with zeros.
void Fire(int32_t evt, int32_t arg1 = 0, int32_t arg2 = 0) {
    EventManager::Inst().FireEvent(evt, arg1, arg2);
}

// The kinds of a single card's update.
enum : uint8_t {
    // OnSyncCardInfo picks its event by these values; a reason outside them still updates the
    // store but fires nothing.
    kNewCard = 1,
    kLevelUp = 2,
    kSkinChange = 3,
};

// A pet's or machine's id, count and seen flag into the store, then the event.
void ReadOwned(BinaryReader& br, void (CardData::*update)(int32_t, int32_t, int32_t), int32_t evt) {
    // All three are single bytes on the wire, read in the order id, count, seen. The pet and the
    // machine message share this layout, so the member pointer and the event are all that differ
    // between them.
    uint8_t id = 0;
    uint8_t count = 0;
    uint8_t seen = 0;
    CardData* cards = Cards();
    if (cards == nullptr || !br.ReadUInt8(id) || !br.ReadUInt8(count) || !br.ReadUInt8(seen)) {
        return;
    }
    (cards->*update)(id, count, seen);
    // Fired after the store's update, so a window redrawing on it reads the new count.
    Fire(evt);
}

// The pet or machine in use: taken whether owned or not, its notice marked seen when owned,
// then the event.
void ReadUseID(BinaryReader& br, int32_t CardData::*inUse, void (CardData::*notice)(int32_t),
               int32_t evt) {
    // Pets and machines share this one-byte body; the caller passes the field to set, the notice
    // method and the event.
    uint8_t id = 0;
    CardData* cards = Cards();
    if (cards == nullptr || !br.ReadUInt8(id)) {
        return;
    }
    // Set before the notice call and the event, so both run with the new id in place.
    cards->*inUse = id;
    (cards->*notice)(id);
    Fire(evt);
}

}  // namespace

// False without a net client; otherwise the answer is that of SceneObjectMsg::DoPlayerBackCity.
// Register hands this function to the battle store.
bool CardBattleMsg::SendPlayerBackCity() {
    NetClient* client = NetClient::Ins();
    return client != nullptr && SceneObjectMsg::DoPlayerBackCity(*client);
}

// Gives the battle store its back-to-city sender and then binds the handlers. It has to run before
// the first of these messages is dispatched and before the store asks to go back. A new handler
// needs its line here, or its message never reaches it.
void CardBattleMsg::Register(NetClientMsg& msg) {
    BattleData::SetBackCitySender(&SendPlayerBackCity);
    msg.RegisterRecvDataCallBack(s2c_sync_all_card_data, &OnSyncAllCardData);
    msg.RegisterRecvDataCallBack(s2c_sync_card_info, &OnSyncCardInfo);
    msg.RegisterRecvDataCallBack(s2c_sync_battle_card_info, &OnSyncBattleCardInfo);
    msg.RegisterRecvDataCallBack(s2c_sync_pet_info, &OnSyncPetInfo);
    msg.RegisterRecvDataCallBack(s2c_sync_pet_use_id, &OnSyncPetUseID);
    msg.RegisterRecvDataCallBack(s2c_sync_machine_info, &OnSyncMachineInfo);
    msg.RegisterRecvDataCallBack(s2c_sync_machine_use_id, &OnSyncMachineUseID);
    msg.RegisterRecvDataCallBack(s2c_sync_card_skin_info, &OnSyncCardSkinInfo);
    msg.RegisterRecvDataCallBack(s2c_sync_battle_money, &OnSyncBattleMoney);
    msg.RegisterRecvDataCallBack(s2c_sync_hand_cards, &OnSyncHandCards);
    msg.RegisterRecvDataCallBack(s2c_sync_battle_card_count, &OnSyncBattleCardCount);
    msg.RegisterRecvDataCallBack(s2c_notify_add_battle_card, &OnNotifyAddBattleCard);
    msg.RegisterRecvDataCallBack(s2c_notify_battle_card_up_level, &OnNotifyBattleCardUpLevel);
    msg.RegisterRecvDataCallBack(s2c_sync_battle_self_info, &OnSyncBattleSelfInfo);
    msg.RegisterRecvDataCallBack(s2c_sync_battle_dest_info, &OnSyncBattleDestInfo);
    msg.RegisterRecvDataCallBack(s2c_sync_tower_life, &OnSyncTowerLife);
    msg.RegisterRecvDataCallBack(s2c_broadcast_npc_add_battle_money, &OnNpcAddBattleMoney);
    msg.RegisterRecvDataCallBack(s2c_broadcast_card_group_change, &OnCardGroupChange);
    msg.RegisterRecvDataCallBack(s2c_broadcast_battle_state, &OnBroadcastBattleState);
    msg.RegisterRecvDataCallBack(s2c_broadcast_finish_battle, &OnBroadcastFinishBattle);
    msg.RegisterRecvDataCallBack(s2c_sync_battle_machine_info, &OnSyncBattleMachineInfo);
    msg.RegisterRecvDataCallBack(s2c_broadcast_remove_battle_npc, &OnBroadcastRemoveBattleNpc);
    msg.RegisterRecvDataCallBack(s2c_respond_npc_attribute, &OnRespondNpcAttribute);
    msg.RegisterRecvDataCallBack(s2c_broadcast_equip_change, &OnBroadcastEquipChange);
    msg.RegisterRecvDataCallBack(s2c_broadcast_bridge_mask, &OnBroadcastBridgeMask);
    msg.RegisterRecvDataCallBack(s2c_broadcast_delay_add_star_level, &OnBroadcastDelayAddStarLevel);
    msg.RegisterRecvDataCallBack(s2c_sync_battle_all_battle_state, &OnSyncBattleAllBattleState);
}

// Only the leading count is read here; UpdateAllCardData takes the entries themselves from the
// same reader, so it must start right behind the count. The event goes out without a card id,
// unlike the one for a single deck slot.
void CardBattleMsg::OnSyncAllCardData(NetClient&, BinaryReader& br) {
    uint16_t n = 0;
    CardData* cards = Cards();
    if (cards == nullptr || !br.ReadUInt16(n)) {
        return;
    }
    cards->UpdateAllCardData(br, n);
    Fire(EVENT_TYPE_N_OnChangeBattleCard);
}

// Updates one card in the store, then lets the reason byte choose what the player sees. The store
// changes for every reason, so an unknown one is a silent sync.
void CardBattleMsg::OnSyncCardInfo(NetClient&, BinaryReader& br) {
    uint8_t reason = 0;
    uint8_t cardID = 0;
    uint16_t level = 0;
    uint16_t skin = 0;
    int32_t count = 0;
    CardData* cards = Cards();
    if (cards == nullptr || !br.ReadUInt8(reason) || !br.ReadUInt8(cardID) ||
        !br.ReadUInt16(level) || !br.ReadUInt16(skin) || !br.ReadInt32(count)) {
        return;
    }
    // Comes before the switch because the panel and the events below refer to the card by id and
    // need its new level, skin and count in the store.
    cards->UpdateCardInfo(cardID, level, skin, count);
    switch (reason) {
        case kNewCard:
            // Wraps rather than overflows for the largest count.
            Fire(EVENT_TYPE_N_OnAddCard, cardID,
                 static_cast<int32_t>(static_cast<uint32_t>(count) + 1u));
            break;
        // The only reason that opens a window besides firing its event; the panel is given the
        // card id alone.
        case kLevelUp:
            WindowSink::Show(UI_WND::WT_CardUpSucPanel, cardID);
            Fire(EVENT_TYPE_N_OnUpCardLevel, cardID);
            break;
        case kSkinChange:
            Fire(EVENT_TYPE_N_OnChangeCardSkin, cardID);
            break;
        default:
            break;
    }
}

// Puts one card into one slot of a deck. It shares its event with the full sync, but adds the card
// id, so a listener can tell which card was placed; a card id of 0 looks the same as the full
// sync's event.
void CardBattleMsg::OnSyncBattleCardInfo(NetClient&, BinaryReader& br) {
    uint8_t deck = 0;
    uint8_t slot = 0;
    uint8_t cardID = 0;
    CardData* cards = Cards();
    if (cards == nullptr || !br.ReadUInt8(deck) || !br.ReadUInt8(slot) || !br.ReadUInt8(cardID)) {
        return;
    }
    cards->UpdateBattleGroupCard(deck, slot, cardID);
    Fire(EVENT_TYPE_N_OnChangeBattleCard, cardID);
}

void CardBattleMsg::OnSyncPetInfo(NetClient&, BinaryReader& br) {
    ReadOwned(br, &CardData::UpdatePetInfo, EVENT_TYPE_N_OnSyncPetInfo);
}

void CardBattleMsg::OnSyncPetUseID(NetClient&, BinaryReader& br) {
    ReadUseID(br, &CardData::m_UsePetID, &CardData::OnPetFinishNotice, EVENT_TYPE_N_OnSyncPetUseID);
}

void CardBattleMsg::OnSyncMachineInfo(NetClient&, BinaryReader& br) {
    ReadOwned(br, &CardData::UpdateMachineInfo, EVENT_TYPE_N_OnSyncMachineInfo);
}

void CardBattleMsg::OnSyncMachineUseID(NetClient&, BinaryReader& br) {
    ReadUseID(br, &CardData::m_UseMachineID, &CardData::OnMachineFinishNotice,
              EVENT_TYPE_N_OnSyncMachineUseID);
}

// Close to ReadOwned but with a two-byte skin id, which that helper's one-byte read could not
// take.
void CardBattleMsg::OnSyncCardSkinInfo(NetClient&, BinaryReader& br) {
    uint16_t id = 0;
    uint8_t count = 0;
    uint8_t seen = 0;
    CardData* cards = Cards();
    if (cards == nullptr || !br.ReadUInt16(id) || !br.ReadUInt8(count) || !br.ReadUInt8(seen)) {
        return;
    }
    cards->UpdateCardSkinInfo(id, count, seen);
    Fire(EVENT_TYPE_N_OnSyncCardSkinInfo);
}

// The message carries the new total, not the change. The event needs the change, so it is worked
// out against the old total.
void CardBattleMsg::OnSyncBattleMoney(NetClient&, BinaryReader& br) {
    uint8_t reason = 0;
    uint16_t money = 0;
    BattleData* battle = Battle();
    if (battle == nullptr || !br.ReadUInt8(reason) || !br.ReadUInt16(money)) {
        return;
    }
    // Must be taken before the assignment. With 120 in the store and 150 in the message the event
    // carries 30; with 100 in the message it carries -20.
    const int32_t before = battle->m_BattleMoney;
    battle->m_BattleMoney = money;
    Fire(EVENT_TYPE_N_OnSyncBattleMoney, reason, battle->m_BattleMoney - before);
}

// Replaces the hand and its refresh count together, after all four bytes have been read.
void CardBattleMsg::OnSyncHandCards(NetClient&, BinaryReader& br) {
    uint8_t cards[BattleData::HAND_CARD_COUNT] = {};
    uint8_t refreshCount = 0;
    BattleData* battle = Battle();
    if (battle == nullptr || !br.ReadUInt8(cards[0]) || !br.ReadUInt8(cards[1]) ||
        !br.ReadUInt8(cards[2]) || !br.ReadUInt8(refreshCount)) {
        return;
    }
    // The sound hangs on the first card alone: a hand whose first place is 0 is stored and
    // announced without it.
    if (cards[0] != 0) {
        UICommonFun::PlaySound(kHandCardsSound);
    }
    battle->UpdateHandCard(cards[0], cards[1], cards[2], refreshCount);
    Fire(EVENT_TYPE_N_OnSyncHandCards);
}

void CardBattleMsg::OnSyncBattleCardCount(NetClient&, BinaryReader& br) {
    uint8_t count = 0;
    BattleData* battle = Battle();
    if (battle == nullptr || !br.ReadUInt8(count)) {
        return;
    }
    // Stored before the tower animation and the event, so both run with the new count.
    battle->m_BattleCardCount = count;
    battle->TowerPlayAddBattleCountAni();
    UICommonFun::PlaySound(kCardCountSound);
    Fire(EVENT_TYPE_N_OnSyncBattleCardCount);
}

// Adds a card to the stage for a player and ties it to its npc. The last argument is a fixed 1, as
// the message has no field for it.
void CardBattleMsg::OnNotifyAddBattleCard(NetClient&, BinaryReader& br) {
    uint8_t cardID = 0;
    uint32_t playerID = 0;
    uint32_t npcID = 0;
    BattleData* battle = Battle();
    if (battle == nullptr || !br.ReadUInt8(cardID) || !br.ReadUInt32(playerID) ||
        !br.ReadUInt32(npcID)) {
        return;
    }
    battle->AddBattleCard(cardID, playerID, npcID, 1);
    Fire(EVENT_TYPE_N_OnNotifyAddBattleCard);
}

// Raises a stage card's star level in the store and on the npc.
void CardBattleMsg::OnNotifyBattleCardUpLevel(NetClient&, BinaryReader& br) {
    uint8_t cardID = 0;
    uint8_t starLevel = 0;
    uint32_t npcID = 0;
    BattleData* battle = Battle();
    if (battle == nullptr || !br.ReadUInt8(cardID) || !br.ReadUInt8(starLevel) ||
        !br.ReadUInt32(npcID)) {
        return;
    }
    battle->UpdateBattleCard(cardID, npcID, starLevel);
    // The store is updated even when the npc is not in the world; only the npc's own level and the
    // event depend on finding it. A listener can therefore count on the npc being there when the
    // event fires.
    if (Npc* npc = FindNpc(npcID)) {
        npc->m_StarLevel = starLevel;
        Fire(EVENT_TYPE_N_OnNotifyBattleCardUpLevel, static_cast<int32_t>(npcID));
    }
}

// Sets up the player's half of a new battle: side, match type, scene buffs, tower life and random
// seed. OnSyncBattleDestInfo brings the other half and fires the same event, so listeners are
// called once for each.
void CardBattleMsg::OnSyncBattleSelfInfo(NetClient&, BinaryReader& br) {
    uint8_t bottom = 0;
    uint8_t matchType = 0;
    uint8_t buff1 = 0;
    uint8_t buff2 = 0;
    int32_t towerMaxLife = 0;
    uint16_t seed = 0;
    BattleData* battle = Battle();
    if (battle == nullptr || !br.ReadUInt8(bottom) || !br.ReadUInt8(matchType) ||
        !br.ReadUInt8(buff1) || !br.ReadUInt8(buff2) || !br.ReadInt32(towerMaxLife) ||
        !br.ReadUInt16(seed)) {
        return;
    }
    // Has to come first, since clearing after the assignments could wipe what they stored. It also
    // stands behind the read check, so a short message leaves the previous battle's data
    // untouched.
    battle->ClearData();
    battle->m_IsBottom = bottom != 0;
    battle->m_MatchType = matchType;
    battle->m_SceneBuffID1 = buff1;
    battle->m_SceneBuffID2 = buff2;
    battle->m_SelfTowerMaxLife = towerMaxLife;
    battle->m_CooperateRandomSeed = seed;
    // Runs once the match type and the seed are stored, and before the camera and the event; keep
    // this order when adding fields that the generation uses.
    battle->GeneralCooperateBattle();
    battle->GenerateAllMatchGroups();
    InitCamera();
    Fire(EVENT_TYPE_N_OnSyncBattleBaseInfo);
}

// Stores the opponent's half and the frame the battle begins at, then looks up how long the ready
// phase lasts.
void CardBattleMsg::OnSyncBattleDestInfo(NetClient&, BinaryReader& br) {
    uint16_t dummyID = 0;
    int32_t beginFrame = 0;
    int32_t towerMaxLife = 0;
    uint32_t playerID = 0;
    BattleData* battle = Battle();
    if (battle == nullptr || !br.ReadUInt16(dummyID) || !br.ReadInt32(beginFrame) ||
        !br.ReadInt32(towerMaxLife) || !br.ReadUInt32(playerID)) {
        return;
    }
    battle->m_DummyID = dummyID;
    battle->m_BeginFrame = beginFrame;
    battle->m_DestTowerMaxLife = towerMaxLife;
    battle->m_DestPlayerID = playerID;
    // The key hangs on the first scene buff, which OnSyncBattleSelfInfo stores: 0 takes
    // cskBattleReadyTime, 1 or more takes cskSceneBuffReadyTime. The second buff plays no part.
    // Without a config manager the ready time is 0.
    const ConfigManager* config = ConfigManager::Inst;
    const CONST_CONFIG_KEY ready = battle->m_SceneBuffID1 < 1
                                       ? CONST_CONFIG_KEY::cskBattleReadyTime
                                       : CONST_CONFIG_KEY::cskSceneBuffReadyTime;
    battle->m_ReadyFrame = config != nullptr ? config->GetConfig(ready) : 0;
    Fire(EVENT_TYPE_N_OnSyncBattleBaseInfo);
}

// The wire gives the lives by position, top and then bottom, while the store keeps them by owner.
void CardBattleMsg::OnSyncTowerLife(NetClient&, BinaryReader& br) {
    uint16_t top = 0;
    uint16_t bottom = 0;
    BattleData* battle = Battle();
    if (battle == nullptr || !br.ReadUInt16(top) || !br.ReadUInt16(bottom)) {
        return;
    }
    // With 900 for the top and 700 for the bottom, a player at the bottom gets 700 as own life and
    // 900 as the opponent's; at the top it is the other way round.
    const bool atBottom = battle->IsBottomPos();
    battle->m_SelfTowerLife = atBottom ? bottom : top;
    battle->m_DestTowerLife = atBottom ? top : bottom;
    Fire(EVENT_TYPE_N_OnSyncTowerLife);
}

// Hands the coins to the npc they come from. An npc that is not in the world drops the message,
// and no event is fired here either way.
void CardBattleMsg::OnNpcAddBattleMoney(NetClient&, BinaryReader& br) {
    uint32_t towerID = 0;
    uint32_t npcID = 0;
    uint8_t count = 0;
    uint8_t equipID = 0;
    BattleData* battle = Battle();
    if (battle == nullptr || !br.ReadUInt32(towerID) || !br.ReadUInt32(npcID) ||
        !br.ReadUInt8(count) || !br.ReadUInt8(equipID)) {
        return;
    }
    if (Npc* npc = FindNpc(npcID)) {
        // In a co-operative battle every coin goes to the player's own tower.
        npc->AddBattleMoney(battle->IsCooperate() ? battle->m_SelfTowerNpcID : towerID, count,
                            equipID);
    }
}

// Replaces one player's synergy groups and their buff levels. The pairs go into a local buffer
// first, so a message that breaks off halfway leaves both lists as they were.
void CardBattleMsg::OnCardGroupChange(NetClient&, BinaryReader& br) {
    uint32_t playerID = 0;
    uint8_t count = 0;
    BattleData* battle = Battle();
    if (battle == nullptr || !br.ReadUInt32(playerID) || !br.ReadUInt8(count)) {
        return;
    }
    // The count is one byte, so the pairs fit on the stack.
    std::array<std::pair<uint8_t, uint8_t>, 255> read{};
    // Limits the view to the pairs the message announces. With a count of 0 both loops are
    // skipped, the lists end up empty and the event still fires.
    const std::span<std::pair<uint8_t, uint8_t>> entries(read.data(), count);
    for (auto& [group, level] : entries) {
        if (!br.ReadUInt8(group) || !br.ReadUInt8(level)) {
            return;
        }
    }
    // Chooses the pair of lists once, so that ids and levels cannot end up with different owners.
    const bool own = playerID == ClientPlayerID();
    std::vector<int32_t>& ids = own ? battle->m_SelfGroupIDs : battle->m_DestGroupIDs;
    std::vector<int32_t>& levels = own ? battle->m_SelfGroupBuffLvs : battle->m_DestGroupBuffLvs;
    ids.clear();
    levels.clear();
    const ConfigManager* config = ConfigManager::Inst;
    // Without the config tables no group finds a row, so both lists stay empty after the clearing.
    const ConfigExport* tables = config != nullptr ? config->m_Configs.get() : nullptr;
    for (const auto& [group, level] : entries) {
        const CardGroup* row = tables != nullptr ? tables->GetCardGroup(group) : nullptr;
        // Without a row or an icon the group shows nothing, and both lists stay aligned.
        if (row == nullptr || row->icon.empty()) {
            continue;
        }
        ids.push_back(group);
        levels.push_back(level);
    }
    Fire(EVENT_TYPE_N_CardGroupChange);
}

// The store applies the state and the round together; the event carries neither, so listeners read
// them from the store.
void CardBattleMsg::OnBroadcastBattleState(NetClient&, BinaryReader& br) {
    uint8_t state = 0;
    uint16_t round = 0;
    BattleData* battle = Battle();
    if (battle == nullptr || !br.ReadUInt8(state) || !br.ReadUInt16(round)) {
        return;
    }
    battle->UpdateBattleState(state, round);
    Fire(EVENT_TYPE_N_BroadcastBattleState);
}

// Reads the result of a finished battle, shows the result window and passes the data on to the
// analytics step. The fields go straight into the store, which is why the length is checked before
// the first one is read.
void CardBattleMsg::OnBroadcastFinishBattle(NetClient&, BinaryReader& br) {
    BattleData* battle = Battle();
    if (battle == nullptr) {
        return;
    }
    // The whole record must be there before any of it is stored: the skin count says how long.
    // A shorter one is passed over as a read past the message.
    const int64_t start = br.Position();
    // Stays 0 when not even the fixed part is there; the need is then 122 bytes and the check
    // below turns the message away.
    uint8_t skins = 0;
    if (br.Remaining() >= kFinishFixedBytes) {
        br.SetPosition(start + kFinishSkinCountAt);
        br.ReadUInt8(skins);
        // Back to the start, because the count was only peeked at and the fields are read from the
        // beginning.
        br.SetPosition(start);
    }
    // Each skin id takes two bytes: 5 skins need 122 + 10 = 132 bytes.
    const int64_t need = kFinishFixedBytes + 2 * int64_t{skins};
    if (br.Remaining() < need) {
        br.Skip(static_cast<std::size_t>(need));
        return;
    }
    BattleData& b = *battle;
    uint8_t finishType = 0;
    uint32_t unused = 0;
    int32_t winSkins = 0;
    int32_t skinCount = 0;
    // The && chain reads strictly from left to right, so its order is the wire order. The unused
    // fields are read all the same, to keep those behind them in place.
    const bool read =
        Get8(br, b.m_WinMaxDamageCardID) && Get8(br, b.m_LoseMaxDamageCardID) &&
        Get8(br, b.m_WinSuccessiveCount) && Get8(br, b.m_LoseSuccessiveCount) &&
        Get8(br, b.m_WinRefreshCount) && Get8(br, b.m_LoseRefreshCount) &&
        br.ReadUInt8(finishType) && Get8(br, b.m_PetAddCup) && Get16(br, b.m_FinishRoundCount) &&
        Get16(br, b.m_WinTotalMoney) && Get16(br, b.m_LoseTotalMoney) &&
        Get16(br, b.m_WinUpStarCount) && Get16(br, b.m_WinUseCardCount) &&
        Get16(br, b.m_WinKillCount) && Get16(br, b.m_WinKillBossCount) &&
        Get16(br, b.m_LoseUpStarCount) && Get16(br, b.m_LoseUseCardCount) &&
        Get16(br, b.m_LoseKillCount) && Get16(br, b.m_LoseKillBossCount) &&
        Get16(br, b.m_DummyID) && br.ReadUInt32(b.m_WinPlayerID) && br.ReadInt32(b.m_WinCup) &&
        br.ReadUInt32(b.m_WinTotalDamage) && br.ReadUInt32(b.m_WinTotalBehitDamage) &&
        br.ReadUInt32(b.m_WinTotalTherapy) && br.ReadUInt32(b.m_WinMaxDamage) &&
        br.ReadUInt32(unused) && br.ReadUInt32(b.m_LosePlayerID) && br.ReadInt32(b.m_LoseCup) &&
        br.ReadUInt32(b.m_LoseTotalDamage) && br.ReadUInt32(b.m_LoseTotalBehitDamage) &&
        br.ReadUInt32(b.m_LoseTotalTherapy) && br.ReadUInt32(b.m_LoseMaxDamage) &&
        br.ReadUInt32(unused) && br.ReadInt32(b.m_WinAddCup) && br.ReadInt32(b.m_LoseAddCup) &&
        GetCards(br, b.m_WinBattleCards) && GetCards(br, b.m_LoseBattleCards) &&
        GetCards(br, b.m_WinBattleCardLevels) && GetCards(br, b.m_LoseBattleCardLevels) &&
        Get8(br, winSkins) && Get8(br, skinCount);
    if (!read) {
        return;
    }
    // Stored and cleared only once the fixed part has been read, so the skin lists of the last
    // battle do not mix with the new ones.
    b.m_FinishType = finishType;
    b.m_WinUseSkinIDs.clear();
    b.m_LoseUseSkinIDs.clear();
    // The ids come as one run with the winner's first: with 3 winner skins of 5, ids 0 to 2 go to
    // the winner and 3 and 4 to the loser. If the winner's count is above the total, all go to the
    // winner. The reads need no check, as the length test covered them.
    for (int32_t k = 0; k < skinCount; ++k) {
        int32_t skin = 0;
        Get16(br, skin);
        (k < winSkins ? b.m_WinUseSkinIDs : b.m_LoseUseSkinIDs).push_back(skin);
    }
    b.ShowResultWnd();
    b.ProcessDataAnalytics();
}

// Machines are kept by position, top and bottom, and not by owner as the tower lives are.
void CardBattleMsg::OnSyncBattleMachineInfo(NetClient&, BinaryReader& br) {
    int32_t topID = 0;
    int32_t bottomID = 0;
    int32_t topLevel = 0;
    int32_t bottomLevel = 0;
    BattleData* battle = Battle();
    if (battle == nullptr || !Get8(br, topID) || !Get8(br, bottomID) || !Get8(br, topLevel) ||
        !Get8(br, bottomLevel)) {
        return;
    }
    battle->m_TopMachineID = topID;
    battle->m_BottomMachineID = bottomID;
    battle->m_TopMachineLevel = topLevel;
    battle->m_BottomMachineLevel = bottomLevel;
    Fire(EVENT_TYPE_N_OnSyncBattleMachineInfo);
}

void CardBattleMsg::OnBroadcastRemoveBattleNpc(NetClient&, BinaryReader& br) {
    uint32_t playerID = 0;
    uint8_t cardID = 0;
    BattleData* battle = Battle();
    if (battle == nullptr || !br.ReadUInt32(playerID) || !br.ReadUInt8(cardID)) {
        return;
    }
    UICommonFun::PlaySound(kRemoveCardSound);
    battle->RemoveBattleCard(playerID, cardID);
    Fire(EVENT_TYPE_N_OnNotifyRemoveBattleCard);
}

// The store has room for one npc's values, so each answer overwrites the last.
void CardBattleMsg::OnRespondNpcAttribute(NetClient&, BinaryReader& br) {
    uint32_t npcID = 0;
    int32_t attack = 0;
    int32_t life = 0;
    int32_t shield = 0;
    uint16_t sellMoney = 0;
    BattleData* battle = Battle();
    if (battle == nullptr || !br.ReadUInt32(npcID) || !br.ReadInt32(attack) ||
        !br.ReadInt32(life) || !br.ReadInt32(shield) || !br.ReadUInt16(sellMoney)) {
        return;
    }
    battle->m_Attack = attack;
    battle->m_Life = life;
    battle->m_Shield = shield;
    battle->m_SellMoney = sellMoney;
    // The event tells whose values these are. An id above the int32 range arrives as a negative
    // number and has to be cast back to uint32_t.
    Fire(EVENT_TYPE_N_OnRespondNpcAttribute, static_cast<int32_t>(npcID));
}

// Equipment is kept by owner; id and quality are both written by the same test, so they stay a
// pair.
void CardBattleMsg::OnBroadcastEquipChange(NetClient&, BinaryReader& br) {
    uint32_t playerID = 0;
    uint8_t equipID = 0;
    uint8_t quality = 0;
    BattleData* battle = Battle();
    if (battle == nullptr || !br.ReadUInt32(playerID) || !br.ReadUInt8(equipID) ||
        !br.ReadUInt8(quality)) {
        return;
    }
    const bool own = playerID == ClientPlayerID();
    (own ? battle->m_SelfEquipID : battle->m_DestEquipID) = equipID;
    (own ? battle->m_SelfEquipQuality : battle->m_DestEquipQuality) = quality;
    Fire(EVENT_TYPE_N_OnEquipChange);
}

void CardBattleMsg::OnBroadcastBridgeMask(NetClient&, BinaryReader& br) {
    uint32_t mask = 0;
    if (!br.ReadUInt32(mask)) {
        return;
    }
    // Bit and figure share one number: a mask of 6 has bits 1 and 2 set and shows figures 1 and 2.
    // A clear bit hides nothing, it is merely passed over.
    for (int32_t index = kFirstFigure; index <= kLastFigure; ++index) {
        if ((mask & (1u << index)) != 0) {
            EExten::ShowPersonPos(index);
        }
    }
}

void CardBattleMsg::OnBroadcastDelayAddStarLevel(NetClient&, BinaryReader& br) {
    uint8_t upStar = 0;
    uint16_t index = 0;
    uint32_t casterID = 0;
    uint32_t npcID = 0;
    if (!br.ReadUInt8(upStar) || !br.ReadUInt16(index) || !br.ReadUInt32(casterID) ||
        !br.ReadUInt32(npcID)) {
        return;
    }
    // Plays the effect only; the npc's star level is not set here but in
    // OnNotifyBattleCardUpLevel.
    if (Npc* npc = FindNpc(npcID)) {
        npc->PlayUpStarEffect(casterID, upStar, index);
    }
}

// The store decodes the whole snapshot itself and is told the stream's full length. Camera and
// event follow only when it reports success.
void CardBattleMsg::OnSyncBattleAllBattleState(NetClient&, BinaryReader& br) {
    BattleData* battle = Battle();
    if (battle == nullptr ||
        !battle->OnSyncAllData(br, static_cast<int32_t>(br.Stream().Length()))) {
        return;
    }
    InitCamera();
    Fire(EVENT_TYPE_N_OnSyncBattleAllBattleState);
}

}  // namespace game

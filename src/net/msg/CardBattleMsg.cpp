/*
 * Turns the server's card, pet, machine and skin messages into changes of the CardData store and
 * events for the rest of the game. Register binds each message id to its handler; a handler reads
 * its fields in wire order, updates the store and only then fires, so listeners find the new
 * values there. Fixed fields are read into locals first, so a message that ends within them
 * changes nothing and fires nothing. Pets and machines share two helpers that take the store's
 * members as pointers.
 */
#include "net/msg/CardBattleMsg.h"

#include <cstdint>

#include "core/EventManager.h"
#include "core/WindowSink.h"
#include "data/DataManager.h"
#include "net/BinaryReader.h"
#include "net/NetClientMsg.h"

namespace game {

namespace {

// The card store, or null while there is no data manager.
CardData* Cards() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Card : nullptr;
}

// Listeners get 0 for an argument the caller leaves out.
void Fire(int32_t evt, int32_t arg1 = 0, int32_t arg2 = 0) {
    EventManager::Inst().FireEvent(evt, arg1, arg2);
}

// The kinds of a single card's update.
enum : uint8_t {
    kNewCard = 1,
    kLevelUp = 2,
    kSkinChange = 3,
};

// A pet's or machine's id, count and seen flag into the store, then the event.
void ReadOwned(BinaryReader& br, void (CardData::*update)(int32_t, int32_t, int32_t), int32_t evt) {
    uint8_t id = 0;
    uint8_t count = 0;
    uint8_t seen = 0;
    CardData* cards = Cards();
    // The order of the reads is the wire order, and the chain stops at the first one that fails.
    // The null test comes first, so no byte is consumed without a store.
    if (cards == nullptr || !br.ReadUInt8(id) || !br.ReadUInt8(count) || !br.ReadUInt8(seen)) {
        return;
    }
    (cards->*update)(id, count, seen);
    Fire(evt);
}

// The pet or machine in use: taken whether owned or not, its notice marked seen when owned,
// then the event.
void ReadUseID(BinaryReader& br, int32_t CardData::*inUse, void (CardData::*notice)(int32_t),
               int32_t evt) {
    uint8_t id = 0;
    CardData* cards = Cards();
    if (cards == nullptr || !br.ReadUInt8(id)) {
        return;
    }
    cards->*inUse = id;
    (cards->*notice)(id);
    Fire(evt);
}

}  // namespace

void CardBattleMsg::Register(NetClientMsg& msg) {
    msg.RegisterRecvDataCallBack(s2c_sync_all_card_data, &OnSyncAllCardData);
    msg.RegisterRecvDataCallBack(s2c_sync_card_info, &OnSyncCardInfo);
    msg.RegisterRecvDataCallBack(s2c_sync_battle_card_info, &OnSyncBattleCardInfo);
    msg.RegisterRecvDataCallBack(s2c_sync_pet_info, &OnSyncPetInfo);
    msg.RegisterRecvDataCallBack(s2c_sync_pet_use_id, &OnSyncPetUseID);
    msg.RegisterRecvDataCallBack(s2c_sync_machine_info, &OnSyncMachineInfo);
    msg.RegisterRecvDataCallBack(s2c_sync_machine_use_id, &OnSyncMachineUseID);
    msg.RegisterRecvDataCallBack(s2c_sync_card_skin_info, &OnSyncCardSkinInfo);
}

void CardBattleMsg::OnSyncAllCardData(NetClient&, BinaryReader& br) {
    uint16_t n = 0;
    CardData* cards = Cards();
    if (cards == nullptr || !br.ReadUInt16(n)) {
        return;
    }
    // Only the count is read here; the store gets the same reader, placed just behind it, for the
    // entries.
    cards->UpdateAllCardData(br, n);
    Fire(EVENT_TYPE_N_OnChangeBattleCard);
}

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
    // The store is updated before the reason is looked at, so an unknown reason still changes the
    // card and merely fires no event.
    cards->UpdateCardInfo(cardID, level, skin, count);
    switch (reason) {
        // The event carries the count plus one: a stored count of 0 is announced as 1, and
        // 2147483647 becomes -2147483648.
        case kNewCard:
            // Wraps rather than overflows for the largest count.
            Fire(EVENT_TYPE_N_OnAddCard, cardID,
                 static_cast<int32_t>(static_cast<uint32_t>(count) + 1u));
            break;
        case kLevelUp:
            // The panel is requested before the event, so the event's listeners run after the Show
            // call.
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

void CardBattleMsg::OnSyncBattleCardInfo(NetClient&, BinaryReader& br) {
    uint8_t deck = 0;
    uint8_t slot = 0;
    uint8_t cardID = 0;
    CardData* cards = Cards();
    if (cards == nullptr || !br.ReadUInt8(deck) || !br.ReadUInt8(slot) || !br.ReadUInt8(cardID)) {
        return;
    }
    cards->UpdateBattleGroupCard(deck, slot, cardID);
    // The same event as after a full sync, but with the card's id as first argument, where the
    // full sync passes 0.
    Fire(EVENT_TYPE_N_OnChangeBattleCard, cardID);
}

void CardBattleMsg::OnSyncPetInfo(NetClient&, BinaryReader& br) {
    ReadOwned(br, &CardData::UpdatePetInfo, EVENT_TYPE_N_OnSyncPetInfo);
}

void CardBattleMsg::OnSyncPetUseID(NetClient&, BinaryReader& br) {
    // The member pointers select the pet's field and notice; the machine handler differs only in
    // these and the event.
    ReadUseID(br, &CardData::m_UsePetID, &CardData::OnPetFinishNotice, EVENT_TYPE_N_OnSyncPetUseID);
}

void CardBattleMsg::OnSyncMachineInfo(NetClient&, BinaryReader& br) {
    ReadOwned(br, &CardData::UpdateMachineInfo, EVENT_TYPE_N_OnSyncMachineInfo);
}

void CardBattleMsg::OnSyncMachineUseID(NetClient&, BinaryReader& br) {
    ReadUseID(br, &CardData::m_UseMachineID, &CardData::OnMachineFinishNotice,
              EVENT_TYPE_N_OnSyncMachineUseID);
}

void CardBattleMsg::OnSyncCardSkinInfo(NetClient&, BinaryReader& br) {
    // A skin id takes two bytes where pet and machine ids take one, so ReadOwned can't read this
    // message.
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

}  // namespace game

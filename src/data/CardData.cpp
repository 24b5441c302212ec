/*
 * Holds the player's own cards, decks, pets, machines and skins, and answers the questions asked
 * about them. A card sync is walked section by section into the stores, after which either the
 * city display or the battle groups are refreshed. Most getters join an owned record with its
 * configuration row and fall back to a neutral value when either is absent. Request methods check
 * their input locally before sending, and some of them also change the store at once. Deck and
 * slot numbers count from 1 at the interface and from 0 in the arrays, with card id 0 marking an
 * empty slot.
 */
#include "data/CardData.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <limits>
#include <string>
#include <utility>

#include "config/AttributeConfig.h"
#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/UICommonRequests.h"
#include "core/EventManager.h"
#include "core/LogicDef.h"
#include "core/ZvLog.h"
#include "data/DataManager.h"
#include "data/SectionedBody.h"
#include "framework/PreloadAssets.h"
#include "net/BinaryReader.h"
#include "net/NetClient.h"
#include "world/World.h"

namespace game {

namespace {

using CurrencyType = LogicDef::CURRENCY_TYPE;

// The section types of the card sync.
enum : uint8_t {
    // These values are compared with the type byte of each section, so they are part of the
    // message format and cannot be renumbered here alone.
    kCardsShort = 1,
    kDecks = 2,
    kPetsShort = 3,
    kMachines = 4,
    kPets = 5,
    kCards = 6,
    kSkins = 7,
};

// Null means either that the tables are not available or that the card has no row, so callers need
// to test only one pointer.
const CardSetting* CardRow(int32_t cardID) {
    const ConfigExport* tables = ConfigManager::Tables();
    return tables != nullptr ? tables->GetCardSetting(cardID) : nullptr;
}

// Parked in the offline request cache while the session is down.
void Send(SCLIENT_SERVER_PROTOCOL id, std::initializer_list<int32_t> params) {
    if (NetClient* client = NetClient::Ins()) {
        client->DoRequest(id, params, true);
    }
}

void ShowError(int32_t error, bool show = true) {
    if (show) {
        UICommonFun::ShowError(error);
    }
}

int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// A pet, machine or skin of a section: id, count and seen flag.
struct Owned {
    int32_t id = 0;
    int32_t count = 0;
    int32_t seen = 0;
};

// Reads count entries with readOne into out; false when one does not fit.
template <class T, class ReadOne>
bool ReadEntries(BinaryReader& r, uint32_t count, std::vector<T>& out, ReadOne readOne) {
    // On failure out keeps the entries read so far. The callers therefore read into a local vector
    // and touch the stores only after a true result, which keeps a section that was cut short from
    // being half applied.
    out.clear();
    for (uint32_t i = 0; i < count; ++i) {
        T entry{};
        if (!readOne(r, entry)) {
            return false;
        }
        out.push_back(entry);
    }
    return true;
}

// "in use" (uint8), count (uint8), then the entries; withSeen adds the seen byte to each.
bool ReadOwnedSection(BinaryReader& r, bool withSeen, uint8_t& inUse, std::vector<Owned>& out) {
    uint8_t count = 0;
    if (!r.ReadUInt8(inUse) || !r.ReadUInt8(count)) {
        return false;
    }
    return ReadEntries(r, count, out, [withSeen](BinaryReader& br, Owned& e) {
        uint8_t id = 0;
        uint8_t n = 0;
        uint8_t seen = 0;
        // The reads run from left to right and stop at the first failure, so their order is the
        // byte order of the entry. Without withSeen no third byte is consumed and seen stays 0.
        if (!br.ReadUInt8(id) || !br.ReadUInt8(n) || (withSeen && !br.ReadUInt8(seen))) {
            return false;
        }
        e = {id, n, seen};
        return true;
    });
}

// The owned cards in the short form (copies uint16, no skin) or the full form.
bool ReadCardSection(BinaryReader& r, bool full, std::map<int32_t, CardData::CardInfo>& out) {
    uint8_t count = 0;
    if (!r.ReadUInt8(count)) {
        return false;
    }
    std::vector<CardData::CardInfo> cards;
    const bool read = ReadEntries(r, count, cards, [full](BinaryReader& br, CardData::CardInfo& c) {
        uint8_t id = 0;
        uint16_t level = 0;
        uint16_t skin = 0;
        uint16_t shortCopies = 0;
        int32_t copies = 0;
        // Both forms begin with id and level. The full form goes on with skin and a 32-bit copy
        // count, the short one with a 16-bit count only, so a card from a short section gets skin
        // 0.
        const bool ok =
            full ? br.ReadUInt8(id) && br.ReadUInt16(level) && br.ReadUInt16(skin) &&
                       br.ReadInt32(copies)
                 : br.ReadUInt8(id) && br.ReadUInt16(level) && br.ReadUInt16(shortCopies);
        c = {id, level, skin, full ? copies : shortCopies};
        return ok;
    });
    if (!read) {
        return false;
    }
    // The old cards go only once the whole section has been read. The new list replaces them
    // entirely, so a card absent from the section is no longer owned, and of two entries with the
    // same id the later one wins. Pointers handed out by GetCardInfo do not survive this.
    out.clear();
    for (const CardData::CardInfo& card : cards) {
        out[card.m_CardID] = card;
    }
    return true;
}

// The bytes of a fixed text field before its first zero byte.
bool ReadName(BinaryReader& r, std::string& name) {
    std::array<uint8_t, CardData::BATTLE_CARD_NAME_SIZE> field{};
    // The whole field is consumed however short the name is, which leaves the reader at the start
    // of the next deck. A name that fills the field has no zero byte and is taken in full.
    if (!r.ReadBytes(field)) {
        return false;
    }
    const auto end = std::find(field.begin(), field.end(), uint8_t{0});
    name.assign(field.begin(), end);
    return true;
}

// Sort keys: the larger first. 64 bits, so that no card id overflows them.
int64_t QualityKey(int32_t cardID) {
    const CardSetting* row = cardID > 0 ? CardRow(cardID) : nullptr;
    if (row == nullptr) {
        return 0;
    }
    // Quality weighs most, then the lower occupation, then the higher card id. Quality 3,
    // occupation 2 and card 45 give 30000 - 2000 + 45 + 8000 = 36045, while occupation 1 would
    // give 37045 and come earlier.
    return int64_t{row->quality} * 10000 - int64_t{row->occupation} * 1000 + row->cardid + 8000;
}

int64_t OccupationKey(int32_t cardID) {
    const CardSetting* row = CardRow(cardID);
    if (row == nullptr) {
        return 0;
    }
    // Here the lower occupation leads and quality decides within it. The same card with quality 3,
    // occupation 2 and id 45 gives -20000 + 3000 + 45 + 80000 = 63045.
    return -int64_t{row->occupation} * 10000 + int64_t{row->quality} * 1000 + row->cardid + 80000;
}

// The sign of key(b) - key(a), worked out without the subtraction.
int32_t CompareKeys(int64_t a, int64_t b) {
    // With keys 36045 for a and 37045 for b the result is 1, which puts b first. Equal keys give
    // 0, as std::sort needs for a consistent order.
    return b < a ? -1 : (a < b ? 1 : 0);
}

// The record of the id, or null.
template <class Map>
auto FindRecord(Map& records, int32_t id) -> decltype(&records.begin()->second) {
    // A const map yields a pointer to a const record, so the same helper serves the getters and
    // the methods that change a record. The pointer is good until that record is erased or its map
    // cleared.
    auto it = records.find(id);
    return it != records.end() ? &it->second : nullptr;
}

// An owned pet or machine is marked seen and its notice fires; others change nothing.
template <class Record>
void MarkSeen(std::map<int32_t, Record>& records, int32_t id, int32_t evt) {
    if (Record* record = FindRecord(records, id)) {
        // The mark is set before the event fires, so a listener that asks for the notice state
        // already sees the new one.
        record->m_NoticeFinish = true;
        EventManager::Inst().FireEvent(evt, id);
    }
}

int32_t SeasonIndex() {
    const World* world = World::Current();
    return world != nullptr ? world->m_SeasonIndex : 0;
}

}  // namespace

void CardData::ClearData() {
    m_CardList.clear();
    m_AllCardSortList.clear();
    m_PetInfos.clear();
    m_MachineInfos.clear();
    m_CardSkinInfos.clear();
    // The notice list is emptied together with the skins it was built from. Whatever the change
    // flag says, an empty list is then the right answer for an empty skin store.
    m_CardSkinNoticeIDs.clear();
    m_CurUseCardRes.clear();
    // The decks are a fixed array, so they are blanked in place: no name, and 0 in every slot.
    for (BattleCardList& deck : m_BattleCardGroups) {
        deck.m_Name.clear();
        deck.m_CardIDs.fill(0);
    }
}

void CardData::UpdateAllCardData(BinaryReader& reader, int32_t n) {
    SectionedBody::Walk(reader, n, "card data", [this](uint8_t type, BinaryReader& payload) {
        return ReadSection(type, payload);
    });
    // The follow-up comes after the walk because OnCardDataChange reads the deck the walk has just
    // stored. On the city map the models of that deck are refreshed; on another map, or without a
    // world, the battle groups are generated again instead.
    const World* world = World::Current();
    if (world != nullptr && world->m_ClientMapID == LogicDef::CITY_MAP_ID) {
        OnCardDataChange();
    } else if (DataManager::Inst != nullptr) {
        DataManager::Inst->m_Battle.GenerateAllMatchGroups();
        DataManager::Inst->m_Battle.GeneralCooperateBattle();
    }
}

bool CardData::ReadSection(uint8_t type, BinaryReader& payload) {
    switch (type) {
        case kCardsShort:
        case kCards:
            return ReadCardSection(payload, type == kCards, m_CardList);
        case kDecks: {
            uint8_t inUse = 0;
            uint8_t count = 0;
            if (!payload.ReadUInt8(inUse) || !payload.ReadUInt8(count)) {
                return false;
            }
            // The decks are read aside first, so a section that ends too early leaves both the
            // stored decks and the number of the deck in use as they were.
            std::vector<BattleCardList> decks;
            const bool read =
                ReadEntries(payload, count, decks, [](BinaryReader& br, BattleCardList& deck) {
                    for (int32_t& card : deck.m_CardIDs) {
                        uint8_t id = 0;
                        if (!br.ReadUInt8(id)) {
                            return false;
                        }
                        card = id;
                    }
                    return ReadName(br, deck.m_Name);
                });
            if (!read) {
                return false;
            }
            // The store keeps ten decks; any further deck of the section is passed over.
            m_UseBattleCardGroup = inUse;
            // With 12 decks in the section the first ten are stored. With 3, only the first three
            // are overwritten and the others keep their contents. The deck number in use is stored
            // unchecked, and GetUseBattleCardList deals with one out of range.
            const std::size_t kept = std::min(decks.size(), m_BattleCardGroups.size());
            std::move(decks.begin(), decks.begin() + static_cast<std::ptrdiff_t>(kept),
                      m_BattleCardGroups.begin());
            return true;
        }
        case kPetsShort:
        case kPets:
        case kMachines: {
            uint8_t inUse = 0;
            std::vector<Owned> entries;
            // Unlike cards, these entries are merged into the store, so a record the section does
            // not name stays. The short pet form has no seen byte, and its pets are therefore
            // stored as not yet seen.
            if (!ReadOwnedSection(payload, type != kPetsShort, inUse, entries)) {
                return false;
            }
            if (type == kMachines) {
                m_UseMachineID = inUse;
                for (const Owned& e : entries) {
                    UpdateMachineInfo(e.id, e.count, e.seen);
                }
            } else {
                m_UsePetID = inUse;
                for (const Owned& e : entries) {
                    UpdatePetInfo(e.id, e.count, e.seen);
                }
            }
            return true;
        }
        case kSkins: {
            uint16_t count = 0;
            if (!payload.ReadUInt16(count)) {
                return false;
            }
            std::vector<Owned> skins;
            // Skin ids and the number of skins take 16 bits, where pets and machines use 8, so
            // this section cannot go through ReadOwnedSection.
            const bool read = ReadEntries(payload, count, skins, [](BinaryReader& br, Owned& e) {
                uint16_t id = 0;
                uint8_t n = 0;
                uint8_t seen = 0;
                if (!br.ReadUInt16(id) || !br.ReadUInt8(n) || !br.ReadUInt8(seen)) {
                    return false;
                }
                e = {id, n, seen};
                return true;
            });
            if (!read) {
                return false;
            }
            for (const Owned& e : skins) {
                UpdateCardSkinInfo(e.id, e.count, e.seen);
            }
            // Set here as well because a section with no skins never reaches UpdateCardSkinInfo.
            _cardSkinNoticeChange = true;
            return true;
        }
        default:
            // A section of an unknown type counts as read, not as malformed, and changes nothing.
            return true;
    }
}

void CardData::UpdateCardInfo(int32_t cardID, int32_t level, int32_t useSkinID, int32_t haveCount) {
    m_CardList[cardID] = {cardID, level, useSkinID, haveCount};
}

void CardData::UpdateBattleGroupCard(int32_t groupIndex, int32_t cardIndex, int32_t cardID) {
    // Both numbers count from 1, so group 2 and slot 1 address element [1][0]. A number out of
    // range is ignored without a message.
    if (!IsValidGroup(groupIndex) || cardIndex < 1 || cardIndex > BATTLE_CARD_COUNT) {
        return;
    }
    m_BattleCardGroups[groupIndex - 1].m_CardIDs[cardIndex - 1] = cardID;
}

void CardData::UpdatePetInfo(int32_t petID, int32_t count, int32_t noticeFinish) {
    m_PetInfos[petID] = {petID, count, noticeFinish > 0};
}

void CardData::UpdateMachineInfo(int32_t machineID, int32_t count, int32_t noticeFinish) {
    m_MachineInfos[machineID] = {machineID, count, noticeFinish > 0};
}

void CardData::UpdateCardSkinInfo(int32_t skinID, int32_t count, int32_t noticeFinish) {
    m_CardSkinInfos[skinID] = {skinID, count, noticeFinish > 0};
    // The list behind IsShowCardSkinNotice is only marked as outdated here and rebuilt at the next
    // question, so many updates in a row cost a single rebuild.
    _cardSkinNoticeChange = true;
}

void CardData::OnPetFinishNotice(int32_t petID) {
    MarkSeen(m_PetInfos, petID, EVENT_TYPE_N_OnPetFinishNotice);
}

void CardData::OnMachineFinishNotice(int32_t machineID) {
    MarkSeen(m_MachineInfos, machineID, EVENT_TYPE_N_OnMachineFinishNotice);
}

const CardData::CardInfo* CardData::GetCardInfo(int32_t cardID) const {
    return FindRecord(m_CardList, cardID);
}

const CardData::PetInfo* CardData::GetPetInfo(int32_t petID) const {
    return FindRecord(m_PetInfos, petID);
}

const CardData::MachineInfo* CardData::GetMachineInfo(int32_t machineID) const {
    return FindRecord(m_MachineInfos, machineID);
}

const CardData::CardSkinInfo* CardData::GetCardSkinInfo(int32_t skinID) const {
    return FindRecord(m_CardSkinInfos, skinID);
}

bool CardData::IsValidGroup(int32_t groupIndex) const {
    return groupIndex >= 1 && groupIndex <= BATTLE_CARD_GROUP_COUNT;
}

const CardData::BattleCardList& CardData::GetUseBattleCardList() {
    // An unusable deck number is repaired, not reported: deck 1 is selected and the server is
    // told, so both sides agree. This makes a plain read able to send a request, and it is why the
    // callers that use this method cannot be const.
    if (!IsValidGroup(m_UseBattleCardGroup)) {
        m_UseBattleCardGroup = 1;
        Send(c2s_change_battle_group_request, {1});
    }
    return m_BattleCardGroups[m_UseBattleCardGroup - 1];
}

std::string CardData::GetBattleCardGroupName(int32_t groupIndex) const {
    return IsValidGroup(groupIndex) ? m_BattleCardGroups[groupIndex - 1].m_Name : std::string();
}

bool CardData::CheckBattleCardFull() {
    const auto& cards = GetUseBattleCardList().m_CardIDs;
    // A slot holding 0 is empty, so the deck is full when no 0 is found.
    return std::find(cards.begin(), cards.end(), 0) == cards.end();
}

int32_t CardData::GetBattleCardIndex(int32_t cardID) const {
    // This lookup is const and does not repair the deck number. An invalid deck gives 0, the same
    // answer as for a card that is not in the deck.
    if (!IsValidGroup(m_UseBattleCardGroup)) {
        return 0;
    }
    const auto& cards = m_BattleCardGroups[m_UseBattleCardGroup - 1].m_CardIDs;
    const auto it = std::find(cards.begin(), cards.end(), cardID);
    // In a deck that starts 12, 7, 0 card 7 is at position 2. The added 1 keeps 0 free to mean not
    // found.
    return it == cards.end() ? 0 : static_cast<int32_t>(it - cards.begin()) + 1;
}

int32_t CardData::GetNotUseBattleCardIndex() const {
    // Empty slots hold 0, so searching for card 0 finds the first free one. The result is 0 when
    // the deck is full.
    return GetBattleCardIndex(0);
}

bool CardData::IsShowPetNotice() const {
    // One unseen pet is enough, and a player without pets gets no notice.
    return std::any_of(m_PetInfos.begin(), m_PetInfos.end(),
                       [](const auto& pet) { return !pet.second.m_NoticeFinish; });
}

bool CardData::IsShowMachineNotice() const {
    return std::any_of(m_MachineInfos.begin(), m_MachineInfos.end(),
                       [](const auto& machine) { return !machine.second.m_NoticeFinish; });
}

bool CardData::IsShowCardSkinNotice(int32_t cardID) {
    // The list maps unseen skins to their cards and is rebuilt only after a skin update, so
    // repeated questions cost one search. A skin without a table row cannot be tied to a card and
    // is left out. A card with two unseen skins appears twice, which does not affect the search.
    if (_cardSkinNoticeChange) {
        m_CardSkinNoticeIDs.clear();
        const ConfigExport* tables = ConfigManager::Tables();
        for (const auto& [skinID, skin] : m_CardSkinInfos) {
            const CardSkinSetting* row =
                tables != nullptr ? tables->GetCardSkinSetting(skinID) : nullptr;
            if (!skin.m_NoticeFinish && row != nullptr) {
                m_CardSkinNoticeIDs.push_back(row->cardid);
            }
        }
        _cardSkinNoticeChange = false;
    }
    return std::find(m_CardSkinNoticeIDs.begin(), m_CardSkinNoticeIDs.end(), cardID) !=
           m_CardSkinNoticeIDs.end();
}

bool CardData::CanUpLvCard(int32_t cardID, bool checkMoney, bool showMsg) const {
    const CardSetting* row = CardRow(cardID);
    const CardInfo* card = GetCardInfo(cardID);
    // The checks run in a fixed order and stop at the first failure, so at most one error is
    // shown. With showMsg false the result is the same but silent.
    if (row == nullptr || card == nullptr) {
        ShowError(kErrNoCard, showMsg);
        return false;
    }
    if (card->m_Level >= row->maxlevel) {
        ShowError(kErrMaxLevel, showMsg);
        return false;
    }
    // The costs stand in the row of the level to be reached: a card at level 4 is measured against
    // the row for level 5. A missing row is reported in the same way as the maximum level.
    const CardUpLevel* up = ConfigManager::Inst->GetCardUpLevel(row->quality, card->m_Level + 1);
    if (up == nullptr) {
        ShowError(kErrMaxLevel, showMsg);
        return false;
    }
    if (card->m_HaveCount < up->requireselfcount) {
        ShowError(kErrNoCopies, showMsg);
        return false;
    }
    // Without checkMoney the answer covers level and copies only; both money and stones are passed
    // over.
    if (!checkMoney) {
        return true;
    }
    const PlayerData* player =
        DataManager::Inst != nullptr ? &DataManager::Inst->m_Player : nullptr;
    if (player == nullptr || player->m_Money < up->requiremoney) {
        ShowError(kErrNoMoney, showMsg);
        return false;
    }
    const auto stone = static_cast<int32_t>(CurrencyType::ctUpCardStone);
    if (player->GetCurrency(stone) < up->requirestone) {
        if (showMsg) {
            UICommonFun::ShowCurrencyError(stone);
        }
        return false;
    }
    return true;
}

void CardData::RequestUpCardLevel(int32_t cardID) {
    // Nothing is deducted or raised locally; the method only sends the request.
    if (CanUpLvCard(cardID, true, true)) {
        Send(c2s_up_card_level_request, {cardID});
    }
}

void CardData::RequestChangeBattleCard(int32_t cardID, int32_t cardIndex) {
    // Card id 0 skips the table check here and the duplicate check below. The duplicate check
    // would otherwise find an empty slot of the deck, which also holds 0, and refuse the request.
    if (cardID > 0 && CardRow(cardID) == nullptr) {
        ShowError(kErrNoCard);
        return;
    }
    if (!IsValidGroup(m_UseBattleCardGroup) || cardIndex < 1 || cardIndex > BATTLE_CARD_COUNT) {
        ShowError(kErrBadSlot);
        return;
    }
    // A card may stand in a deck only once, so moving it to another slot of the same deck is
    // refused too. The deck number was validated just above, so a 0 from the lookup really means
    // that the card is absent.
    if (cardID > 0 && GetBattleCardIndex(cardID) > 0) {
        ShowError(kErrCardInDeck);
        return;
    }
    Send(c2s_change_battle_card_request, {m_UseBattleCardGroup, cardIndex, cardID});
}

void CardData::RequestChangeUseCardGroup(int32_t groupIndex) {
    if (!IsValidGroup(groupIndex)) {
        ShowError(kErrBadDeck);
        return;
    }
    // The deck is switched locally without waiting for an answer, and before the event, so
    // listeners already read the new deck.
    m_UseBattleCardGroup = groupIndex;
    Send(c2s_change_battle_group_request, {groupIndex});
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnChangeBattleCard);
}

void CardData::SetBattleCardGroupName(int32_t groupIndex, const std::string& name) {
    if (!IsValidGroup(groupIndex)) {
        ShowError(kErrBadSlot);
        return;
    }
    // Never parked: a rename made offline is dropped and the old name stays.
    NetClient* client = NetClient::Ins();
    // The name is stored and the event fired only when DoRequest reports success, so the shown
    // name does not run ahead of a request that was refused.
    if (client == nullptr ||
        !client->DoRequest(c2s_change_battle_card_name_request, {groupIndex}, name, false)) {
        return;
    }
    m_BattleCardGroups[groupIndex - 1].m_Name = name;
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnChangeCardGroupName, groupIndex);
}

void CardData::ChangeUseCardSkin(int32_t cardID, int32_t skinID) {
    // A skin id of 0 or less needs no owned skin and no table row and goes straight on to the card
    // check.
    if (skinID > 0) {
        CardSkinInfo* skin = FindRecord(m_CardSkinInfos, skinID);
        if (skin == nullptr) {
            return;
        }
        skin->m_NoticeFinish = true;
        const ConfigExport* tables = ConfigManager::Tables();
        if (tables == nullptr || tables->GetCardSkinSetting(skinID) == nullptr) {
            return;
        }
    }
    const CardInfo* card = GetCardInfo(cardID);
    // A record at level 0 counts as not owned, just like a missing one.
    if (card == nullptr || card->m_Level <= 0) {
        ShowError(kErrCardNotOwned);
        return;
    }
    Send(c2s_change_use_card_skin_request, {cardID, skinID});
}

void CardData::OnCardDataChange() {
    m_CurUseCardRes.clear();
    // Reading the deck in use may repair its number and send a request. Empty slots and cards
    // without a model are skipped, so the list can be shorter than the deck and its positions do
    // not match the slots.
    for (int32_t cardID : GetUseBattleCardList().m_CardIDs) {
        if (cardID <= 0) {
            continue;
        }
        if (const NpcRepresent* model = UICommonFun::GetCardRepresent(cardID, 0)) {
            m_CurUseCardRes.push_back(model->path);
        }
    }
    // The list is handed over even when it is empty, so a display that exists also learns that no
    // card is selected.
    if (PreloadAssets* display = PreloadAssets::Instance()) {
        display->SelectedCards(m_CurUseCardRes);
    }
}

int32_t CardData::GetCardSkillLevel(int32_t cardID, int32_t skillIndex, int32_t cardLevel) const {
    const CardSkillSetting* skill = ConfigManager::Inst != nullptr
                                        ? ConfigManager::Inst->GetCardSkill(cardID, skillIndex)
                                        : nullptr;
    // A skill without a row counts as level 1.
    return skill != nullptr ? CardSkillLevel(*skill, cardLevel) : 1;
}

std::string CardData::GetCardSkillDesc(int32_t cardID, int32_t skillIndex, int32_t cardLevel,
                                       int32_t skillLevel) const {
    const CardSkillSetting* skill = ConfigManager::Inst != nullptr
                                        ? ConfigManager::Inst->GetCardSkill(cardID, skillIndex)
                                        : nullptr;
    if (skill == nullptr) {
        return "";
    }
    // A positive skill level from the caller wins. Otherwise it is derived from the card level,
    // and a card level of 0 or less, as for a card not yet owned, shows the text of skill level 1.
    if (skillLevel <= 0) {
        skillLevel = cardLevel <= 0 ? 1 : CardSkillLevel(*skill, cardLevel);
    }
    // A special description has its own text for a skill level, chosen by key. Other skills share
    // one text into which up to four values for that level are filled. ConfigManager::Inst needs
    // no new test, because a skill was found through it.
    if (skill->usespdesc > 0 && !skill->specialdesc.empty()) {
        return ConfigManager::Inst->GetStr(LAN_TYPE::CardSkillTB,
                                           CardSkillDescKey(*skill, skillLevel));
    }
    return UICommonFun::FormatStr2(LAN_TYPE::CardSkillTB, std::to_string(skill->desc),
                                   CardSkillLevelParam(skill->levelparam1, skillLevel),
                                   CardSkillLevelParam(skill->levelparam2, skillLevel),
                                   CardSkillLevelParam(skill->levelparam3, skillLevel),
                                   CardSkillLevelParam(skill->levelparam4, skillLevel));
}

std::string CardData::GetAttackInterval(int32_t cardID) const {
    const CardSetting* row = CardRow(cardID);
    const AttributeConfig* attributes =
        ConfigManager::Inst != nullptr ? ConfigManager::Inst->m_Attribute.get() : nullptr;
    const std::vector<Attribute>* list =
        row != nullptr && attributes != nullptr
            ? attributes->GetAttr(ATTR_LIST_TYPE::altCard, row->baseattributeid)
            : nullptr;
    if (list == nullptr) {
        return "";
    }
    const auto speed = std::find_if(list->begin(), list->end(), [](const Attribute& a) {
        return a.m_Key == ATTRIBUTE_TYPE::atAttackSpeed;
    });
    // A speed of 0 would divide by zero and a negative one has no sensible interval, so both give
    // an empty text, as does a card without the attribute.
    if (speed == list->end() || speed->m_Value1 <= 0) {
        return "";
    }
    // Written by to_chars, which knows no locale: the point is always a point.
    char text[32];
    // The interval is 100 divided by the speed, with two decimals: 80 gives "1.25" and 150 gives
    // "0.67". As to_chars writes no closing zero, the string is built from the end pointer it
    // returns.
    const auto result = std::to_chars(text, text + sizeof text, 100.0 / speed->m_Value1,
                                      std::chars_format::fixed, 2);
    return std::string(text, result.ptr);
}

int32_t CardData::GetMaxCardLv(int32_t quality) const {
    int32_t max = 0;
    for (const auto& [cardID, card] : m_CardList) {
        // Quality 0 means all cards and needs no table row. For another quality, a card without a
        // row is left out. With no matching card the result is 0.
        const CardSetting* row = quality != 0 ? CardRow(cardID) : nullptr;
        if (quality == 0 || (row != nullptr && row->quality == quality)) {
            max = std::max(max, card.m_Level);
        }
    }
    return max;
}

int32_t CardData::GetQualityCardCount(int32_t quality) const {
    return static_cast<int32_t>(
        std::count_if(m_CardList.begin(), m_CardList.end(), [quality](const auto& entry) {
            // Records below level 1 are not counted. Quality 0 has no special meaning here, unlike
            // in GetMaxCardLv.
            const CardSetting* row = entry.second.m_Level >= 1 ? CardRow(entry.first) : nullptr;
            return row != nullptr && row->quality == quality;
        }));
}

int32_t CardData::GetBattleGroupCardQualityCount(int32_t quality) {
    const auto& cards = GetUseBattleCardList().m_CardIDs;
    return static_cast<int32_t>(std::count_if(cards.begin(), cards.end(), [quality](int32_t id) {
        // Empty slots are skipped before the lookup, so they count towards no quality.
        const CardSetting* row = id != 0 ? CardRow(id) : nullptr;
        return row != nullptr && row->quality == quality;
    }));
}

int32_t CardData::GetTotalCardLife() const {
    if (ConfigManager::Inst == nullptr) {
        return 0;
    }
    // Each term is bounded by CardLifeAtLevel; the sum of many is kept in 64 bits.
    int64_t total = 0;
    for (const auto& [cardID, card] : m_CardList) {
        const CardSetting* row = CardRow(cardID);
        // The row of the card's present level is used, not that of the next one as in CanUpLvCard.
        // Cards lacking either row add nothing to the sum.
        const CardUpLevel* level =
            row != nullptr ? ConfigManager::Inst->GetCardUpLevel(row->quality, card.m_Level)
                           : nullptr;
        if (level != nullptr) {
            total += CardLifeAtLevel(*row, *level);
        }
    }
    return ClampToInt32(total);
}

int32_t CardData::GetTowerLife() const {
    if (ConfigManager::Inst == nullptr) {
        return 0;
    }
    const int64_t base = ConfigManager::Inst->GetConfig(CONST_CONFIG_KEY::cskTowerBaseLife);
    const int64_t rate = ConfigManager::Inst->GetConfig(CONST_CONFIG_KEY::cskBattleTowerAttrRate);
    // The rate is in parts of 10000. A base of 2000, a rate of 500 and a total card life of 30000
    // give 2000 + 1500 = 3500. Multiplying first keeps the fraction that an early division would
    // drop, and the 64-bit rate makes the product 64 bits wide.
    return ClampToInt32(base + rate * GetTotalCardLife() / 10000);
}

void CardData::SortCardList(int32_t sortType) {
    // The list of available cards is collected only while it is empty, and a later call with
    // another sort type just reorders it. A season change therefore does not alter a list already
    // filled; ClearData empties it, and the next call collects it anew.
    if (!m_AllCardSortList.empty()) {
        if (sortType == m_SortType) {
            return;
        }
    } else if (const ConfigExport* tables = ConfigManager::Tables()) {
        for (const auto& [cardID, row] : tables->m_CardSettings) {
            if (IsPlayerCard(row) && IsUnlockCardBySeasonIndex(row.cardid)) {
                m_AllCardSortList.push_back(row.cardid);
            }
        }
    }
    m_SortType = sortType;
    // Sort type 0 orders by quality, any other value by occupation. Both comparers return a
    // negative number when a belongs before b, which the test below turns into the order std::sort
    // expects.
    auto* compare = sortType == 0 ? &_fnSortCardListQuality : &_fnSortCardListOcc;
    std::sort(m_AllCardSortList.begin(), m_AllCardSortList.end(),
              [compare](int32_t a, int32_t b) { return compare(a, b) < 0; });
}

int32_t CardData::_fnSortCardListQuality(int32_t a, int32_t b) {
    return CompareKeys(QualityKey(a), QualityKey(b));
}

int32_t CardData::_fnSortCardListOcc(int32_t a, int32_t b) {
    return CompareKeys(OccupationKey(a), OccupationKey(b));
}

bool CardData::IsUnlockCardBySeasonIndex(int32_t cardID) const {
    const ConfigExport* tables = ConfigManager::Tables();
    // Without tables there is no season rule to apply, so every card counts as unlocked. Without a
    // world the season index is 0.
    return tables == nullptr ||
           IsCardAvailableInSeason(tables->m_SeasonUnlockCards, cardID, SeasonIndex());
}

void CardData::TryReplaceListCardBySeasonUnlockCheck(std::vector<int32_t>& cardIDs) const {
    const ConfigExport* tables = ConfigManager::Tables();
    if (tables == nullptr) {
        return;
    }
    for (int32_t& card : cardIDs) {
        if (IsUnlockCardBySeasonIndex(card)) {
            continue;
        }
        ZvLog::Warning(std::to_string(card) + " need replace...");
        for (int32_t replacement : tables->m_SeasonUnlockCards.Find(card)->replacecard) {
            // An empty cell of the row reads as 0, which names no card.
            if (replacement != 0 &&
                std::find(cardIDs.begin(), cardIDs.end(), replacement) == cardIDs.end()) {
                // Logged before the assignment, since card is a reference and would show the new
                // id afterwards.
                ZvLog::Warning(std::to_string(card) + " replace =>" + std::to_string(replacement));
                card = replacement;
                break;
            }
        }
    }
}

int32_t CardData::GetMachineLevel(int32_t machineID) const {
    const MachineInfo* machine = GetMachineInfo(machineID);
    // Level 0 is reserved for a machine that is not owned; an owned one has at least level 1, even
    // without configured thresholds.
    if (machine == nullptr) {
        return 0;
    }
    const ConfigExport* tables = ConfigManager::Tables();
    const ConfigSetting* setting =
        tables != nullptr ? tables->GetConfigSetting(
                                static_cast<int32_t>(CONST_CONFIG_KEY::cksEggMachineLevelCount))
                          : nullptr;
    if (setting == nullptr || setting->values.empty()) {
        return 1;
    }
    const auto reached =
        std::find_if(setting->values.begin(), setting->values.end(),
                     [machine](int32_t threshold) { return machine->m_Count < threshold; });
    return std::max<int32_t>(static_cast<int32_t>(reached - setting->values.begin()), 1);
}

int32_t CardData::GetCardSkinID(int32_t cardID, int32_t npcTemplateID) const {
    const ConfigExport* tables = ConfigManager::Tables();
    const CardSkinSetting* skin =
        tables != nullptr ? FindCardSkinByNpc(tables->m_CardSkinSettings, cardID, npcTemplateID)
                          : nullptr;
    // The result is 0 when the tables are absent or no skin of the card matches the template.
    return skin != nullptr ? skin->skinid : 0;
}

}  // namespace game

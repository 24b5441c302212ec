/*
 * Keeps the player's counts of claimed rewards, bought packages, passes, boxes, timed offers and
 * game-circle activity, answers what can be claimed or bought, and sends the requests. The counts
 * arrive through UpdateAllRebateData, which hands each section to ReadSection, and through single
 * updates. The Can and Is queries combine them with the config tables, the player and the server
 * time. The Request and Do methods repeat those checks before sending. Apart from a chosen card, a
 * request does not change the stored counts; new ones come with a later update. Red-dot queries
 * reuse the same checks without messages.
 */
#include "data/RebateData.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/UICommonStores.h"
#include "core/ClampedMath.h"
#include "core/EventManager.h"
#include "core/LogicDef.h"
#include "core/WindowSink.h"
#include "core/ZvLog.h"
#include "core/ZvTime.h"
#include "data/DataManager.h"
#include "data/SectionedBody.h"
#include "net/BinaryReader.h"
#include "net/NetClient.h"
#include "services/SDK.h"
#include "world/World.h"

namespace game {

// The reward groups whose claimable rewards light the season challenge dot in
// IsSeasonChallengeRedShow.
const std::vector<int32_t> RebateData::_season_challenge_group_id_list = {544, 545, 546, 547,
                                                                          548, 549, 550};
// The groups IsAccumulativeTopupNotice looks through; one claimable reward in one of them is
// enough for the notice.
const std::vector<int32_t> RebateData::_accmTabGroupID = {114, 115, 116};
bool RebateData::_show_challenge_redeem_tab = false;

namespace {

using Key = CONST_CONFIG_KEY;

// Seconds in a day, 64 bits wide so that a configured number of days times kDay cannot overflow.
constexpr int64_t kDay = 86400;
// Extra exp of the guild pass: an advert donation once, and per gold donation.
constexpr int32_t kTongAdDonateExp = 40;
constexpr int32_t kTongGoldDonateExp = 20;
// Added on top of the configured daily limit by GetTongPassportDayMaxExp.
constexpr int32_t kTongPassportDayExtraExp = 100;
// The pass group of the rotating event.
constexpr int32_t kLoopPassportGroup = 2;
// The advert log: type, and what happened.
constexpr int32_t kAdType = 0;
// The three action codes go to the server as they are: requested when the video is asked for,
// failed on a nonzero result code, finished just before the reward is requested.
constexpr int32_t kAdRequested = 1;
constexpr int32_t kAdFailed = 2;
constexpr int32_t kAdFinished = 3;

// The section types of the reward sync.
enum : uint8_t {
    // These values are compared with the type byte of the sync, so they belong to the wire format
    // and cannot be renumbered on this side alone.
    kSelectCards = 1,
    kRedeemCounts = 2,
    kActiveCodes = 3,
    kBaseData = 4,
    kPassports = 5,
    kAchieveCounts = 6,
    kRankPresents = 7,
    kDayLimits = 8,
    kCooperateRoles = 9,
    kRedeemDrops = 10,
    kTriggers = 11,
    kSpecialTriggers = 12,
    kGameCircle = 13,
    kRandomBoxes = 14,
};
// Section 4 before its claim list: the battle state, lost cups, privilege, monthly card, three
// cards, two benefit counts and 22 reserved bytes.
constexpr std::size_t kBaseReservedBytes = 22;

// The row helpers return null both when the tables are not loaded and when the lookup gives null,
// so callers need only one check.
const RebateSetting* RebateRow(int32_t id) {
    const ConfigExport* t = ConfigManager::Tables();
    return t != nullptr ? t->GetRebateSetting(id) : nullptr;
}

const RedeemSetting* RedeemRow(int32_t id) {
    const ConfigExport* t = ConfigManager::Tables();
    return t != nullptr ? t->GetRedeemSetting(id) : nullptr;
}

const PresentSetting* PresentRow(int32_t id) {
    const ConfigExport* t = ConfigManager::Tables();
    return t != nullptr ? t->GetPresentSetting(id) : nullptr;
}

// A setting reads as 0 while there is no config manager, so limits taken from it become 0 rather
// than failing.
int32_t Config(Key key) {
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetConfig(key) : 0;
}

// Null means that no group could be looked up. The callers decide what that stands for: a
// collected group in one query, nothing to collect in another.
const std::vector<int32_t>* RebateGroup(int32_t group) {
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetRebateGroup(group) : nullptr;
}

const std::vector<int32_t>* RedeemGroup(int32_t group) {
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetRedeemGroup(group) : nullptr;
}

// Time in Unix seconds. Before a world exists the local clock stands in, so time checks still give
// an answer at that stage.
int32_t ServerTime() {
    const World* world = World::Current();
    return world != nullptr ? world->GetServerTime() : ZvTime::GetNowUnixTime();
}

const Player* ClientPlayer() {
    const World* world = World::Current();
    return world != nullptr ? world->GetClientPlayer() : nullptr;
}

// Parked in the offline request cache while the session is down.
void Send(SCLIENT_SERVER_PROTOCOL id, std::initializer_list<int32_t> params) {
    // Without a client the request is dropped silently, and the result of DoRequest is not passed
    // on; DoRandomBoxOp calls the client itself because it needs that result.
    if (NetClient* client = NetClient::Ins()) {
        client->DoRequest(id, params, true);
    }
}

// Sends one advert log entry. The parameters go by position: type, privilege flag, finished flag,
// action, reward id.
void LogAdAction(bool isVip, bool isFinish, int32_t action, int32_t rebateID) {
    Send(c2s_request_log_ad_action, {kAdType, isVip ? 1 : 0, isFinish ? 1 : 0, action, rebateID});
}

// Lets one check serve both buttons, which explain a refusal, and red dots, which must stay
// silent. The extra arguments are passed on with the message, such as the purchase limit in
// CanRedeemNested.
template <class... Args>
void ShowError(bool show, int32_t error, const Args&... args) {
    if (show) {
        UICommonFun::ShowError(error, args...);
    }
}

// Whether count entries of entryBytes each fit in what is left of the section.
bool Fits(const BinaryReader& r, uint32_t count, int64_t entryBytes) {
    // The product is taken in 64 bits, so a large count cannot wrap to a small size and pass.
    // Decoders call this before their loops, which is why the reads inside those loops are not
    // checked one by one.
    return int64_t{count} * entryBytes <= r.Remaining();
}

// ReadPairs picks among these overloads by field type. A pair list with another field width needs
// its own overload here.
bool ReadValue(BinaryReader& r, uint8_t& v) {
    return r.ReadUInt8(v);
}
bool ReadValue(BinaryReader& r, uint16_t& v) {
    return r.ReadUInt16(v);
}
bool ReadValue(BinaryReader& r, int32_t& v) {
    return r.ReadInt32(v);
}

// A count of CountT, then the (key, value) entries in the widths given; false when they do not
// fit the section, and then out is left as it was.
template <class CountT, class KeyT, class ValueT, class Map>
bool ReadPairs(BinaryReader& r, Map& out) {
    // The entry size follows from the two wire types: a uint16_t key with a uint8_t value takes 3
    // bytes, so a count of 5 needs 15 bytes left in the section.
    CountT count = 0;
    if (!ReadValue(r, count) ||
        !Fits(r, count, static_cast<int64_t>(sizeof(KeyT) + sizeof(ValueT)))) {
        return false;
    }
    // Entries go into a fresh map that replaces the old one as a whole. Keys absent from the
    // section therefore disappear, a count of 0 empties the map, and of two entries with the same
    // key the later one wins.
    Map read;
    for (uint32_t i = 0; i < count; ++i) {
        KeyT key{};
        ValueT value{};
        ReadValue(r, key);
        ReadValue(r, value);
        read[static_cast<typename Map::key_type>(key)] = static_cast<int32_t>(value);
    }
    out = std::move(read);
    return !r.Failed();
}

// Reads 13 bytes, two 16-bit day counts and nine byte counters, into locals first, so a short
// payload leaves out unchanged.
bool ReadGameCircle(BinaryReader& r, RebateData::GameCircleData& out) {
    uint16_t signGetDays = 0;
    uint16_t signDays = 0;
    std::array<uint8_t, 9> counts{};
    if (!r.ReadUInt16(signGetDays) || !r.ReadUInt16(signDays) || !r.ReadBytes(counts)) {
        return false;
    }
    // The values are assigned by position, so the field order of GameCircleData must match the
    // wire order; swapping two fields there would silently swap their counters.
    out = {signGetDays, signDays,  counts[0], counts[1], counts[2], counts[3],
           counts[4],   counts[5], counts[6], counts[7], counts[8]};
    return true;
}

}  // namespace

// --- records ---------------------------------------------------------------------------------

namespace {

// Reads one of 64 claim bits spread over two words. Index 5 is bit 5 of low, index 40 is bit 8 of
// high (40 % 32). An index outside 0 to 63 counts as not claimed, which also keeps the shift in
// range.
bool MaskBit(uint32_t low, uint32_t high, int32_t index) {
    if (index < 0 || index >= 64) {
        return false;
    }
    const uint32_t mask = index < 32 ? low : high;
    return (mask >> (index % 32) & 1u) != 0;
}

}  // namespace

// True once the free reward of the step with this index has been claimed.
bool RebateData::PassportInfo::IsNormalPresent(int32_t index) const {
    return MaskBit(normalPresentMask, normalPresentMask2, index);
}

// The same test for the reward that needs the bought pass; it looks only at the claim bit, so
// callers check isBuy themselves.
bool RebateData::PassportInfo::IsSpecialPresent(int32_t index) const {
    return MaskBit(specialPresentMask, specialPresentMask2, index);
}

// --- lifecycle -------------------------------------------------------------------------------

RebateData::RebateData() = default;

// Drops the synced state so that a following sync starts from empty counts. Pointers and
// references handed out by the getters into these containers must not be kept across this call.
void RebateData::ClearData() {
    m_SelectCardIDs.clear();
    m_RedeemCounts.clear();
    m_ActiveCodeCounts.clear();
    m_RebateCounts.clear();
    m_AchieveCounts.clear();
    m_RankPresents.clear();
    m_DayLimitCounts.clear();
    m_TriggerEndTimes.clear();
    m_RedeemDropInfos.clear();
    m_CooperateRoles.clear();
    m_PassportInfos.clear();
    m_InviteRoleInfos.clear();
    m_SpecialTriggerEndTimes.clear();
    m_SpecialRandomCardIDs.fill(0);
    m_HaveFreeADPrivilege = false;
    m_MonthlyCardEndTime = 0;
    m_DailyBenefitCount = 0;
    m_DailyBenefitCount2 = 0;
    m_BattleFinishState = 0;
    m_LoseCup = 0;
    // The box list must always hold one entry per slot, in slot order, because lookups use slot -
    // 1 as the position. A full list is reset in place; any other size is rebuilt with slots
    // numbered from 1.
    if (m_RandomBoxList.size() == RANDOM_BOX_MAX_SLOT_COUNT) {
        for (RandomBoxData& box : m_RandomBoxList) {
            box.Reset();
        }
    } else {
        m_RandomBoxList.clear();
        for (int32_t index = 1; index <= RANDOM_BOX_MAX_SLOT_COUNT; ++index) {
            m_RandomBoxList.emplace_back(index);
        }
    }
}

void RebateData::OnSecondPoint() {
    // The indexing creates the counter at 0 on the first tick. Between syncs the online time is
    // counted here, and the next achievement section replaces it with the server's number.
    ++m_AchieveCounts[satOnlineSecond];
}

// --- decoders --------------------------------------------------------------------------------

void RebateData::UpdateAllRebateData(BinaryReader& reader, int32_t n) {
    // The callback gets the section's type and a reader for its payload; its return value reports
    // whether the payload could be decoded.
    SectionedBody::Walk(reader, n, "rebate data", [this](uint8_t type, BinaryReader& payload) {
        return ReadSection(type, payload);
    });
}

// Decodes one section by its type. Most cases check the size first and then replace the old data,
// so a section that is too short returns false with the stored values intact.
bool RebateData::ReadSection(uint8_t type, BinaryReader& r) {
    switch (type) {
        case kSelectCards:
            return ReadPairs<uint16_t, uint16_t, uint8_t>(r, m_SelectCardIDs);
        case kRedeemCounts:
            return ReadPairs<uint16_t, uint16_t, uint8_t>(r, m_RedeemCounts);
        case kActiveCodes:
            return ReadPairs<uint16_t, uint16_t, uint8_t>(r, m_ActiveCodeCounts);
        // The fields are read into locals and stored only after the claim list at the end has been
        // read too, so a truncated section cannot leave half of the base data updated.
        case kBaseData: {
            uint8_t finishState = 0;
            uint8_t loseCup = 0;
            uint8_t privilege = 0;
            int32_t monthlyCardEnd = 0;
            std::array<uint8_t, MAX_SPECIAL_RANDOM_CARD_COUNT> cards{};
            uint8_t benefit = 0;
            uint8_t benefit2 = 0;
            std::map<int32_t, int32_t> claims;
            if (!r.ReadUInt8(finishState) || !r.ReadUInt8(loseCup) || !r.ReadUInt8(privilege) ||
                !r.ReadInt32(monthlyCardEnd) || !r.ReadBytes(cards) || !r.ReadUInt8(benefit) ||
                !r.ReadUInt8(benefit2) || !r.Skip(kBaseReservedBytes) ||
                !ReadPairs<uint16_t, uint16_t, uint8_t>(r, claims)) {
                return false;
            }
            // From here nothing can fail, and the whole group of fields changes together.
            m_BattleFinishState = finishState;
            m_LoseCup = loseCup;
            m_HaveFreeADPrivilege = privilege != 0;
            m_MonthlyCardEndTime = monthlyCardEnd;
            std::copy(cards.begin(), cards.end(), m_SpecialRandomCardIDs.begin());
            m_DailyBenefitCount = benefit;
            m_DailyBenefitCount2 = benefit2;
            m_RebateCounts = std::move(claims);
            return true;
        }
        case kPassports: {
            // Two single bytes, two int32 values and four mask words: 2 + 8 + 16 = 26. A change to
            // the reads below must change this number too.
            constexpr int64_t kEntryBytes = 26;
            uint8_t count = 0;
            if (!r.ReadUInt8(count) || !Fits(r, count, kEntryBytes)) {
                return false;
            }
            // Passes are collected apart and swapped in at the end. This replaces the whole map,
            // so references from GetPassportInfo do not outlive a pass sync.
            std::map<int32_t, PassportInfo> passes;
            for (uint8_t i = 0; i < count; ++i) {
                uint8_t group = 0;
                uint8_t bought = 0;
                PassportInfo info;
                r.ReadUInt8(group);
                r.ReadUInt8(bought);
                r.ReadInt32(info.exp);
                r.ReadInt32(info.endTime);
                // Wire order is both low words first, then both high words, so the two halves of
                // one mask are not next to each other.
                r.ReadUInt32(info.normalPresentMask);
                r.ReadUInt32(info.specialPresentMask);
                r.ReadUInt32(info.normalPresentMask2);
                r.ReadUInt32(info.specialPresentMask2);
                info.group = group;
                info.isBuy = bought != 0;
                passes[group] = info;
            }
            m_PassportInfos = std::move(passes);
            return true;
        }
        case kAchieveCounts:
            return ReadPairs<uint8_t, uint8_t, int32_t>(r, m_AchieveCounts);
        case kRankPresents:
            return ReadPairs<uint16_t, uint16_t, uint8_t>(r, m_RankPresents);
        case kDayLimits:
            return ReadPairs<uint8_t, uint8_t, uint16_t>(r, m_DayLimitCounts);
        case kCooperateRoles:
            // Shares the decoder with the single update; the second argument has no effect there.
            return UpdateCooperateRoles(r, 0);
        case kRedeemDrops: {
            // A 2-byte package id, a 1-byte type and two 4-byte values: 2 + 1 + 4 + 4 = 11.
            constexpr int64_t kEntryBytes = 11;
            uint16_t count = 0;
            if (!r.ReadUInt16(count) || !Fits(r, count, kEntryBytes)) {
                return false;
            }
            // Cleared only after the size check, so a short section keeps the old drops. The
            // section is a full list: packages it does not name lose their drop entry.
            m_RedeemDropInfos.clear();
            for (uint16_t i = 0; i < count; ++i) {
                uint16_t redeemID = 0;
                uint8_t dropType = 0;
                int32_t dropParam = 0;
                int32_t dropCount = 0;
                r.ReadUInt16(redeemID);
                r.ReadUInt8(dropType);
                r.ReadInt32(dropParam);
                r.ReadInt32(dropCount);
                UpdateRedeemDropInfo(redeemID, dropType, dropParam, dropCount);
            }
            return true;
        }
        case kTriggers:
            return ReadPairs<uint8_t, uint16_t, int32_t>(r, m_TriggerEndTimes);
        case kSpecialTriggers: {
            // A 2-byte trigger id and a 4-byte end time.
            constexpr int64_t kEntryBytes = 6;
            uint8_t count = 0;
            if (!r.ReadUInt8(count) || !Fits(r, count, kEntryBytes)) {
                return false;
            }
            // The old list goes first because UpdateSpecialTriggerEndTime only changes or adds
            // entries and would leave ended offers behind.
            m_SpecialTriggerEndTimes.clear();
            for (uint8_t i = 0; i < count; ++i) {
                uint16_t id = 0;
                int32_t endTime = 0;
                r.ReadUInt16(id);
                r.ReadInt32(endTime);
                UpdateSpecialTriggerEndTime(id, endTime);
            }
            // Rebuilt once after the last entry. The filter uses the claim and purchase counts as
            // they stand at this point of the walk.
            RefreshSpecialTriggerShowList();
            return true;
        }
        case kGameCircle:
            if (!ReadGameCircle(r, m_GameCircleData)) {
                return false;
            }
            // Fired after the data is stored, so that listeners read the new counts.
            EventManager::Inst().FireEvent(EVENT_TYPE_N_OnUpdateGameCircleData);
            return true;
        case kRandomBoxes: {
            // End time 4, box id 2, slot 1 and one reserved byte: 8.
            constexpr int64_t kEntryBytes = 8;
            uint8_t reserved = 0;
            uint8_t count = 0;
            uint32_t reserved32 = 0;
            // The count is the second byte of an 8-byte head; the other bytes are read only to
            // move past them.
            if (!r.ReadUInt8(reserved) || !r.ReadUInt8(count) || !r.ReadUInt8(reserved) ||
                !r.ReadUInt8(reserved) || !r.ReadUInt32(reserved32) ||
                !Fits(r, count, kEntryBytes)) {
                return false;
            }
            // Entries overwrite their slot and nothing else, so slots not named here keep their
            // box. An entry with a bad slot is skipped and the following ones are still read.
            for (uint8_t i = 0; i < count; ++i) {
                uint32_t endTime = 0;
                uint16_t boxID = 0;
                uint8_t slot = 0;
                r.ReadUInt32(endTime);
                r.ReadUInt16(boxID);
                r.ReadUInt8(slot);
                r.ReadUInt8(reserved);
                SetRandomBox(slot, boxID, endTime, "entry");
            }
            // One event for the whole section, without a slot argument, unlike the single update.
            EventManager::Inst().FireEvent(EVENT_TYPE_N_OnRefreshRandomBoxdata);
            return true;
        }
        default:
            // An unknown type counts as handled, so a section kind this code does not know is not
            // reported as a decoding failure.
            return true;
    }
}

// Applies a change to one box. The field order differs from the full sync: here the box id comes
// before the end time, so the two readers cannot share code.
bool RebateData::UpdateOneRandomBoxData(BinaryReader& reader) {
    uint16_t boxID = 0;
    uint32_t endTime = 0;
    uint8_t slot = 0;
    if (!reader.ReadUInt16(boxID) || !reader.ReadUInt32(endTime) || !reader.ReadUInt8(slot)) {
        return false;
    }
    // The event carries the slot and is sent only when the box was stored. A bad slot still
    // returns true, because the message itself was read in full.
    if (SetRandomBox(slot, boxID, endTime, "update")) {
        EventManager::Inst().FireEvent(EVENT_TYPE_N_OnRefreshRandomBoxdata, slot);
    }
    return true;
}

// Shared by the full sync and the single update; what only names the source in the warning.
// Returns false without touching a box when the slot is out of range.
bool RebateData::SetRandomBox(int32_t slot, int32_t boxID, uint32_t endTime, const char* what) {
    RandomBoxData* box = GetRandomBoxDataByIndex(slot);
    if (box == nullptr) {
        ZvLog::Warning("rebate data: random box slot " + std::to_string(slot) +
                       " is not one of 1 to 4; the " + what + " is skipped");
        return false;
    }
    box->wBoxID = boxID;
    box->uEndTimeForUnlock = endTime;
    return true;
}

// The single update of the same 13 bytes as section 13. On failure the old counts stay and no
// event is fired.
bool RebateData::UpdateGameCircleData(BinaryReader& reader) {
    if (!ReadGameCircle(reader, m_GameCircleData)) {
        return false;
    }
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnUpdateGameCircleData);
    return true;
}

// Replaces the whole role list, 4 bytes per role. The size is checked before the vector is
// allocated and filled, and a count of 0 empties the list.
bool RebateData::UpdateCooperateRoles(BinaryReader& reader, int32_t) {
    uint8_t count = 0;
    if (!reader.ReadUInt8(count) || !Fits(reader, count, 4)) {
        return false;
    }
    std::vector<uint32_t> roles(count);
    for (uint32_t& role : roles) {
        reader.ReadUInt32(role);
    }
    m_CooperateRoles = std::move(roles);
    return true;
}

void RebateData::UpdateRedeemDropInfo(int32_t redeemID, int32_t dropType, int32_t dropParam,
                                      int32_t dropCount) {
    // Overwrites the entry of the package, so if a section lists one package twice the later drop
    // stands.
    m_RedeemDropInfos[redeemID] = {redeemID, dropType, dropParam, dropCount};
}

void RebateData::UpdateRebateCount(int32_t rebateID, int32_t count) {
    // The count is the new total, not an amount to add. It is stored before the special cases so
    // that anything they lead to sees it.
    m_RebateCounts[rebateID] = count;
    if (rebateID == UNLOCK_SECOND_CARD_GROUP_ID) {
        // A success notice that uses the same message call as the errors.
        UICommonFun::ShowError(kErrSecondDeckUnlocked);
    } else if (rebateID == QUEST_DAY_BOX_REBATE_ID) {
        // Sets the time 600 seconds from now; the addition is clamped, so a server time near the
        // top of int32 does not overflow.
        m_DayGiftBoxTime = ClampedMath::Add(ServerTime(), 600);
    }
}

// Changes the end time of a known trigger in place, or appends it, which keeps ids unique in the
// list. The show list is not rebuilt here, since section 12 does that once after its last entry.
void RebateData::UpdateSpecialTriggerEndTime(int32_t triggerID, int32_t endTime) {
    for (auto& [id, end] : m_SpecialTriggerEndTimes) {
        if (id == triggerID) {
            end = endTime;
            return;
        }
    }
    m_SpecialTriggerEndTimes.emplace_back(triggerID, endTime);
}

// --- getters ---------------------------------------------------------------------------------

namespace {

// A missing entry reads as 0, and the lookup does not insert one, so the const getters can use it.
template <class Map, class K>
int32_t ValueOr0(const Map& map, const K& key) {
    auto it = map.find(key);
    return it == map.end() ? 0 : it->second;
}

}  // namespace

int32_t RebateData::GetRebateCount(int32_t id) const {
    return ValueOr0(m_RebateCounts, id);
}

int32_t RebateData::GetRedeemCount(int32_t redeemID) const {
    return ValueOr0(m_RedeemCounts, redeemID);
}

int32_t RebateData::GetSelectCardID(int32_t presentID) const {
    return ValueOr0(m_SelectCardIDs, presentID);
}

int32_t RebateData::GetDayLimitCount(SDAY_LIMIT_COUNT type) const {
    return ValueOr0(m_DayLimitCounts, type);
}

// Null when the package has no synced drop. The pointer leads into the map that section 10 and
// ClearData empty, so use it at once and do not store it.
const RebateData::RedeemDropInfo* RebateData::GetRedeemDropInfo(int32_t redeemID) const {
    auto it = m_RedeemDropInfos.find(redeemID);
    return it == m_RedeemDropInfos.end() ? nullptr : &it->second;
}

// Creates an empty pass when the group is not synced yet: no experience, not bought, nothing
// claimed unless the type's defaults say otherwise. Because of this insertion the method and its
// callers are not const.
RebateData::PassportInfo& RebateData::GetPassportInfo(int32_t group) {
    auto [it, added] = m_PassportInfos.try_emplace(group);
    if (added) {
        // A new entry has to be given its group here, as the map key is not part of the record.
        it->second.group = group;
    }
    return it->second;
}

// Slots count from 1: slot 3 is element 2 of the list. Slot 0, a negative slot or one past the
// maximum gives null, which is how SetRandomBox recognises a bad slot.
RebateData::RandomBoxData* RebateData::GetRandomBoxDataByIndex(int32_t index) {
    if (index < 1 || index > RANDOM_BOX_MAX_SLOT_COUNT ||
        static_cast<std::size_t>(index) > m_RandomBoxList.size()) {
        return nullptr;
    }
    return &m_RandomBoxList[static_cast<std::size_t>(index) - 1];
}

bool RebateData::HaveMonthlyCard() const {
    // The card no longer counts in the second it ends, and an end time of 0 means no card at any
    // clock value.
    return m_MonthlyCardEndTime > 0 && ServerTime() < m_MonthlyCardEndTime;
}

int32_t RebateData::GetLoopActivityIndex() const {
    const World* world = World::Current();
    // Maps the running number onto a cycle of four: 1, 2, 3 stay, 4 and 8 become 4, 5 becomes 1.
    // Without a world the number is 0 and the result 4, so checks for index 1 then fail.
    const int32_t index = (world != nullptr ? world->m_RecurActivityIndex : 0) % 4;
    return index == 0 ? 4 : index;
}

int32_t RebateData::GetDayBeginTime(int32_t time) {
    return static_cast<int32_t>(DayStart(time, ZvTime::GetTimeZone()));
}

// Start of the day on which the player was created, or 0 without a player.
int32_t RebateData::GetCreateBeginTime() const {
    const Player* player = ClientPlayer();
    return player != nullptr ? GetDayBeginTime(player->m_CreateTime) : 0;
}

// --- rewards ---------------------------------------------------------------------------------

bool RebateData::IsRebateCollected(int32_t rebateID) const {
    // An id without a row counts as not collected. The game:: prefix is needed to reach the free
    // function that applies the row's rule, because the member of the same name hides it.
    const RebateSetting* row = RebateRow(rebateID);
    return row != nullptr && game::IsRebateCollected(*row, GetRebateCount(rebateID));
}

int32_t RebateData::GetAchieveCount(int32_t rebateID) const {
    const RebateSetting* row = RebateRow(rebateID);
    return row != nullptr ? GetAchieveTypeCount(row->achievetype, row->achieveparam) : 0;
}

// Turns an achievement kind into its current value. Kinds with a source of their own are read from
// the data manager or the player; the rest come from the synced counters. Missing data gives 0, so
// a positive goal is then not met.
int32_t RebateData::GetAchieveTypeCount(int32_t type, int32_t param) const {
    const DataManager* data = DataManager::Inst;
    const Player* player = ClientPlayer();
    const int32_t cup = player != nullptr ? player->m_Cup : 0;
    switch (type) {
        case satBuyRedeemID:
            // Here param is a package id, and progress is the number of times it was bought.
            return GetRedeemCount(param);
        case satMaxCupCount:
            return data != nullptr ? data->m_Player.m_HistoryCupCount : 0;
        case satCupCount:
            return cup;
        case satFinishAD:
            // Reads as 1 without looking at a counter, so a goal of 1 is met from the start;
            // RequestRebate sends advert rewards through the video before they are claimed.
            return 1;
        case satCardQualityCount:
            return data != nullptr ? data->m_Card.GetQualityCardCount(param) : 0;
        case satMaxCardLevel:
            return data != nullptr ? data->m_Card.GetMaxCardLv(0) : 0;
        case satMaxTowerLife:
            return data != nullptr ? data->m_Card.GetTowerLife() : 0;
        case satHeadBoxCount:
            return data != nullptr ? static_cast<int32_t>(data->m_Player.m_HeadBoxs.size()) : 0;
        case satAchievementCount:
            return data != nullptr ? data->m_Player.GetCurrency(static_cast<int32_t>(
                                         LogicDef::CURRENCY_TYPE::ctAchievePoint))
                                   : 0;
        case satTongPassportExp:
        case satTongPassportExpLimitCup:
            // Guild experience counts only for a guild member. The second kind also needs param
            // cups: with param 3000, a player at 2999 gets 0 and one at 3000 gets the guild's full
            // value.
            if (player == nullptr || player->m_TongID == 0 || data == nullptr ||
                (type == satTongPassportExpLimitCup && cup < param)) {
                return 0;
            }
            return data->m_Tong.m_PassportExp;
        case satCupCountRedeem:
            // Cups count only once package param has been bought; before that progress is 0
            // however many cups there are.
            return GetRedeemCount(param) >= 1 ? cup : 0;
        case satMonthlyCard:
            return HaveMonthlyCard() ? 1 : 0;
        case satTongBattleCup:
            return data != nullptr ? data->m_Activity.m_SelfTBCup : 0;
        case satArenaWinCount:
            return data != nullptr ? data->m_Activity.m_ArenaWinCount : 0;
        case satLoginDaysRedeem:
            return ValueOr0(m_AchieveCounts, satTotalLoginDay);
        case satLoopBattleCup:
            return data != nullptr ? data->m_Activity.m_LoopBattleCup : 0;
        case satChallegeQuestExpCount:
            return data != nullptr ? data->m_Quest.m_ChallegeQuestExp : 0;
        default:
            // Kinds travel as one byte; a table's kind beyond it has no counter.
            return type >= 0 && type <= 0xFF
                       ? ValueOr0(m_AchieveCounts, static_cast<SACHIEVE_TYPE>(type))
                       : 0;
    }
}

// The order of the checks decides which message the player sees: claim limit, goal, required
// package, cost, and last the choice of a card. checkCost false leaves out only the cost.
bool RebateData::CanGetRebate(int32_t rebateID, bool checkCost, bool showErr) const {
    const RebateSetting* row = RebateRow(rebateID);
    if (row == nullptr) {
        return false;
    }
    if (game::IsRebateCollected(*row, GetRebateCount(rebateID))) {
        ShowError(showErr, kErrRebateLimit);
        return false;
    }
    // A goal of 0 or less means no goal, and the count is then not looked up.
    if (row->achievecount > 0 && GetAchieveCount(rebateID) < row->achievecount) {
        ShowError(showErr, kErrAchieveNotMet);
        return false;
    }
    const int32_t package = RebateRequiredRedeem(*row);
    // Refused without a message even when showErr is set, unlike the checks around it.
    if (package > 0 && !IsRedeem(package)) {
        return false;
    }
    if (checkCost &&
        !UICommonFun::CheckCost(row->costtype, row->costparam, row->costcount, showErr)) {
        return false;
    }
    // A missing card choice blocks only a real claim. Silent callers such as red dots stop here,
    // so a reward still shows as claimable while its card is not chosen yet.
    if (!showErr) {
        return true;
    }
    const PresentSetting* present = PresentRow(row->presentid);
    if (present != nullptr && HasPresentCardChoice(*present) &&
        GetSelectCardID(present->presentid) <= 0) {
        UICommonFun::ShowError(kErrCardNotChosen);
        return false;
    }
    return true;
}

void RebateData::RequestRebate(int32_t rebateID, int32_t param, int32_t count) {
    // Checked again with cost and messages, so a caller need not have asked CanGetRebate first.
    if (!CanGetRebate(rebateID, true, true)) {
        return;
    }
    const RebateSetting* row = RebateRow(rebateID);
    if (row != nullptr && IsAdRebate(*row)) {
        // Advert rewards are requested only after the video. The count does not travel along,
        // since OnFinishAD sends 1.
        RequestFinishAD(rebateID, param);
        return;
    }
    Send(c2s_request_rebate_present, {rebateID, param, count});
}

bool RebateData::IsRebateGroupCollected(int32_t groupID) const {
    const std::vector<int32_t>* group = RebateGroup(groupID);
    // A missing group counts as collected, and so does an empty one, as all_of is true for no
    // elements. IsRebateGroupCanCollect gives false in both cases, so neither query offers such a
    // group.
    return group == nullptr || std::all_of(group->begin(), group->end(),
                                           [this](int32_t id) { return IsRebateCollected(id); });
}

bool RebateData::IsRebateGroupCanCollect(int32_t groupID) const {
    const std::vector<int32_t>* group = RebateGroup(groupID);
    return group != nullptr && std::any_of(group->begin(), group->end(), [this](int32_t id) {
               // Cost is part of the test but messages are off, so this is fit for red dots that
               // ask often.
               return CanGetRebate(id, true, false);
           });
}

void RebateData::RequestRebateGroup(int32_t groupID) {
    if (!IsRebateGroupCanCollect(groupID)) {
        UICommonFun::ShowError(kErrNoGroupRebate);
        return;
    }
    // Sends the group id only; which rewards of the group are claimable is not listed in the
    // request.
    Send(c2s_request_rebate_group_present, {groupID});
}

// --- packages --------------------------------------------------------------------------------

bool RebateData::IsShowRedeem() const {
    return SDK::Ins().CanRedeem();
}

bool RebateData::IsRedeemFinish(int32_t redeemID) const {
    const RedeemSetting* row = RedeemRow(redeemID);
    // An unknown package counts as finished, the opposite of an unknown reward in
    // IsRebateCollected, so that it is not offered for sale.
    return row == nullptr || IsRedeemSoldOut(*row, GetRedeemCount(redeemID));
}

bool RebateData::IsRedeemGroupFinish(int32_t groupID) const {
    const std::vector<int32_t>* group = RedeemGroup(groupID);
    return group == nullptr || std::all_of(group->begin(), group->end(),
                                           [this](int32_t id) { return IsRedeemFinish(id); });
}

bool RebateData::IsRedeemOpen(int32_t redeemID) const {
    const RedeemSetting* row = RedeemRow(redeemID);
    if (row == nullptr) {
        return false;
    }
    // Without a client player the window counts from day 0 of the Unix clock.
    const Player* player = ClientPlayer();
    return game::IsRedeemOpen(*row, player != nullptr ? player->m_CreateTime : 0,
                              player != nullptr ? ZvTime::GetTimeZone() : 0, ServerTime());
}

bool RebateData::IsRedeemGroupOpen(int32_t groupID) const {
    const std::vector<int32_t>* group = RedeemGroup(groupID);
    // One open package opens the group; a missing or empty group is closed.
    return group != nullptr && std::any_of(group->begin(), group->end(),
                                           [this](int32_t id) { return IsRedeemOpen(id); });
}

bool RebateData::IsRedeemGroupSeasonShow(int32_t groupID) const {
    const ConfigManager* config = ConfigManager::Inst;
    // The setting holds two values: the group it restricts and the first season in which that
    // group is shown. With values 12 and 3, group 12 appears from season 3 on, and other groups
    // pass in any season.
    const int32_t group =
        config != nullptr ? config->GetMultConfig(Key::cskSaleRedeemSeasonShow, 0) : 0;
    const int32_t season =
        config != nullptr ? config->GetMultConfig(Key::cskSaleRedeemSeasonShow, 1) : 0;
    const World* world = World::Current();
    return groupID != group || (world != nullptr ? world->m_SeasonIndex : 0) >= season;
}

bool RebateData::IsDailyRedeemCountOpen() const {
    // Counts whole days from the start of the creation day, not from the hour of creation: with a
    // setting of 2, a player created in the afternoon passes when the second following day begins.
    // The sum is in 64 bits so that a large setting cannot overflow.
    return int64_t{ServerTime()} >=
           int64_t{GetCreateBeginTime()} + int64_t{Config(Key::cskDailyRedeemCountOpenDay)} * kDay;
}

bool RebateData::CanRedeem(int32_t redeemID, bool showErr) const {
    // Starts the chain of packages being checked; it is empty at the outermost package.
    std::vector<int32_t> path;
    return CanRedeemNested(redeemID, showErr, path);
}

// Checks the package and then the packages its present contains, and fails if one of them cannot
// be bought. path holds the packages from the outermost down to the one being checked.
bool RebateData::CanRedeemNested(int32_t redeemID, bool showErr, std::vector<int32_t>& path) const {
    const RedeemSetting* row = RedeemRow(redeemID);
    if (row == nullptr) {
        return false;
    }
    if (!IsRedeemOpen(redeemID)) {
        ShowError(showErr, kErrRedeemClosed);
        return false;
    }
    if (IsRedeemSoldOut(*row, GetRedeemCount(redeemID))) {
        ShowError(showErr, kErrRedeemLimit, row->limitcount);
        return false;
    }
    const PresentSetting* present = PresentRow(row->presentid);
    if (present == nullptr) {
        // Without a present there is nothing nested to check, and the package's own window and
        // limit have already passed.
        return true;
    }
    // A package that contains itself, directly or further in, would be checked forever.
    if (std::find(path.begin(), path.end(), redeemID) != path.end()) {
        ZvLog::Warning("rebate data: package " + std::to_string(redeemID) +
                       " contains itself; it cannot be bought");
        return false;
    }
    path.push_back(redeemID);
    // Type and parameter are parallel lists; the shorter one sets the number of drops, so neither
    // is read past its end.
    const std::size_t drops = std::min(present->droptype.size(), present->dropparam.size());
    for (std::size_t i = 0; i < drops; ++i) {
        if (present->droptype[i] == static_cast<int32_t>(LogicDef::DROP_TYPE::dtRedeem) &&
            !CanRedeemNested(present->dropparam[i], showErr, path)) {
            // Each exit after the push removes the entry again, so path names only the packages
            // around the current one. Two packages side by side may then both contain a third
            // without it being taken for a loop.
            path.pop_back();
            return false;
        }
    }
    path.pop_back();
    return true;
}

bool RebateData::RequestRedeem(int32_t redeemID) {
    // The result tells whether purchases are available on this platform, not whether a request was
    // sent: a sold-out package shows its message and still returns true.
    if (!IsShowRedeem()) {
        return false;
    }
    if (CanRedeem(redeemID, true)) {
        Send(c2s_request_redeem, {redeemID});
    }
    return true;
}

// --- choice presents -------------------------------------------------------------------------

bool RebateData::RequestSelectCard(int32_t presentID, int32_t cardID) {
    const PresentSetting* present = PresentRow(presentID);
    if (present == nullptr) {
        return false;
    }
    // The present itself must offer a choice; the card is checked only after that.
    if (!HasPresentCardChoice(*present)) {
        UICommonFun::ShowError(kErrNoCardChoice);
        return false;
    }
    const ConfigExport* tables = ConfigManager::Tables();
    const CardSetting* card = tables != nullptr ? tables->GetCardSetting(cardID) : nullptr;
    // A required quality of 0 or less accepts any quality, but the card must exist in the table in
    // every case.
    if (card == nullptr ||
        (present->selectcardquality > 0 && card->quality != present->selectcardquality)) {
        UICommonFun::ShowError(kErrBadChoiceCard);
        return false;
    }
    const DataManager* data = DataManager::Inst;
    // Unless the present allows every card, only a card the player owns may be chosen. Missing
    // data counts as not owned.
    if (present->canselectallcard == 0 &&
        (data == nullptr || data->m_Card.GetCardInfo(cardID) == nullptr)) {
        UICommonFun::ShowError(kErrChoiceCardNotOwned);
        return false;
    }
    Send(c2s_request_select_present, {presentID, cardID});
    // Stored at once without waiting for an answer, so that a following CanGetRebate already finds
    // the choice. The event comes after it for the same reason.
    m_SelectCardIDs[presentID] = cardID;
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnSyncPresentSelectCard, presentID);
    return true;
}

// --- rewarded adverts ------------------------------------------------------------------------

void RebateData::RequestFinishAD(int32_t rebateID, int32_t param) {
    // With the privilege no video is shown, and the reward is requested directly; the log entry
    // sent by OnFinishAD carries the privilege flag.
    if (m_HaveFreeADPrivilege) {
        OnFinishAD(rebateID, param);
        return;
    }
    // The video callback brings only a result code, so the reward and its parameter are kept here
    // until it arrives. They must be set before ShowVideo is called. One pair is kept, that of the
    // latest request.
    _waitVideoReabteID = rebateID;
    _waitVideoParam = param;
    std::string goodName;
    const RebateSetting* row = RebateRow(rebateID);
    if (row != nullptr && ConfigManager::Inst != nullptr) {
        goodName = ConfigManager::Inst->GetStr(LAN_TYPE::RebateTB, row->desc);
    }
    // Logged before the video starts, so a request is on record even if no result ever comes.
    LogAdAction(m_HaveFreeADPrivilege, false, kAdRequested, rebateID);
    // The result may come after this store's manager is gone: it finds the manager of the
    // moment, or none.
    SDK::Ins().ShowVideo(rebateID, goodName, [](int32_t code) {
        if (DataManager::Inst == nullptr) {
            ZvLog::Warning("rebate data: a video result came without a data manager; dropped");
            return;
        }
        DataManager::Inst->m_Rebate.OnVideoCallback(code);
    });
}

void RebateData::OnVideoCallback(int32_t code) {
    // Code 0 means the video was watched and leads to the reward. Any other code is logged as a
    // failure and picks its message by offset: code 3 shows kErrVideoBase + 3.
    if (code == 0) {
        OnFinishAD(_waitVideoReabteID, _waitVideoParam);
        return;
    }
    LogAdAction(m_HaveFreeADPrivilege, false, kAdFailed, _waitVideoReabteID);
    UICommonFun::ShowError(kErrVideoBase + code);
}

void RebateData::OnFinishAD(int32_t rebateID, int32_t param) {
    // The log goes out before the claim. Both the privilege path and the video path end here, and
    // the claim is always for a count of 1.
    LogAdAction(m_HaveFreeADPrivilege, true, kAdFinished, rebateID);
    Send(c2s_request_rebate_present, {rebateID, param, 1});
}

// --- co-op play and the guild pass -----------------------------------------------------------

int32_t RebateData::GetCoMatchState() const {
    // 0 means plays are left today, 1 that they are used up but the reward adding more is still
    // unclaimed, 2 that this is claimed too. With 2 plays configured and 1 added, 2 used plays
    // give 0 and 3 used plays give 1 or 2.
    if (GetDayLimitCount(dlcCooperateCount) <
        Config(Key::cksCooperateDayCount) + GetDayLimitCount(dlcCooperateAddCount)) {
        return 0;
    }
    return IsRebateCollected(ADD_COCOUNT_REBATE_ID) ? 2 : 1;
}

void RebateData::RequestSweepCooperate(bool showErr) {
    const DataManager* data = DataManager::Inst;
    // The day's round must be above the configured begin round; being equal to it is not enough.
    // The first condition that fails picks the message, and the request goes out only when none
    // does.
    if (GetDayLimitCount(dlcCooperateDayMaxRound) <= Config(Key::cksCooperateBeginRound)) {
        ShowError(showErr, kErrSweepRound);
    } else if (GetCoMatchState() != 0) {
        ShowError(showErr, kErrSweepNoPlays);
    } else if (data == nullptr || data->m_Player.GetCurrency(static_cast<int32_t>(
                                      LogicDef::CURRENCY_TYPE::ctSweepCard)) <= 0) {
        ShowError(showErr, kErrSweepNoCard);
    } else {
        Send(c2s_request_sweep_cooperate, {});
    }
}

int32_t RebateData::GetDayTongPassportExp() const {
    // The counts are the server's: summed in 64 bits, the day's experience stops at int32's top.
    int64_t exp = GetDayLimitCount(dlcTongPassportExpCount);
    // The advert adds its amount once however high its count is, while gold donations add up. A
    // day count of 30, one advert and 2 gold donations give 30 + 40 + 40 = 110.
    if (GetRebateCount(TONG_DONATE_AD_REBATE_ID) >= 1) {
        exp += kTongAdDonateExp;
    }
    const int32_t gold = GetRebateCount(TONG_DONATE_GOLD_REBATE_ID);
    if (gold >= 1) {
        exp += int64_t{kTongGoldDonateExp} * gold;
    }
    return ClampedMath::ToInt32(exp);
}

int32_t RebateData::GetTongPassportDayMaxExp() const {
    return Config(Key::cksTongPassportDayLimitExp) + kTongPassportDayExtraExp;
}

// True when a reached step still has something to claim. With 150 experience a step at 100 is
// examined and one at 200 is not.
bool RebateData::IsPassportShowNotice(int32_t type) {
    const ConfigManager* config = ConfigManager::Inst;
    const std::vector<int32_t>* steps =
        config != nullptr ? config->GetPassportGroup(type) : nullptr;
    if (steps == nullptr || ConfigManager::Tables() == nullptr) {
        return false;
    }
    const PassportInfo& pass = GetPassportInfo(type);
    return std::any_of(steps->begin(), steps->end(), [&](int32_t id) {
        const PassportSetting* step = ConfigManager::Tables()->GetPassportSetting(id);
        return step != nullptr && step->requireexp <= pass.exp &&
               (!pass.IsNormalPresent(step->index) ||
                (pass.isBuy && !pass.IsSpecialPresent(step->index)));
    });
}

// --- timed special offers --------------------------------------------------------------------

const int32_t* RebateData::FindSpecialTriggerEndTime(int32_t triggerID) const {
    // Returns a pointer so that an unknown trigger can be told from an end time of 0. It leads
    // into the vector and becomes invalid when a trigger is appended.
    for (const auto& [id, end] : m_SpecialTriggerEndTimes) {
        if (id == triggerID) {
            return &end;
        }
    }
    return nullptr;
}

bool RebateData::IsSpecialTriggerLive(int32_t triggerID, int32_t endTime, int32_t now) const {
    const ConfigExport* tables = ConfigManager::Tables();
    const SpecialTriggerSetting* row =
        tables != nullptr ? tables->GetSpecialTriggerSetting(triggerID) : nullptr;
    // An offer ends in the very second of its end time, and one without a table row is not shown.
    if (now >= endTime || row == nullptr) {
        return false;
    }
    // triggertypeid is a reward id or a package id depending on the row, so it has to be checked
    // against the matching count. An offer already claimed or sold out is over even before its
    // time.
    return IsRebateTrigger(*row) ? !IsRebateCollected(row->triggertypeid)
                                 : !IsRedeemFinish(row->triggertypeid);
}

// Rebuilds the list of running offers from the current time and counts. The list is a snapshot: an
// offer that ends later stays in it until the next call.
void RebateData::RefreshSpecialTriggerShowList() {
    m_ShowSpecialTrigger.clear();
    const int32_t now = ServerTime();
    for (const auto& [id, end] : m_SpecialTriggerEndTimes) {
        if (IsSpecialTriggerLive(id, end, now)) {
            m_ShowSpecialTrigger.push_back(id);
        }
    }
    // Latest end time first; offers ending together keep the order in which they were synced.
    std::stable_sort(m_ShowSpecialTrigger.begin(), m_ShowSpecialTrigger.end(),
                     [this](int32_t a, int32_t b) { return sortSpecialTriggerShowList(a, b) < 0; });
}

bool RebateData::IsShowSpecialTrigger() const {
    // Tests the synced triggers afresh instead of asking whether the show list is empty, so the
    // answer changes as offers run out without a refresh.
    const int32_t now = ServerTime();
    return std::any_of(
        m_SpecialTriggerEndTimes.begin(), m_SpecialTriggerEndTimes.end(),
        [&](const auto& entry) { return IsSpecialTriggerLive(entry.first, entry.second, now); });
}

int32_t RebateData::GetSpecialTriggerEndTime() const {
    if (m_SpecialTriggerEndTimes.empty()) {
        return 0;
    }
    const int32_t now = ServerTime();
    int32_t value = m_SpecialTriggerEndTimes.front().second;
    for (std::size_t i = 1; i < m_SpecialTriggerEndTimes.size(); ++i) {
        const int32_t end = m_SpecialTriggerEndTimes[i].second;
        if (end < value && end > now) {
            value = end;
        }
    }
    return value;
}

// Returns -1 when a comes first. With end times 500 and 300 the 500 goes first, and a trigger not
// in the list counts as 0.
int32_t RebateData::sortSpecialTriggerShowList(int32_t a, int32_t b) const {
    const int32_t* endA = FindSpecialTriggerEndTime(a);
    const int32_t* endB = FindSpecialTriggerEndTime(b);
    const int32_t ea = endA != nullptr ? *endA : 0;
    const int32_t eb = endB != nullptr ? *endB : 0;
    // Compared, not subtracted: end times far apart would overflow the difference.
    return ea > eb ? -1 : (ea < eb ? 1 : 0);
}

void RebateData::CheckAutoShowSpecialTrigger() {
    if (m_AutoShowSpecialTriggerID <= 0) {
        return;
    }
    WindowSink::Show(UI_WND::WT_TimedPopUpPanel, m_AutoShowSpecialTriggerID);
    // Reset after the window is opened, so one stored id opens it once; 0 or less means nothing is
    // waiting.
    m_AutoShowSpecialTriggerID = 0;
}

// --- red dots --------------------------------------------------------------------------------

bool RebateData::IsAccumulativeTopupNotice() const {
    return IsSeasonChallengeRebateGroupRedShow(_accmTabGroupID) || m_ShowAccumulativeTopupRed;
}

bool RebateData::IsHideSevendaysGold() const {
    return IsRebateGroupCollected(SEVENDAYS_TOP_FREE_GROUPID) &&
           IsRebateGroupCollected(SEVENDAYS_TOP_REDEEM_GROUPID);
}

bool RebateData::IsSevendaysGoldNotice() const {
    return IsRebateGroupCanCollect(SEVENDAYS_TOP_FREE_GROUPID) ||
           IsRebateGroupCanCollect(SEVENDAYS_TOP_REDEEM_GROUPID) || m_ShowSevendaysGoldRed;
}

bool RebateData::IsShowLoopMainBtnRed() {
    // The button can only be red in the first of the four rotating activities. The remaining tests
    // go from claimable rewards to the battle reminder.
    if (GetLoopActivityIndex() != 1) {
        return false;
    }
    if (IsRebateGroupCanCollect(LOOP_BATTLE_GROUP_ID) || IsPassportShowNotice(kLoopPassportGroup)) {
        return true;
    }
    const DataManager* data = DataManager::Inst;
    // The reminder needs its flag set and battles left today; at the daily count it goes out
    // although the flag is still set.
    return m_IsShowLoopActivityRed && data != nullptr &&
           data->m_Activity.m_DayLoopBattleCount < Config(Key::cksLoopActivityBattleDayCount);
}

bool RebateData::IsSeasonChallengeRebateGroupRedShow(const std::vector<int32_t>& groupIDs) const {
    return std::any_of(groupIDs.begin(), groupIDs.end(),
                       [this](int32_t group) { return IsRebateGroupCanCollect(group); });
}

bool RebateData::IsSeasonChallengeRebateGroupRedShow(int32_t groupID) const {
    return IsRebateGroupCanCollect(groupID);
}

bool RebateData::IsSeasonChallengeRedShow() const {
    // A closed system shows no dot whatever is claimable. The false keeps the check from telling
    // the player why.
    if (!UICommonFun::IsSysOpen(LogicDef::SYS_TYPE::SeasonChallege, false)) {
        return false;
    }
    return IsSeasonChallengeRedeemRedShow() ||
           IsSeasonChallengeRebateGroupRedShow(_season_challenge_group_id_list) ||
           IsSeasonChallengeRebateGroupRedShow(SEASON_CHALLENGE_ACHIEVEMENT_GROUP_ID) ||
           IsSeasonChallengeRebateGroupRedShow(SEASON_CHALLENGE_TOPUP_GROUP_ID) ||
           IsSeasonChallengeExchangeRedShow();
}

}  // namespace game

namespace game {

namespace {

// The invitation list is asked at most this often.
constexpr uint32_t kInviteRequestIntervalMs = 6000;

// The game-circle reward kinds and actions.
constexpr int32_t kCircleNewbieLike = 1;
// Reward kinds and operation codes are two separate number ranges: a daily post is reward kind 3
// but operation 2, so they must not be mixed up in calls.
constexpr int32_t kCircleSignDay = 2;
constexpr int32_t kCircleDailyPost = 3;
constexpr int32_t kCircleDailyComment = 4;
constexpr int32_t kCircleDailyLike = 5;
constexpr int32_t kCircleOpSign = 1;
constexpr int32_t kCircleOpPost = 2;
constexpr int32_t kCircleOpComment = 3;
constexpr int32_t kCircleOpLike = 4;
// What the platform's game club counts: likes, comments, and the two kinds of post.
constexpr int32_t kClubLikes = 4;
// Keys for SDK::GetGameClubData, used only in OnProcessSDKGameClubData.
constexpr int32_t kClubComments = 5;
constexpr int32_t kClubPosts = 6;
constexpr int32_t kClubPostsWithMedia = 7;

constexpr int32_t kStateNone = 0;
constexpr int32_t kStateClaimable = 1;
constexpr int32_t kStateClaimed = 2;

// First value of a setting that holds several, or 0 without a config manager.
int32_t MultConfig(Key key) {
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetMultConfig(key, 0) : 0;
}

}  // namespace

// --- season passes ---------------------------------------------------------------------------

void RebateData::RequestPassportPresent(int32_t id, bool isNor) {
    const ConfigExport* t = ConfigManager::Tables();
    const PassportSetting* step = t != nullptr ? t->GetPassportSetting(id) : nullptr;
    if (step == nullptr) {
        return;
    }
    const PassportInfo& pass = GetPassportInfo(step->group);
    // Checks experience first, then the claim bit of the chosen track, and for the second track
    // the purchase before its bit. Claim bits are not set here; they change when the passes are
    // synced.
    if (pass.exp < step->requireexp) {
        UICommonFun::ShowError(kErrPassportExp);
    } else if (isNor && pass.IsNormalPresent(step->index)) {
        UICommonFun::ShowError(kErrPassportClaimed);
    } else if (!isNor && !pass.isBuy) {
        UICommonFun::ShowError(kErrPassportNotBought);
    } else if (!isNor && pass.IsSpecialPresent(step->index)) {
        UICommonFun::ShowError(kErrPassportClaimed);
    } else {
        Send(c2s_request_passport_present, {step->group, step->index, isNor ? 1 : 0});
    }
}

// --- random boxes ----------------------------------------------------------------------------

const RebateData::RandomBoxData* RebateData::FindRandomBox(int32_t index) const {
    // The const counterpart of GetRandomBoxDataByIndex; the two must keep the same range and the
    // same slot - 1 rule.
    if (index < 1 || index > RANDOM_BOX_MAX_SLOT_COUNT ||
        static_cast<std::size_t>(index) > m_RandomBoxList.size()) {
        return nullptr;
    }
    return &m_RandomBoxList[static_cast<std::size_t>(index) - 1];
}

const RandomBoxSetting* RebateData::RandomBoxRow(int32_t index) const {
    const RandomBoxData* box = FindRandomBox(index);
    const ConfigExport* t = ConfigManager::Tables();
    // A box id of 0 marks an empty slot, which has no row to look up.
    return box != nullptr && box->wBoxID != 0 && t != nullptr ? t->GetRandomBoxSetting(box->wBoxID)
                                                              : nullptr;
}

bool RebateData::IsLimitProcessUnlock() const {
    const int64_t now = ServerTime();
    return std::any_of(m_RandomBoxList.begin(), m_RandomBoxList.end(), [&](const RandomBoxData& b) {
        // Both sides are 64 bits wide, because the end time is unsigned and the server time
        // signed. An end time of 0 means that unlocking has not started, and it does not count as
        // running.
        return b.wBoxID != 0 && now < int64_t{b.uEndTimeForUnlock};
    });
}

// Decides by the state of the box: an end time of 0 means not started, a future one means
// unlocking, a past one means ready to open. An unknown operation is refused without a message.
bool RebateData::CanDoRandomBoxOp(int32_t opType, int32_t index, bool showErrMsg) const {
    const RandomBoxData* box = FindRandomBox(index);
    if (box == nullptr || box->wBoxID == 0) {
        ShowError(showErrMsg, kErrBoxEmpty);
        return false;
    }
    const bool unlocked =
        box->uEndTimeForUnlock != 0 && int64_t{ServerTime()} >= int64_t{box->uEndTimeForUnlock};
    switch (opType) {
        case kBoxOpOpenNow: {
            // Paying makes sense only while the box is locked, whether its countdown runs or has
            // not started; a ready box is opened free of charge.
            if (unlocked) {
                ShowError(showErrMsg, kErrBoxUnlocked);
                return false;
            }
            const DataManager* data = DataManager::Inst;
            const int32_t gold = data != nullptr ? data->m_Player.m_Gold : 0;
            if (gold < GetRandomBoxClearCDCost(index)) {
                ShowError(showErrMsg, UICommonFun::kGoldError);
                return false;
            }
            return true;
        }
        case kBoxOpOpen:
            if (!unlocked) {
                ShowError(showErrMsg, kErrBoxLocked);
            }
            return unlocked;
        case kBoxOpUnlock:
            // Only one box may count down at a time, so a running countdown in another slot blocks
            // this one too.
            if (box->uEndTimeForUnlock != 0 || IsLimitProcessUnlock()) {
                ShowError(showErrMsg, kErrBoxCannotUnlock);
                return false;
            }
            return true;
        default:
            return false;
    }
}

int32_t RebateData::GetRandomBoxClearCDCost(int32_t index) const {
    const RandomBoxData* box = FindRandomBox(index);
    if (box == nullptr) {
        return 0;
    }
    int64_t minutes = 0;
    // A box whose countdown has not started costs its full unlock time; a running one costs only
    // what is left.
    if (box->uEndTimeForUnlock == 0) {
        const RandomBoxSetting* row = RandomBoxRow(index);
        minutes = row != nullptr ? RandomBoxUnlockMinutes(*row) : 0;
    } else {
        const int64_t left = int64_t{box->uEndTimeForUnlock} - ServerTime();
        if (left <= 0) {
            return 0;
        }
        // Started minutes count in full: 60 seconds left make (60 + 59) / 60 = 1 minute, 61
        // seconds make 2. At 5 gold a minute, 61 seconds would cost 10.
        minutes = (left + 59) / 60;
    }
    const int64_t cost = int64_t{Config(Key::cskRandomBoxClearTimeCostPerMinute)} * minutes;
    // Multiplied in 64 bits and then limited to 0 up to the largest int32, so an extreme setting
    // cannot turn into a negative price.
    return static_cast<int32_t>(std::clamp<int64_t>(cost, 0, std::numeric_limits<int32_t>::max()));
}

int32_t RebateData::GetRandomBoxCanDoOperate(int32_t index, int32_t& param1,
                                             int32_t& showOPType) const {
    // Both outputs are set first, so an empty slot leaves the caller with zeros and not with old
    // values.
    param1 = 0;
    showOPType = 0;
    const RandomBoxData* box = FindRandomBox(index);
    if (box == nullptr || box->wBoxID == 0) {
        return 0;
    }
    if (box->uEndTimeForUnlock == 0) {
        const RandomBoxSetting* row = RandomBoxRow(index);
        showOPType = kBoxOpUnlock;
        param1 = row != nullptr ? row->unlocktime : 0;
        // The box is displayed as waiting to be unlocked, but while another box counts down the
        // only operation offered for it is opening at a price. Hence the result and showOPType can
        // differ.
        return IsLimitProcessUnlock() ? kBoxOpOpenNow : kBoxOpUnlock;
    }
    const int64_t left = int64_t{box->uEndTimeForUnlock} - ServerTime();
    if (left > 0) {
        // param1 is now the seconds left, whereas for a box not yet started it is the unlock time
        // from the table.
        param1 = static_cast<int32_t>(std::min<int64_t>(left, std::numeric_limits<int32_t>::max()));
        showOPType = kBoxOpOpenNow;
        return kBoxOpOpenNow;
    }
    showOPType = kBoxOpOpen;
    return kBoxOpOpen;
}

bool RebateData::DoRandomBoxOp(int32_t opType, int32_t index) {
    // Messages are off here, so a caller that wants the reason shown asks CanDoRandomBoxOp itself.
    // Returns true only if the client accepted the request.
    if (!CanDoRandomBoxOp(opType, index, false)) {
        return false;
    }
    NetClient* client = NetClient::Ins();
    return client != nullptr && client->DoRequest(c2s_request_randombox_op, {opType, index}, true);
}

std::string RebateData::GetRandomBoxIconFullPath(int32_t index) const {
    const RandomBoxSetting* row = RandomBoxRow(index);
    return row != nullptr ? RandomBoxIcon(row) : std::string();
}

std::string RebateData::GetRandomBoxName(int32_t index) const {
    const RandomBoxSetting* row = RandomBoxRow(index);
    return row != nullptr && ConfigManager::Inst != nullptr
               ? ConfigManager::Inst->GetStr(LAN_TYPE::RandomBoxSettingTB, row->name)
               : std::string();
}

bool RebateData::IsRandomBoxShowAd(int32_t index) const {
    const RandomBoxSetting* row = RandomBoxRow(index);
    return row != nullptr && IsRandomBoxShowAdByQuality(row->showquality);
}

// --- the game circle -------------------------------------------------------------------------

bool RebateData::CanDoGameCircleOperator(int32_t opType) const {
    const GameCircleData& c = m_GameCircleData;
    // Signing is possible once until the daily count is reset; the others are possible while their
    // count is below the configured daily goal.
    switch (opType) {
        case kCircleOpSign:
            return c.byDailySignCount <= 0;
        case kCircleOpPost:
            return c.byDailyPostCount < MultConfig(Key::cksGameCircleDailyPost);
        case kCircleOpComment:
            return c.byDailyCommentCount < MultConfig(Key::cksGameCircleDailyComment);
        case kCircleOpLike:
            return c.byDailyLikeCount < MultConfig(Key::cksGameCircleDailyLike);
        default:
            return false;
    }
}

void RebateData::DoGameCircleOperator(int32_t opType, int32_t opCount) {
    if (CanDoGameCircleOperator(opType)) {
        Send(c2s_request_gamecircle_op, {opType, opCount});
    }
}

void RebateData::OnProcessSDKGameClubData() {
    const SDK& sdk = SDK::Ins();
    const GameCircleData& c = m_GameCircleData;
    // The platform reports totals, so what is already recorded is subtracted to get the new ones.
    // With 3 posts of one kind, 1 of the other and 2 recorded, 2 are reported.
    const int32_t posts = sdk.GetGameClubData(kClubPosts) +
                          sdk.GetGameClubData(kClubPostsWithMedia) - c.byDailyPostCount;
    const int32_t comments = sdk.GetGameClubData(kClubComments) - c.byDailyCommentCount;
    const int32_t likes = sdk.GetGameClubData(kClubLikes) - c.byDailyLikeCount;
    for (auto [op, count] : {std::pair{kCircleOpPost, posts}, std::pair{kCircleOpComment, comments},
                             std::pair{kCircleOpLike, likes}}) {
        // Zero or less means there is nothing new to report. DoGameCircleOperator still refuses
        // operations whose daily goal is reached.
        if (count > 0) {
            DoGameCircleOperator(op, count);
        }
    }
}

const std::vector<int32_t>* RebateData::SignRewardDays() {
    const ConfigExport* t = ConfigManager::Tables();
    const ConfigSetting* row =
        t != nullptr ? t->GetConfigSetting(static_cast<int32_t>(Key::cksGameCircleDailySign))
                     : nullptr;
    // Without a positive cycle length no day carries a reward.
    if (row == nullptr || row->values.empty() || row->values.back() <= 0) {
        return nullptr;
    }
    // The last value has two uses: it is a reward day and also the length of the cycle after which
    // the days repeat. Callers divide by it, which is why it must be positive.
    return &row->values;
}

int32_t RebateData::GetGameCircleGetPresentState(int32_t getType, int32_t param) const {
    const GameCircleData& c = m_GameCircleData;
    // Shared rule of the counted rewards: an earlier claim wins over everything, then the count is
    // compared with its goal. Reaching the goal exactly is enough.
    auto counted = [](int32_t claimed, int32_t done, Key goal) {
        if (claimed > 0) {
            return kStateClaimed;
        }
        return done >= MultConfig(goal) ? kStateClaimable : kStateNone;
    };
    switch (getType) {
        case kCircleNewbieLike:
            return counted(c.byNewbieLikeGetPresentCount, c.byNewbieLikeCount,
                           Key::cksGameCircleNewbieLike);
        case kCircleDailyPost:
            return counted(c.byDailyPostGetPresentCount, c.byDailyPostCount,
                           Key::cksGameCircleDailyPost);
        case kCircleDailyComment:
            return counted(c.byDailyCommentGetPresentCount, c.byDailyCommentCount,
                           Key::cksGameCircleDailyComment);
        case kCircleDailyLike:
            return counted(c.byDailyLikeGetPresentCount, c.byDailyLikeCount,
                           Key::cksGameCircleDailyLike);
        case kCircleSignDay: {
            // Claimed sign rewards are stored as the highest claimed day, so every day up to it
            // counts as claimed.
            if (c.wSignGetPresentDays >= param) {
                return kStateClaimed;
            }
            const std::vector<int32_t>* days = SignRewardDays();
            if (c.wSignDays < param || days == nullptr) {
                return kStateNone;
            }
            const int32_t length = days->back();
            // base is the number of days in the full cycles before param. With reward days 3 and
            // 7, day 10 gives base 7, and 7 + 3 = 10 is a reward day.
            int32_t base = length * (param / length);
            if (param > 0 && param % length == 0) {
                // The last day of a cycle belongs to the cycle it ends. Day 14 with length 7 would
                // get base 14 and match nothing; stepped back to 7 it matches 7 + 7.
                base -= length;
            }
            for (int32_t day : *days) {
                if (base + day == param) {
                    return kStateClaimable;
                }
                // The days are taken to be in rising order, so once one lies beyond param no later
                // one can match.
                if (base + day > param) {
                    break;
                }
            }
            return kStateNone;
        }
        default:
            return kStateNone;
    }
}

bool RebateData::CanGameCircleGetPresent(int32_t getType, int32_t param) const {
    return GetGameCircleGetPresentState(getType, param) == kStateClaimable;
}

void RebateData::DoGameCircleGetPresent(int32_t getType, int32_t param) {
    if (CanGameCircleGetPresent(getType, param)) {
        Send(c2s_request_gamecircle_get_present, {getType, param});
    }
}

bool RebateData::IsNewbieBtnShowRed_GameCircle() const {
    // Red until the reward is claimed, also while its goal is not reached yet. The quest button
    // follows the same rule.
    return GetGameCircleGetPresentState(kCircleNewbieLike, 0) != kStateClaimed;
}

bool RebateData::IsSignBtnShowRed_GameCircle() const {
    if (CanDoGameCircleOperator(kCircleOpPost)) {
        return true;
    }
    const std::vector<int32_t>* days = SignRewardDays();
    if (days == nullptr) {
        return false;
    }
    const int32_t length = days->back();
    // Starts in the cycle of the last claimed day. With reward days 3 and 7 and day 7 claimed,
    // base is 7, and days 10 and 14 are tried next.
    const int32_t base = length * (m_GameCircleData.wSignGetPresentDays / length);
    for (int32_t day : *days) {
        // Later reward days lie beyond the days signed so far, so none of them can be claimable.
        if (base + day > m_GameCircleData.wSignDays) {
            break;
        }
        if (CanGameCircleGetPresent(kCircleSignDay, base + day)) {
            return true;
        }
    }
    return false;
}

bool RebateData::IsQuestBtnShowRed_GameCircle() const {
    return GetGameCircleGetPresentState(kCircleDailyPost, 0) != kStateClaimed ||
           GetGameCircleGetPresentState(kCircleDailyComment, 0) != kStateClaimed ||
           GetGameCircleGetPresentState(kCircleDailyLike, 0) != kStateClaimed;
}

bool RebateData::IsGameCirclePanelShowRed() const {
    return IsNewbieBtnShowRed_GameCircle() || IsSignBtnShowRed_GameCircle() ||
           IsQuestBtnShowRed_GameCircle();
}

// --- invitations -----------------------------------------------------------------------------

void RebateData::RequestInviteRole() {
    const uint32_t now = ZvTime::GetTickCount();
    // Unsigned difference: right across the tick's wrap.
    if (m_InviteRequested && now - m_LastRequestInviteTime < kInviteRequestIntervalMs) {
        return;
    }
    // Recorded before the hook is called, so a request made from within the hook is already held
    // back by the interval.
    m_InviteRequested = true;
    m_LastRequestInviteTime = now;
    if (s_DoRequestInviteRoleList != nullptr) {
        s_DoRequestInviteRoleList();
    }
}

}  // namespace game

/*
 * Keeps the client's copy of the activity counters and answers from it what is open, what things
 * cost and which cards are on offer. UpdateAllData fills the counters from the server's sync and
 * then rebuilds the arena offer, which depends on the synced seed and first pick. The open checks
 * and rune requests compare the counters with configured limits and the server's time. Requests
 * leave the counters alone until the next sync, except the rotating event's list index, which
 * moves at once. Role entries are borrowed from an object pool and returned on clearing and
 * destruction.
 */
#include "data/ActivityData.h"

#include <algorithm>
#include <string>
#include <utility>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/UICommonStores.h"
#include "core/LogicDef.h"
#include "core/ZvLog.h"
#include "core/ZvObjectPool.h"
#include "core/ZvPoolManager.h"
#include "data/DataManager.h"
#include "data/SectionedBody.h"
#include "net/BinaryReader.h"
#include "net/NetClient.h"
#include "world/World.h"

namespace game {

namespace {

using Key = CONST_CONFIG_KEY;

const bool kPooled = ZvPoolManager::AddPool<ChickenRoleInfo>("ChickenRoleInfo");

// The section of the activity sync that holds this store's counters.
constexpr uint8_t kCountersSection = 1;
// The reserved bytes that close it.
constexpr std::size_t kCountersReservedBytes = 26;

// The queue of the rune battle, and the join flag of a queue request.
constexpr int32_t kSelfPveQueue = 3;
constexpr int32_t kJoinQueue = 1;

constexpr int32_t kRuneNoBattlesError = 87;
constexpr int32_t kRuneNoRefreshesError = 88;

// The arena generator, the server's own: g = g * 23877 + 179573 in 32 bits, a draw's index
// taken from g mod (n * 10000).
constexpr uint32_t kArenaMultiplier = 23877;
constexpr uint32_t kArenaIncrement = 179573;
constexpr uint32_t kArenaDrawSpan = 10000;
// The core cards, offered in slot 0 before the first pick and at the head of slots 3 and 6.
constexpr std::array<int32_t, 5> kArenaCoreCards = {5, 26, 22, 39, 12};
// First picks whose slots 1 and 2 offer a quality-3 card in place of a third of their class.
constexpr int32_t kArenaMixedFirstA = 26;
constexpr int32_t kArenaMixedFirstB = 12;

// The revive price: a base and a step per revive bought, up to a cap.
constexpr int64_t kReviveBaseGold = 200;
constexpr int64_t kReviveStepGold = 200;
constexpr int64_t kReviveMaxGold = 2000;

// The rotating event lasts 15 days; its finish time lies at the end of the last.
constexpr int64_t kLoopEventSeconds = 15 * 86400;
constexpr int64_t kDaySeconds = 86400;

// Gives 0 without a config manager, so a check of the form "count < limit" fails and the activity
// counts as closed.
int32_t Setting(Key key) {
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetConfig(key) : 0;
}

int32_t SettingAt(Key key, int32_t index) {
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetMultConfig(key, index) : 0;
}

int32_t ServerTime() {
    const World* world = World::Current();
    return world != nullptr ? world->GetServerTime() : 0;
}

// Whether now lies in the setting's daily window [day start + values[0], day start + values[1]];
// a setting without a row gives no window.
bool InDailyWindow(Key key) {
    const ConfigExport* tables = ConfigManager::Tables();
    if (tables == nullptr || tables->GetConfigSetting(static_cast<int32_t>(key)) == nullptr) {
        return false;
    }
    // Held in 64 bits, so adding the offsets to the day start cannot overflow. With values 36000
    // and 79200 the window runs from 10 to 22 hours after the day start, both ends included.
    const int64_t now = ServerTime();
    const int64_t dayBegin = World::GetDayBeginSecond(static_cast<int32_t>(now));
    return dayBegin + SettingAt(key, 0) <= now && now <= dayBegin + SettingAt(key, 1);
}

// Without a client the request is dropped silently, and callers are not told.
void Send(SCLIENT_SERVER_PROTOCOL id, std::initializer_list<int32_t> params) {
    if (NetClient* client = NetClient::Ins()) {
        client->DoRequest(id, params, true);
    }
}

void DoRequestChangeRuneGroup() {
    Send(c2s_request_change_rune_group, {});
}

void DoRequestChangeLoopCardGroup(int32_t index) {
    Send(c2s_request_change_loop_card_group, {index});
}

// The rotating event's card lists of the day, or null.
const std::vector<int32_t>* DayLoopCardGroups(int32_t day) {
    const ConfigManager* config = ConfigManager::Inst;
    const DataManager* data = DataManager::Inst;
    if (config == nullptr || data == nullptr) {
        return nullptr;
    }
    return config->GetLoopCardGroupList(data->m_Rebate.GetLoopActivityIndex(), day);
}

}  // namespace

ActivityData::~ActivityData() {
    ClearChickenRoleInfo();
}

void ActivityData::ClearData() {
    m_TBIsLose = false;
    m_TBReviveCount = 0;
    m_SelfTBCup = 0;
    m_ArenaRandomSeed = 0;
    m_ArenaWinCount = 0;
    m_ArenaLoseCount = 0;
    m_ArenaSuccessiveWinCount = 0;
    m_ArenaUseCardIDs.fill(0);
    ClearChickenBattleData();
    m_LoopBattleCup = 0;
    m_LoopBattleWinCount = 0;
    m_LoopBattleLoseCount = 0;
    m_LoopBattleSuccessiveWinCount = 0;
    m_DayLoopBattleCount = 0;
    m_LoopCardGroupIndex = 0;
}

void ActivityData::Activate() {
    // Counts logic frames and stops at 0, so an expired timer never goes negative.
    if (m_ChickenRoomNextStateLeftFrame > 0) {
        --m_ChickenRoomNextStateLeftFrame;
    }
}

void ActivityData::UpdateAllData(BinaryReader& reader, int32_t n) {
    // Sections of other types report success without being read here; only a short counters
    // section reports failure.
    SectionedBody::Walk(reader, n, "activity data", [this](uint8_t type, BinaryReader& payload) {
        return type != kCountersSection || ReadCounters(payload);
    });
    // Runs after the walk because the offer is a function of the seed and the first pick just
    // stored. Repeating a sync with the same values and the same unlocked cards gives the same
    // offer.
    GeneralRandomArenaSelectCard();
}

// The order of the reads is the layout on the wire, and the chain of || stops at the first read
// that fails. The counters take 40 bytes and the reserved tail 26, so a full section is 66 bytes.
// A new field must be read at its place in that order.
bool ActivityData::ReadCounters(BinaryReader& r) {
    uint16_t runeGroup = 0;
    uint8_t runeBattles = 0;
    uint8_t runeRefreshes = 0;
    // Takes the two bytes that are not kept; they must still be read so that the fields after them
    // line up.
    uint8_t skipped = 0;
    uint8_t tbIsLose = 0;
    uint8_t tbRevives = 0;
    uint16_t tbCup = 0;
    uint16_t runeRound = 0;
    uint16_t runeMaxRound = 0;
    uint16_t arenaSeed = 0;
    uint8_t arenaWins = 0;
    uint8_t arenaLosses = 0;
    uint8_t arenaStreak = 0;
    std::array<uint8_t, ARENA_CARD_COUNT> arenaCards{};
    uint8_t arenaClearings = 0;
    uint8_t chickenBattles = 0;
    uint16_t loopCup = 0;
    uint8_t loopWins = 0;
    uint8_t loopLosses = 0;
    uint8_t loopStreak = 0;
    uint8_t loopBattles = 0;
    uint8_t loopGroupIndex = 0;
    uint8_t loopBossBattles = 0;
    uint8_t loopBossDifficulty = 0;
    std::array<uint8_t, kCountersReservedBytes> reserved{};
    // Read whole before anything is stored, so that a short section keeps the counters as they
    // were.
    if (!r.ReadUInt16(runeGroup) || !r.ReadUInt8(runeBattles) || !r.ReadUInt8(runeRefreshes) ||
        !r.ReadUInt8(skipped) || !r.ReadUInt8(tbIsLose) || !r.ReadUInt8(tbRevives) ||
        !r.ReadUInt8(skipped) || !r.ReadUInt16(tbCup) || !r.ReadUInt16(runeRound) ||
        !r.ReadUInt16(runeMaxRound) || !r.ReadUInt16(arenaSeed) || !r.ReadUInt8(arenaWins) ||
        !r.ReadUInt8(arenaLosses) || !r.ReadUInt8(arenaStreak) || !r.ReadBytes(arenaCards) ||
        !r.ReadUInt8(arenaClearings) || !r.ReadUInt8(chickenBattles) || !r.ReadUInt16(loopCup) ||
        !r.ReadUInt8(loopWins) || !r.ReadUInt8(loopLosses) || !r.ReadUInt8(loopStreak) ||
        !r.ReadUInt8(loopBattles) || !r.ReadUInt8(loopGroupIndex) ||
        !r.ReadUInt8(loopBossBattles) || !r.ReadUInt8(loopBossDifficulty) ||
        !r.ReadBytes(reserved)) {
        return false;
    }
    m_RuneCardGroupID = runeGroup;
    m_RuneDayBattleCount = runeBattles;
    m_RuneDayRefreshCount = runeRefreshes;
    m_TBIsLose = tbIsLose != 0;
    m_TBReviveCount = tbRevives;
    m_SelfTBCup = tbCup;
    m_DayRuneFinishRound = runeRound;
    m_wMaxRuneFinishRound = runeMaxRound;
    m_ArenaRandomSeed = arenaSeed;
    m_ArenaWinCount = arenaWins;
    m_ArenaLoseCount = arenaLosses;
    m_ArenaSuccessiveWinCount = arenaStreak;
    // Widens byte by byte: a card ID takes one byte on the wire and an int32 in the store.
    std::copy(arenaCards.begin(), arenaCards.end(), m_ArenaUseCardIDs.begin());
    m_DayClearArenaLoseCount = arenaClearings;
    m_DayChickenBattleCount = chickenBattles;
    m_LoopBattleCup = loopCup;
    m_LoopBattleWinCount = loopWins;
    m_LoopBattleLoseCount = loopLosses;
    m_LoopBattleSuccessiveWinCount = loopStreak;
    m_DayLoopBattleCount = loopBattles;
    m_LoopCardGroupIndex = loopGroupIndex;
    m_LoopBossDayBattleCount = loopBossBattles;
    m_LoopBossDifficulty = loopBossDifficulty;
    return true;
}

// Draws without replacement. From seed 100 with the five core cards: 100 * 23877 + 179573 =
// 2567273, modulo 50000 leaves 17273, and 17273 / 10000 gives index 1, card 26. The generator's
// state moves on with each draw, so adding, dropping or reordering a draw changes the ones after
// it.
int32_t ActivityData::DrawArenaCard(std::vector<int32_t>& pool, int32_t slot, int32_t choice) {
    // An empty pool returns before the generator moves, and the choice holds 0.
    if (pool.empty()) {
        // The server's pools always hold enough cards; a table that does not leaves the offer
        // empty rather than divide by an empty pool.
        ZvLog::Warning("activity data: no arena card left to offer in slot " +
                       std::to_string(slot) + ", choice " + std::to_string(choice));
        return 0;
    }
    _curArenaRandomSeed = _curArenaRandomSeed * kArenaMultiplier + kArenaIncrement;
    const uint32_t r = _curArenaRandomSeed % (static_cast<uint32_t>(pool.size()) * kArenaDrawSpan);
    const auto at = pool.begin() + r / kArenaDrawSpan;
    const int32_t card = *at;
    // Erasing keeps the order of the remaining cards, which the next draw's index relies on;
    // swapping in the last card would give different offers.
    pool.erase(at);
    return card;
}

// Rebuilds the offer from the seed in a fixed order: the pools first, then slot 0 from the core
// cards, then slot by slot once there is a first pick. The pools are local, so each run starts
// from full ones.
void ActivityData::GeneralRandomArenaSelectCard() {
    // Seed 0 means there is nothing to generate from; the grid keeps what it held.
    if (m_ArenaRandomSeed == 0) {
        return;
    }
    _curArenaRandomSeed = m_ArenaRandomSeed;
    const ConfigExport* tables = ConfigManager::Tables();
    const int32_t first = m_ArenaUseCardIDs[0];
    const CardSetting* firstCard =
        first > 0 && tables != nullptr ? tables->GetCardSetting(first) : nullptr;
    // Stays 0 without a first pick or its row, which leaves the class pool empty below.
    const int32_t occupation = firstCard != nullptr ? firstCard->occupation : 0;

    std::vector<int32_t> core(kArenaCoreCards.begin(), kArenaCoreCards.end());
    // Quality pools 1 to 4 and the first pick's class.
    std::array<std::vector<int32_t>, 5> quality;
    std::vector<int32_t> sameClass;
    if (tables != nullptr) {
        const CardData* cards = DataManager::Inst != nullptr ? &DataManager::Inst->m_Card : nullptr;
        // The order in which the rows are visited becomes the order of the pools, and with it
        // decides which card an index picks.
        for (const auto& [id, row] : tables->m_CardSettings) {
            // Core cards are kept out of the other pools because they have slots of their own.
            // Without card data the season check is skipped and rows count as unlocked.
            if (row.isplayercard < 1 ||
                (cards != nullptr && !cards->IsUnlockCardBySeasonIndex(row.cardid)) ||
                std::find(core.begin(), core.end(), row.cardid) != core.end()) {
                continue;
            }
            // The quality serves as the index, so quality[0] stays empty and a row outside 1 to 4
            // joins no quality pool.
            if (row.quality >= 1 && row.quality <= 4) {
                quality[row.quality].push_back(row.cardid);
            }
            if (occupation > 0 && row.occupation == occupation) {
                sameClass.push_back(row.cardid);
            }
        }
    }

    auto& grid = m_ArenaSelectCards;
    // These draws are made even when the first pick is known: they move the generator and thin out
    // the core cards, and the later slots depend on both.
    for (int32_t choice = 0; choice < ARENA_SELECT_COUNT; ++choice) {
        grid[0][choice] = DrawArenaCard(core, 0, choice);
    }
    // Before the first pick only slot 0 is rewritten; the other slots keep their contents.
    if (first <= 0) {
        return;
    }
    const auto fromQuality = [&](int32_t slot, int32_t choice, int32_t q) {
        grid[slot][choice] = DrawArenaCard(quality[q], slot, choice);
    };
    // A card of the first pick's class is offered once only, whatever its quality.
    const auto fromClass = [&](int32_t slot, int32_t choice) {
        const int32_t card = DrawArenaCard(sameClass, slot, choice);
        // The class pool overlaps the quality pools, so a card drawn from the class is taken out
        // of them too, or a later quality slot could offer it again.
        for (std::vector<int32_t>& pool : quality) {
            std::erase(pool, card);
        }
        grid[slot][choice] = card;
    };
    const bool mixed = first == kArenaMixedFirstA || first == kArenaMixedFirstB;
    for (int32_t slot = 0; slot < ARENA_CARD_COUNT; ++slot) {
        switch (slot) {
            case 1:
            case 2:
                fromClass(slot, 0);
                fromClass(slot, 1);
                if (mixed) {
                    fromQuality(slot, 2, 3);
                } else {
                    fromClass(slot, 2);
                }
                break;
            case 3:
            case 6:
                if (core.empty()) {
                    ZvLog::Warning("activity data: no core arena card left for slot " +
                                   std::to_string(slot));
                    grid[slot][0] = 0;
                } else {
                    // Taken from the head without a draw, so the generator does not move. If slot
                    // 0 drew 26, 5 and 12, then 22 and 39 are left: slot 3 gets 22 and slot 6 gets
                    // 39.
                    grid[slot][0] = core.front();
                    core.erase(core.begin());
                }
                fromQuality(slot, 1, 3);
                fromQuality(slot, 2, 3);
                break;
            case 5:
            case 8:
                for (int32_t choice = 0; choice < ARENA_SELECT_COUNT; ++choice) {
                    // Slot 5 offers quality 1 and slot 8 quality 2.
                    fromQuality(slot, choice, slot == 5 ? 1 : 2);
                }
                break;
            default:  // 0, 4, 7 and 9
                // Once there is a first pick, slot 0 comes through here as well: its core cards
                // are overwritten with quality-4 cards, and these draws use up cards and move the
                // generator before slot 1 is filled.
                for (int32_t choice = 0; choice < ARENA_SELECT_COUNT; ++choice) {
                    fromQuality(slot, choice, 4);
                }
                break;
        }
    }
}

// A position outside the grid gives 0, the same value as a choice with no card.
int32_t ActivityData::GetArenaSelectCardID(int32_t slot, int32_t choice) const {
    if (slot < 0 || slot >= ARENA_CARD_COUNT || choice < 0 || choice >= ARENA_SELECT_COUNT) {
        return 0;
    }
    return m_ArenaSelectCards[slot][choice];
}

// The group in m_RuneCardGroupID comes first. The server's group is the fallback, both when that
// ID is 0 and when it has no row in the table.
const ActivityCardGroupSetting* ActivityData::GetRuneDayCardGroup() const {
    const ConfigExport* tables = ConfigManager::Tables();
    if (tables == nullptr) {
        return nullptr;
    }
    if (m_RuneCardGroupID > 0) {
        if (const ActivityCardGroupSetting* drawn =
                tables->GetActivityCardGroupSetting(m_RuneCardGroupID)) {
            return drawn;
        }
    }
    return tables->GetActivityCardGroupSetting(m_ServerRuneCardGroupID);
}

// The row lists one price per refresh, so its length is the limit: prices {0, 50, 100} allow three
// refreshes. Without a row no refresh is allowed.
int32_t ActivityData::GetRefreshRuneMaxCount() const {
    const ConfigExport* tables = ConfigManager::Tables();
    const ConfigSetting* costs =
        tables != nullptr
            ? tables->GetConfigSetting(static_cast<int32_t>(Key::cksRuneRefreshCostGold))
            : nullptr;
    return costs != nullptr ? static_cast<int32_t>(costs->values.size()) : 0;
}

// Tests battles left, then refreshes left, then the price. A free refresh is sent at once, and a
// paid one only after the player confirms the cost. With showError false the refusals are silent.
void ActivityData::RequestRefreshRuneCard(bool showError) {
    if (m_RuneDayBattleCount >= Setting(Key::cksRuneDayBattleCount)) {
        if (showError) {
            UICommonFun::ShowError(kRuneNoBattlesError);
        }
        return;
    }
    if (m_RuneDayRefreshCount >= GetRefreshRuneMaxCount()) {
        if (showError) {
            UICommonFun::ShowError(kRuneNoRefreshesError);
        }
        return;
    }
    // The number of refreshes already used is the index of the next price; the limit check above
    // keeps it inside the list.
    const int32_t cost = SettingAt(Key::cksRuneRefreshCostGold, m_RuneDayRefreshCount);
    if (cost <= 0) {
        DoRequestChangeRuneGroup();
        return;
    }
    const int64_t gold = DataManager::Inst != nullptr ? DataManager::Inst->m_Player.m_Gold : 0;
    if (gold >= cost) {
        // The callback captures nothing, so it does not depend on this object while the box is
        // open.
        UICommonFun::ShowMsgBoxOkOrCancel(
            UICommonFun::FormatStr(UICommonFun::GetUIStr("Activity_CostNotify"), cost),
            [] { DoRequestChangeRuneGroup(); }, nullptr);
        return;
    }
    if (showError) {
        UICommonFun::ShowError(UICommonFun::kGoldError);
    }
}

// True says only that the day's limit allowed the request; it is not the server's answer.
bool ActivityData::RequestRuneBattle() {
    if (m_RuneDayBattleCount < Setting(Key::cksRuneDayBattleCount)) {
        Send(c2s_request_match_battle, {kSelfPveQueue, kJoinQueue});
        return true;
    }
    UICommonFun::ShowError(kRuneNoBattlesError);
    return false;
}

bool ActivityData::IsRuneOpen() const {
    return UICommonFun::IsSysOpen(LogicDef::SYS_TYPE::Activity_Rune, false) &&
           m_RuneDayBattleCount < Setting(Key::cksRuneDayBattleCount);
}

bool ActivityData::IsArenaOpen() const {
    return UICommonFun::IsSysOpen(LogicDef::SYS_TYPE::Activity_Arena, false) &&
           InDailyWindow(Key::cksArenaLimitTime);
}

// The day has two windows, and lying in either is enough.
bool ActivityData::IsChickenOpen() const {
    return UICommonFun::IsSysOpen(LogicDef::SYS_TYPE::Activity_Chicken, false) &&
           m_DayChickenBattleCount < Setting(Key::cksMaxChickenBattleCount) &&
           (InDailyWindow(Key::cksChickenLimitTime1) || InDailyWindow(Key::cksChickenLimitTime2));
}

bool ActivityData::IsShowActivityRed() const {
    return DataManager::Inst != nullptr && DataManager::Inst->m_Quest.IsShowChallegeNotice();
}

// Worked out in 64 bits and capped before narrowing: no revives cost 200, three cost 800, nine
// reach 2000 and twelve stay at 2000.
int32_t ActivityData::GetTBReviveCostGold() const {
    return static_cast<int32_t>(
        std::min(kReviveBaseGold + kReviveStepGold * m_TBReviveCount, kReviveMaxGold));
}

int32_t ActivityData::GetWeekDropEquipID() const {
    const ConfigExport* tables = ConfigManager::Tables();
    const EquipSetting* equip =
        tables != nullptr ? FindDayDropEquip(tables->m_EquipSettings, ServerTime()) : nullptr;
    return equip != nullptr ? equip->equipid : 0;
}

// Also part of ClearData. The day's battle count is left alone, since IsChickenOpen measures it
// against the daily limit and it does not belong to a single battle.
void ActivityData::ClearChickenBattleData() {
    m_ChickenRoomState = 0;
    m_ChickenRoomNextStateLeftFrame = 0;
    m_NextChickenMatchTime = 0;
    m_ChickenWinCount = 0;
    m_ChickenFinishRank = 0;
    m_ChickenTempRank = 0;
    m_SurviveRoleCount = 0;
    m_ChickenJoinRoleIDs.clear();
    ClearChickenRoleInfo();
}

void ActivityData::ClearChickenRoleInfo() {
    // Each object goes back to the pool before the list is cleared; clearing alone would destroy
    // the objects instead of keeping them for reuse.
    for (std::unique_ptr<ChickenRoleInfo>& info : m_ChickenRoleInfos) {
        ZvObjectPool<ChickenRoleInfo>::Return(std::move(info));
    }
    m_ChickenRoleInfos.clear();
}

// The list owns the object from here until ClearChickenRoleInfo returns it. The entry goes at the
// end, so the order holds only after SortChickenRoleInfo.
void ActivityData::AddChickenRoleInfo(uint32_t roleID, int32_t rank, int32_t killCount) {
    std::unique_ptr<ChickenRoleInfo> info = ZvObjectPool<ChickenRoleInfo>::Get();
    info->m_RoleID = roleID;
    info->m_Rank = rank;
    info->m_KillCount = killCount;
    m_ChickenRoleInfos.push_back(std::move(info));
}

// Orders by rank ascending, then by kills descending: (rank 2, 5 kills), (1, 0), (2, 7) becomes
// (1, 0), (2, 7), (2, 5). The player's own place is then read off the sorted list.
void ActivityData::SortChickenRoleInfo() {
    // Compared field by field: the scaled difference of one number would overflow 32 bits.
    std::sort(
        m_ChickenRoleInfos.begin(), m_ChickenRoleInfos.end(),
        [](const std::unique_ptr<ChickenRoleInfo>& a, const std::unique_ptr<ChickenRoleInfo>& b) {
            if (a->m_Rank != b->m_Rank) {
                return a->m_Rank < b->m_Rank;
            }
            return a->m_KillCount > b->m_KillCount;
        });
    const World* world = World::Current();
    const uint32_t self = world != nullptr ? world->m_ClientPlayerID : 0;
    const auto it = std::find_if(
        m_ChickenRoleInfos.begin(), m_ChickenRoleInfos.end(),
        [self](const std::unique_ptr<ChickenRoleInfo>& info) { return info->m_RoleID == self; });
    // A place counts from 1. A player missing from the list gets the last place, which is 0 when
    // the list is empty.
    m_ChickenTempRank = it != m_ChickenRoleInfos.end()
                            ? static_cast<int32_t>(it - m_ChickenRoleInfos.begin()) + 1
                            : static_cast<int32_t>(m_ChickenRoleInfos.size());
}

// Counts days from 1, back from the finish time. Exactly 1296000 seconds before the finish it is
// day 1, one second before the finish 1295999 / 86400 + 1 = 15, and at the finish itself 16.
int32_t ActivityData::GetLoopActivityDay() const {
    const World* world = World::Current();
    const int64_t finish = world != nullptr ? world->m_RecurActivityFinishTime : 0;
    return static_cast<int32_t>((ServerTime() - finish + kLoopEventSeconds) / kDaySeconds + 1);
}

// Not const, because an index outside the day's list is set back to 0 and reported to the server,
// as can happen when the day's list is shorter than the last one.
const LoopCardGroupSetting* ActivityData::GetCurDayLoopCardGroup() {
    const std::vector<int32_t>* list = DayLoopCardGroups(GetLoopActivityDay());
    if (list == nullptr || list->empty()) {
        return nullptr;
    }
    int32_t id = 0;
    if (m_LoopCardGroupIndex >= 0 && m_LoopCardGroupIndex < static_cast<int32_t>(list->size())) {
        id = (*list)[m_LoopCardGroupIndex];
    } else {
        id = list->front();
        m_LoopCardGroupIndex = 0;
        DoRequestChangeLoopCardGroup(0);
    }
    const ConfigExport* tables = ConfigManager::Tables();
    return id > 0 && tables != nullptr ? tables->GetLoopCardGroupSetting(id) : nullptr;
}

// Steps to the next list and wraps: with three lists the index goes 0, 1, 2, 0. Without a list for
// the day it only counts up, and GetCurDayLoopCardGroup brings it back into range later.
void ActivityData::RequestChangeUseLoopCard() {
    ++m_LoopCardGroupIndex;
    const std::vector<int32_t>* list = DayLoopCardGroups(GetLoopActivityDay());
    if (list != nullptr && !list->empty() &&
        (m_LoopCardGroupIndex < 0 || m_LoopCardGroupIndex >= static_cast<int32_t>(list->size()))) {
        m_LoopCardGroupIndex = 0;
    }
    DoRequestChangeLoopCardGroup(m_LoopCardGroupIndex);
}

}  // namespace game

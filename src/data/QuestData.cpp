/*
 * Turns a sectioned quest message into stored progress and answers from it whether a reward waits,
 * when a challenge phase ends and what a main-line claim does next. Full sections clear their part
 * and refill it, partly through the same Update methods that serve single changes. Queries combine
 * the stored progress with config rows and live values from other stores on each call, so no
 * answer is cached. Challenge quests keep their own progress in m_ActivityQuests, apart from
 * m_QuestInfos. The small lookup helpers turn a missing singleton or world into null, 0 or the
 * local clock.
 */
#include "data/QuestData.h"

#include <algorithm>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/UICommonStores.h"
#include "config/tables/QuestSetting.h"
#include "core/LogicDef.h"
#include "core/ZvTime.h"
#include "data/DataManager.h"
#include "data/SectionedBody.h"
#include "net/BinaryReader.h"
#include "net/NetClient.h"
#include "world/World.h"

namespace game {

// Also the stride of the challenge section: ReadSection reads this many ids, flags and progress
// values per day. It has to equal what the sender packs, or later days are read from the wrong
// offset.
int32_t QuestData::MAX_DAY_ACTIVITY_QUEST_COUNT = 11;

namespace {

using Key = CONST_CONFIG_KEY;

// 64-bit, so that days times seconds is computed in 64 bits; an int32_t product would overflow
// from 24856 days on.
constexpr int64_t kDay = 86400;

// The section types of the quest sync.
enum : uint8_t {
    // These values arrive in the message, so they cannot be renumbered on this side alone.
    kQuests = 1,
    kMainQuests = 2,
    kMainLine = 3,
    kChallenge = 4,
};
// A quest or a main-quest group: id, flag or step, progress.
constexpr int64_t kQuestBytes = 7;
// The same total as a quest but split differently: one byte of group, two of step, four of
// progress.
constexpr int64_t kMainQuestBytes = 7;
// A challenge quest's id, claimed flag and progress, each in a run of its own.
constexpr int64_t kChallengeQuestBytes = 2 + 1 + 4;
// The daily quests the red dot looks at.
constexpr int32_t kRedDayQuestCount = 3;
// The achievement groups after the points group.
constexpr int32_t kFirstAchieveGroup = 201;
// Inclusive, so IsAchieveRed scans 200 group ids and skips those the config does not have.
constexpr int32_t kLastAchieveGroup = 400;
// The days of the challenge the red dot looks at.
constexpr int32_t kChallengeDays = 5;
// Reward 100 may be claimed three times a day.
constexpr int32_t kDayGiftBoxClaims = 2;

enum RedType : int32_t {
    kRedAll = 0,
    kRedDaily = 1,
    kRedAchieve = 2,
    kRedMainLine = 3,
};

// Folds missing tables into the same null that callers test for a missing row, so one check covers
// both.
const QuestSetting* QuestRow(int32_t id) {
    const ConfigExport* t = ConfigManager::Tables();
    return t != nullptr ? t->GetQuestSetting(id) : nullptr;
}

// A missing manager reads as 0, which callers cannot tell from a configured 0.
int32_t Config(Key key) {
    return ConfigManager::Inst != nullptr ? ConfigManager::Inst->GetConfig(key) : 0;
}

const RebateData* Rebate() {
    return DataManager::Inst != nullptr ? &DataManager::Inst->m_Rebate : nullptr;
}

bool RebateGroupCanCollect(int32_t group) {
    const RebateData* rebate = Rebate();
    return rebate != nullptr && rebate->IsRebateGroupCanCollect(group);
}

const Player* ClientPlayer() {
    const World* world = World::Current();
    return world != nullptr ? world->GetClientPlayer() : nullptr;
}

int32_t ServerTime() {
    const World* world = World::Current();
    return world != nullptr ? world->GetServerTime() : ZvTime::GetNowUnixTime();
}

}  // namespace

// --- decoders --------------------------------------------------------------------------------

void QuestData::UpdateAllData(BinaryReader& reader, int32_t n) {
    SectionedBody::Walk(reader, n, "quest data", [this](uint8_t type, BinaryReader& payload) {
        return ReadSection(type, payload);
    });
}

bool QuestData::ReadSection(uint8_t type, BinaryReader& r) {
    switch (type) {
        case kQuests: {
            uint8_t count = 0;
            // The whole section is measured before the clear, so a count that runs past it leaves
            // the old quests in place. Three quests need 3 x 7 = 21 bytes after the count. This
            // check is also why the reads in the loop go untested.
            if (!r.ReadUInt8(count) || count * kQuestBytes > r.Remaining()) {
                return false;
            }
            m_QuestInfos.clear();
            for (uint8_t i = 0; i < count; ++i) {
                uint16_t id = 0;
                uint8_t claimed = 0;
                int32_t progress = 0;
                r.ReadUInt16(id);
                r.ReadUInt8(claimed);
                r.ReadInt32(progress);
                // Stored by id, so when an id is repeated the last entry wins.
                UpdateQuestInfo(id, claimed != 0, progress);
            }
            return true;
        }
        case kMainQuests: {
            uint8_t count = 0;
            if (!r.ReadUInt8(count) || count * kMainQuestBytes > r.Remaining()) {
                return false;
            }
            m_MainQuests.clear();
            for (uint8_t i = 0; i < count; ++i) {
                uint8_t group = 0;
                uint16_t step = 0;
                int32_t progress = 0;
                r.ReadUInt8(group);
                r.ReadUInt16(step);
                r.ReadInt32(progress);
                UpdateMainQuest(group, step, progress);
            }
            return true;
        }
        case kMainLine: {
            uint8_t count = 0;
            uint16_t mainLineID = 0;
            // The main-line id stands before the list and is present even with a count of 0. Each
            // daily id takes two bytes, so a count of 3 needs 6 more.
            if (!r.ReadUInt8(count) || !r.ReadUInt16(mainLineID) || count * 2 > r.Remaining()) {
                return false;
            }
            m_DayQuestIDs.clear();
            // May start the tutorial right here, judged by the rebate data as it stands at this
            // moment.
            UpdateMainlineQuestID(mainLineID, true);
            for (uint8_t i = 0; i < count; ++i) {
                uint16_t id = 0;
                r.ReadUInt16(id);
                // The order is kept because GetDayQuestID serves by position and IsDailyRed looks
                // at the first three.
                m_DayQuestIDs.push_back(id);
            }
            return true;
        }
        case kChallenge: {
            uint8_t phase = 0;
            uint8_t unlock = 0;
            int32_t exp = 0;
            uint8_t days = 0;
            // A day takes 11 x 7 = 77 bytes, so five days need 385 after the head. The head is
            // read into locals first, so a short section leaves the phase, unlock state and exp
            // untouched as well.
            if (!r.ReadUInt8(phase) || !r.ReadUInt8(unlock) || !r.ReadInt32(exp) ||
                !r.ReadUInt8(days) ||
                days * MAX_DAY_ACTIVITY_QUEST_COUNT * kChallengeQuestBytes > r.Remaining()) {
                return false;
            }
            m_ActivityQuests.clear();
            m_CurActivityQuestIndex = phase;
            m_UnlockSpecialActivityQuest = unlock;
            m_ChallegeQuestExp = exp;
            const std::size_t perDay = static_cast<std::size_t>(MAX_DAY_ACTIVITY_QUEST_COUNT);
            for (uint8_t day = 0; day < days; ++day) {
                std::vector<QuestInfo>& quests = m_ActivityQuests[day];
                // Every day gets the full number of slots, so a quest's place in the vector is its
                // position within the day, which the special-quest lookup relies on.
                quests.assign(perDay, QuestInfo{});
                // A day arrives column by column: all ids, then all claimed flags, then all
                // progress values. The three loops must stay separate and in this order, as one
                // merged loop would mix the bytes of different quests.
                for (QuestInfo& quest : quests) {
                    uint16_t id = 0;
                    r.ReadUInt16(id);
                    quest.m_QuestID = id;
                }
                for (QuestInfo& quest : quests) {
                    uint8_t claimed = 0;
                    r.ReadUInt8(claimed);
                    quest.m_IsFinish = claimed != 0;
                }
                for (QuestInfo& quest : quests) {
                    r.ReadInt32(quest.m_AchieveCount);
                }
            }
            return true;
        }
        default:
            // An unknown type counts as handled, so a section this code does not know is not
            // reported as a failure.
            return true;
    }
}

void QuestData::UpdateQuestInfo(int32_t id, bool isFinish, int32_t achieveCount) {
    // Creates the entry when the id is new, so a single update can add a quest the last sync did
    // not hold.
    QuestInfo& quest = m_QuestInfos[id];
    quest.m_QuestID = id;
    quest.m_IsFinish = isFinish;
    quest.m_AchieveCount = achieveCount;
}

void QuestData::UpdateMainQuest(int32_t group, int32_t index, int32_t achieveCount) {
    MainQuestInfo& main = m_MainQuests[group];
    main.m_Group = group;
    main.m_CurIndex = index;
    main.m_AchieveCount = achieveCount;
}

void QuestData::UpdateMainlineQuestID(int32_t id, bool isAllData) {
    m_MainLineQuestID = id;
    // The id is stored before this test, so it is kept whether or not the tutorial is offered.
    if (id != GUIDE_QUEST_ID || !RebateGroupCanCollect(WIN_COUNT_GROUP)) {
        return;
    }
    if (isAllData) {
        UICommonFun::BeginGuide(GUIDE_STEP_ID);
    } else {
        m_NextGuideID = GUIDE_STEP_ID;
    }
}

void QuestData::UpdateActivityQuest(int32_t day, int32_t index, bool isFinish,
                                    int32_t achieveCount) {
    const auto it = m_ActivityQuests.find(day);
    // Unlike UpdateQuestInfo this never adds an entry, as no quest id is passed to fill one. With
    // 11 quests, index 1 reaches slot 0 and index 11 slot 10, while 0 and 12 are dropped.
    if (it == m_ActivityQuests.end() || index < 1 ||
        static_cast<std::size_t>(index) > it->second.size()) {
        return;
    }
    QuestInfo& quest = it->second[static_cast<std::size_t>(index) - 1];
    quest.m_IsFinish = isFinish;
    quest.m_AchieveCount = achieveCount;
}

// --- queries ---------------------------------------------------------------------------------

int32_t QuestData::GetDayQuestID(int32_t index) const {
    return index >= 0 && static_cast<std::size_t>(index) < m_DayQuestIDs.size()
               ? m_DayQuestIDs[static_cast<std::size_t>(index)]
               : 0;
}

// The pointer aims into m_QuestInfos, so the next full quest section or ClearData leaves it
// dangling; use it at once and do not keep it.
const QuestData::QuestInfo* QuestData::GetQuestInfo(int32_t id) const {
    const auto it = m_QuestInfos.find(id);
    return it != m_QuestInfos.end() ? &it->second : nullptr;
}

int32_t QuestData::GetAchieveCount(int32_t id) const {
    const QuestSetting* row = QuestRow(id);
    if (row == nullptr) {
        return 0;
    }
    DataManager* data = DataManager::Inst;
    const Player* player = ClientPlayer();
    // The goal type decides where the progress comes from. Cups, card levels, achievement points
    // and friends are read from the stores that own them, so they are current without a quest
    // update, and a missing store gives 0. Other types use the count kept in m_QuestInfos.
    switch (row->achievetype) {
        case satCupCount:
            return player != nullptr ? player->m_Cup : 0;
        case satMaxCardLevel:
            return data != nullptr ? data->m_Card.GetMaxCardLv(0) : 0;
        case satAchievementCount:
            return data != nullptr ? data->m_Player.GetCurrency(static_cast<int32_t>(
                                         LogicDef::CURRENCY_TYPE::ctAchievePoint))
                                   : 0;
        case satBattleCardQuality:
            return data != nullptr ? data->m_Card.GetBattleGroupCardQualityCount(row->achieveparam)
                                   : 0;
        case satMaxCardLevelQuality:
            return data != nullptr ? data->m_Card.GetMaxCardLv(row->achieveparam) : 0;
        case satFriendCount:
            return data != nullptr ? data->m_Friend.GetFriendCount() : 0;
        case satJoinTong:
            // Membership is a yes or no, so it is turned into a count: a member gets the row's own
            // achievecount, which equals the goal whatever its number, and a player without a tong
            // gets 0.
            return player != nullptr && player->m_TongID != 0 ? row->achievecount : 0;
        default: {
            const QuestInfo* quest = GetQuestInfo(id);
            return quest != nullptr ? quest->m_AchieveCount : 0;
        }
    }
}

bool QuestData::IsShowQuestRed(int32_t type) const {
    // Type 0 switches on all three checks, and a type outside 0 to 3 switches on none and returns
    // false. The gift box belongs to the daily tab, and evaluation stops at the first hit.
    const bool daily = type == kRedAll || type == kRedDaily;
    const bool achieve = type == kRedAll || type == kRedAchieve;
    const bool mainLine = type == kRedAll || type == kRedMainLine;
    return (daily && IsDailyRed()) || (achieve && IsAchieveRed()) ||
           (mainLine && IsMainLineRed()) || (daily && IsDayGiftBoxRed());
}

bool QuestData::IsDailyRed() const {
    for (int32_t i = 0; i < kRedDayQuestCount; ++i) {
        const int32_t id = GetDayQuestID(i);
        const QuestSetting* row = QuestRow(id);
        const QuestInfo* quest = GetQuestInfo(id);
        // A stored entry is required even for goals counted live, because the claimed flag exists
        // only there.
        if (row != nullptr && quest != nullptr && !quest->m_IsFinish &&
            IsQuestComplete(*row, GetAchieveCount(id))) {
            return true;
        }
    }
    return false;
}

bool QuestData::IsAchieveRed() const {
    const RebateData* rebate = Rebate();
    if (rebate == nullptr) {
        return false;
    }
    // Tested before the config tables are fetched, so the points reward can light the dot without
    // them.
    if (rebate->IsRebateGroupCanCollect(ACHIEVE_POINT_GROUP)) {
        return true;
    }
    const ConfigExport* t = ConfigManager::Tables();
    if (t == nullptr) {
        return false;
    }
    for (int32_t group = kFirstAchieveGroup; group <= kLastAchieveGroup; ++group) {
        const std::vector<int32_t>* ids = ConfigManager::Inst->GetRebateGroup(group);
        if (ids == nullptr) {
            continue;
        }
        for (int32_t id : *ids) {
            const RebateSetting* row = t->GetRebateSetting(id);
            // Progress here is the reward's own, asked from the rebate store by reward id, not
            // this class's GetAchieveCount. With an achievecount of 10, progress 10 lights the dot
            // while the claim count is 0 and no longer once it is 1.
            if (row != nullptr && rebate->GetRebateCount(id) == 0 &&
                rebate->GetAchieveCount(id) >= row->achievecount) {
                return true;
            }
        }
    }
    return false;
}

bool QuestData::IsMainLineRed() const {
    const RebateData* rebate = Rebate();
    // A fully collected group ends the check before the quest is looked at, so a completed quest
    // lights nothing after the last reward. RequestMainLineQuest stops at the same point.
    if (rebate == nullptr || rebate->IsRebateGroupCollected(MAIN_QUEST_GROUP)) {
        return false;
    }
    if (rebate->IsRebateGroupCanCollect(MAIN_QUEST_GROUP)) {
        return true;
    }
    const QuestSetting* row = QuestRow(m_MainLineQuestID);
    return row != nullptr && IsQuestComplete(*row, GetAchieveCount(m_MainLineQuestID));
}

bool QuestData::IsDayGiftBoxRed() const {
    const RebateData* rebate = Rebate();
    // Claim counts 0, 1 and 2 pass and 3 does not. The time test is strict, so the box lights from
    // the second after m_DayGiftBoxTime.
    return rebate != nullptr &&
           rebate->GetRebateCount(QUEST_DAY_BOX_REBATE_ID) <= kDayGiftBoxClaims &&
           rebate->m_DayGiftBoxTime < ServerTime();
}

const std::vector<QuestData::QuestInfo>* QuestData::GetActivityDayQuests(int32_t day) const {
    // Callers count days from 1 and the store from 0, so day 1 looks up key 0. The returned
    // pointer is valid only until the next challenge section clears the map.
    const auto it = m_ActivityQuests.find(day - 1);
    return it != m_ActivityQuests.end() ? &it->second : nullptr;
}

bool QuestData::IsSpecialActivityQuest(int32_t index) const {
    const ConfigExport* t = ConfigManager::Tables();
    const ConfigSetting* row =
        t != nullptr ? t->GetConfigSetting(static_cast<int32_t>(Key::cskQuestActivitySpecialIndex))
                     : nullptr;
    // The row lists positions, not quest ids, so one value marks the same place in every day.
    return row != nullptr &&
           std::find(row->values.begin(), row->values.end(), index) != row->values.end();
}

int32_t QuestData::GetActivityQuestDropExp(int32_t index) const {
    if (ConfigManager::Inst == nullptr) {
        return 0;
    }
    switch (m_CurActivityQuestIndex) {
        case 0:
            // Positions count from 1 and the config's values from 0, so position 1 reads value 0.
            // Each phase has its own list.
            return ConfigManager::Inst->GetMultConfig(Key::cskQuestActivity1DropExp, index - 1);
        case 1:
            return ConfigManager::Inst->GetMultConfig(Key::cskQuestActivity2DropExp, index - 1);
        default:
            return 0;
    }
}

// Finds the place r within the repeating cycle of both phases; now - r is then the start of the
// current cycle. With phases of 7 and 5 days, 15 days after the start gives r = 3, and the phase
// ends on day 12 + 7 = 19. After 22 days r is 10, past the first phase, and the end is day 12 + 12
// = 24.
int32_t QuestData::GetQuestActitiyEndTime() const {
    const int64_t start = Config(Key::cskQuestActivityBeginTime);
    const int64_t first = int64_t{Config(Key::cskQuestActivity1LastDay)} * kDay;
    const int64_t second = int64_t{Config(Key::cskQuestActivity2LastDay)} * kDay;
    const int64_t now = ServerTime();
    // Is 0 when neither length is configured, and the remainder below then skips a division by
    // zero.
    const int64_t cycle = first + second;
    const int64_t passed = now - start;
    // Truncating, as the phases are counted from the start on both sides of it.
    const int64_t r = cycle != 0 ? passed - cycle * (passed / cycle) : passed;
    // Before the start, passed is negative and truncation keeps r from turning positive: 3 days
    // early in a 12-day cycle gives -3 days, not 9.
    if (r <= 0) {
        return 0;
    }
    return static_cast<int32_t>(r < first ? now - r + first : now - r + first + second);
}

bool QuestData::IsShowChallegeQuestNotice(int32_t day) const {
    const std::vector<QuestInfo>* quests = GetActivityDayQuests(day);
    if (quests == nullptr) {
        return false;
    }
    for (std::size_t i = 0; i < quests->size(); ++i) {
        const QuestInfo& quest = (*quests)[i];
        const QuestSetting* row = QuestRow(quest.m_QuestID);
        const int32_t position = static_cast<int32_t>(i) + 1;
        // Progress comes from the entry itself, since GetAchieveCount would look in m_QuestInfos,
        // where challenge entries are not stored. A special position also needs the unlock, so a
        // completed one stays dark until then.
        if (!quest.m_IsFinish && row != nullptr && IsQuestComplete(*row, quest.m_AchieveCount) &&
            (!IsSpecialActivityQuest(position) || m_UnlockSpecialActivityQuest > 0)) {
            return true;
        }
    }
    return false;
}

bool QuestData::IsShowChallegeNotice() const {
    // Checked first, because challenge data outlives ClearData and must not light the dot while
    // the feature is closed.
    if (!UICommonFun::IsSysOpen(LogicDef::SYS_TYPE::QuestActivity, false)) {
        return false;
    }
    for (int32_t day = 1; day <= kChallengeDays; ++day) {
        if (IsShowChallegeQuestNotice(day)) {
            return true;
        }
    }
    // With no quest waiting, the phase reward decides. Any phase other than 0 uses the second
    // group.
    return RebateGroupCanCollect(m_CurActivityQuestIndex == 0 ? CHALLEGE_GROUP_PHASE1
                                                              : CHALLEGE_GROUP_PHASE2);
}

// --- actions ---------------------------------------------------------------------------------

void QuestData::RequestMainLineQuest() {
    RebateData* rebate = DataManager::Inst != nullptr ? &DataManager::Inst->m_Rebate : nullptr;
    const std::vector<int32_t>* group = ConfigManager::Inst != nullptr
                                            ? ConfigManager::Inst->GetRebateGroup(MAIN_QUEST_GROUP)
                                            : nullptr;
    if (rebate == nullptr || group == nullptr) {
        return;
    }
    // The group's order sets the sequence: the first uncollected reward is the next one, even if a
    // later one could already be claimed.
    const auto next = std::find_if(group->begin(), group->end(),
                                   [rebate](int32_t id) { return !rebate->IsRebateCollected(id); });
    if (next == group->end() || *next == 0) {
        return;
    }
    // A claimable reward goes first and ends the call, so the quest's own reward has to wait for a
    // later call.
    if (rebate->CanGetRebate(*next, true, false)) {
        rebate->RequestRebate(*next, 0, 1);
        return;
    }
    const QuestSetting* row = QuestRow(m_MainLineQuestID);
    if (row == nullptr) {
        return;
    }
    // An unmet goal sends the player to its screen, and a met one asks the server for the reward.
    // The stored main-line id is not advanced here; UpdateMainlineQuestID sets the next one.
    if (!IsQuestComplete(*row, GetAchieveCount(m_MainLineQuestID))) {
        UICommonFun::GotoAchieve(row->achievetype);
    } else if (NetClient* client = NetClient::Ins()) {
        client->DoRequest(c2s_request_get_quest_present, {m_MainLineQuestID}, true);
    }
}

// --- lifecycle -------------------------------------------------------------------------------

void QuestData::ClearData() {
    m_QuestInfos.clear();
    m_MainQuests.clear();
    m_DayQuestIDs.clear();
    m_MainLineQuestID = 0;
}

}  // namespace game

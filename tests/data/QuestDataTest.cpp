// The quest store over small tables, on a valid game-server session with the notice window and
// a shown tutorial window: the sections of the quest sync, the tutorial step of the main line,
// the progress by goal, the quest window's red dots, the challenge's days, exp, phase end and
// red dots, and the next main-line claim with what it sends or opens.
#include "data/QuestData.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/EventManager.h"
#include "net/BinaryReader.h"
#include "net/ByteStream.h"
#include "tests/support/CaseName.h"
#include "tests/support/PanelParams.h"
#include "tests/support/StoreMsgTestSupport.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIWndManager.h"
#include "world/World.h"

using namespace game;
using namespace zvtest;

namespace {

constexpr uint32_t kRole = 42;
// 1,000,000 seconds after the challenge start in kSettings, so the challenge has begun for every
// test that leaves the clock alone.
constexpr int32_t kNow = 1700000000;
constexpr int32_t kDay = 86400;

// A view, not a copy: the text has to live for as long as the span is read.
std::span<const uint8_t> Text(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// 1 to 4: daily quests of a stored progress of 3; 10: the main line, 100 cups; 11: two friends;
// 12: in a guild; 20: 50 achievement points; 1001 to 1011: the first challenge day, 1 each.
std::string QuestRows() {
    // Tab-separated, with the header naming the columns; each row below must keep the header's
    // order of id, type, parameter and count.
    std::string rows = "QuestID\tAchieveType\tAchieveParam\tAchieveCount\n";
    for (int id : {1, 2, 3, 4}) {
        rows += std::to_string(id) + "\t1\t0\t3\n";
    }
    rows += "10\t6\t0\t100\n11\t65\t0\t2\n12\t66\t0\t7\n20\t21\t0\t50\n";
    // Covers the eleven ids of the first challenge day only. The second day's 1012 to 1022 have no
    // rows, so tests look at their stored records and not at their goals.
    for (int id = 1001; id <= 1011; ++id) {
        rows += std::to_string(id) + "\t1\t0\t1\n";
    }
    return rows;
}

// 91 (group 9) free once; 100 the daily gift box; 1081 and 1082 the main line's rewards at 100
// and 999 cups; 2011 an achievement at 100 cups; 1911 and 1921 the challenge's phase rewards.
constexpr std::string_view kRebates =
    "RebateID\tGroup\tPresentID\tAchieveType\tAchieveParam\tAchieveCount\tLimitCount\tCostType\t"
    "CostParam\tCostCount\tDesc\n"
    "91\t9\t0\t0\t0\t0\t1\t0\t0\t0\t0\n"
    "100\t6\t0\t0\t0\t0\t3\t0\t0\t0\t0\n"
    "1081\t108\t0\t6\t0\t100\t1\t0\t0\t0\t0\n"
    "1082\t108\t0\t6\t0\t999\t1\t0\t0\t0\t0\n"
    "2011\t201\t0\t6\t0\t100\t1\t0\t0\t0\t0\n"
    "1911\t191\t0\t6\t0\t100\t1\t0\t0\t0\t0\n"
    "1921\t192\t0\t6\t0\t100\t1\t0\t0\t0\t0\n";

// The challenge begins on day 0 of the clock's days; phase 1 lasts 3 days, phase 2 2 days;
// the exp lists of both phases; positions 2 and 5 are special.
constexpr std::string_view kSettings =
    "Id\tvalue\tvalues\n66\t1699000000\t\n67\t3\t\n68\t2\t\n69\t0\t10|20|30|40\n70\t0\t5|7\n"
    "71\t0\t2|5\n";

// The challenge opens without conditions.
constexpr std::string_view kSysOpen = "Id\tOpenCup\tFinishGuide\tFinishQuestID\n21\t0\t0\t0\n";

// Type byte, four-byte payload length, payload. Taking the length from the payload keeps the frame
// right even in cases whose inner counts are wrong on purpose.
Bytes Section(uint8_t type, const Bytes& payload) {
    return Cat({Bytes{type}, U32(static_cast<uint32_t>(payload.size())), payload});
}

// Same 32 bits as the signed value, so a negative number goes out in two's complement.
Bytes I32(int32_t v) {
    return U32(static_cast<uint32_t>(v));
}

// A challenge day of eleven quests from the first id: ids, then flags, then progress.
Bytes ChallengeDay(uint16_t firstID, uint8_t claimedCount, int32_t progress) {
    // The three fields lie in separate runs, not quest by quest: 22 bytes of ids, 11 of flags and
    // 44 of progress, 77 for a day. A reader that took whole records would mix them up.
    Bytes ids;
    Bytes flags;
    Bytes counts;
    for (int i = 0; i < 11; ++i) {
        ids = Cat({ids, U16(static_cast<uint16_t>(firstID + i))});
        flags.push_back(i < claimedCount ? 1 : 0);
        counts = Cat({counts, I32(progress)});
    }
    return Cat({ids, flags, counts});
}

// Base for all the quest tests. It starts with nothing to claim and one client player on 50 cups,
// so each test changes just the condition it is about.
class QuestStoreTest : public StoreMsgTest {
protected:
    void SetUp() override {
        StoreMsgTest::SetUp();
        ConfigExport& t = *m_Config->m_Configs;
        // QuestRows returns a temporary that lives until the end of this statement, so the loader
        // has to be done with the bytes when it returns.
        ASSERT_TRUE(t.LoadQuestSetting("QuestSetting.bytes", Text(QuestRows())));
        ASSERT_TRUE(t.LoadRebateSetting("RebateSetting.bytes", Text(kRebates)));
        ASSERT_TRUE(t.LoadConfigSetting("ConfigSetting.bytes", Text(kSettings)));
        ASSERT_TRUE(t.LoadSysOpenSetting("SysOpenSetting.bytes", Text(kSysOpen)));
        ASSERT_TRUE(m_Config->ParseMultKeySetting());
        m_World->m_CurTime = kNow;
        m_Player = m_World->NewPlayer(kRole);
        m_Player->m_Level = 1;
        // Below the 100 cups that the main line, the achievement and the phase rewards ask for.
        m_Player->m_Cup = 50;
        // Makes the new role the client's own; tests set this id to 0 to see the store without a
        // player.
        m_World->m_ClientPlayerID = kRole;
        // The gift box was taken a moment ago; the win-count reward is claimed.
        R().m_DayGiftBoxTime = kNow + 10;
        // Rebate 91 has a limit of 1, so a count of 1 uses it up. The tutorial tests erase the
        // entry to make it claimable again.
        R().m_RebateCounts[91] = 1;
        // Drops whatever set-up sent, so a test sees only its own messages.
        Conn().m_Sent.clear();
    }

    QuestData& Q() { return m_Data->m_Quest; }
    RebateData& R() { return m_Data->m_Rebate; }
    // Hands the body straight to the store, without the message id and the two-byte size in front.
    // Only the tests that go through Receive can check the events. The stream is a local that must
    // outlive the reader.
    void Sync(std::initializer_list<Bytes> sections) {
        const Bytes body = Cat({Bytes{0}, Cat(sections)});
        ByteStream stream;
        stream.Assign(body);
        BinaryReader reader(stream);
        Q().UpdateAllData(reader, static_cast<int32_t>(body.size()));
    }
    Player* m_Player = nullptr;
};

// --- the quest sync --------------------------------------------------------------------------

TEST_F(QuestStoreTest, TheSyncMessageFillsEveryPartAndFiresItsEvent) {
    // Section 1 has a count, then id, flag and progress of each quest. Section 2 has a count, then
    // group, index and progress. Section 3 puts the main-line id between the count and the daily
    // ids. Section 4 has phase, unlock flag, exp and day count, then the days.
    const Bytes sections =
        Cat({Section(1, Cat({Bytes{2}, U16(1), Bytes{0}, I32(2), U16(2), Bytes{1}, I32(3)})),
             Section(2, Cat({Bytes{1}, Bytes{4}, U16(2), I32(9)})),
             Section(3, Cat({Bytes{2}, U16(10), U16(3), U16(1)})),
             Section(4, Cat({Bytes{1, 1}, I32(120), Bytes{2}, ChallengeDay(1001, 2, 1),
                             ChallengeDay(1012, 0, 0)}))});
    // The size written into the message covers the leading byte as well as the sections.
    const Bytes body = Cat({Bytes{0}, sections});
    m_Client->Receive(
        VarMsg(s2c_sync_quest_all_data, Cat({U16(static_cast<uint16_t>(body.size())), body})));

    ASSERT_EQ(Q().m_QuestInfos.size(), 2u);
    EXPECT_FALSE(Q().GetQuestInfo(1)->m_IsFinish);
    EXPECT_EQ(Q().GetQuestInfo(1)->m_AchieveCount, 2);
    EXPECT_TRUE(Q().GetQuestInfo(2)->m_IsFinish);
    // Checked before the subscripts below, which would otherwise create the missing entry and hide
    // the failure.
    ASSERT_EQ(Q().m_MainQuests.count(4), 1u);
    EXPECT_EQ(Q().m_MainQuests[4].m_CurIndex, 2);
    EXPECT_EQ(Q().m_MainQuests[4].m_AchieveCount, 9);
    EXPECT_EQ(Q().m_MainLineQuestID, 10);
    EXPECT_EQ(Q().m_DayQuestIDs, (std::vector<int32_t>{3, 1}));
    // Positions count from 0 in the order received, so position 1 is the second id; position 2 is
    // past the end and gives 0.
    EXPECT_EQ(Q().GetDayQuestID(1), 1);
    EXPECT_EQ(Q().GetDayQuestID(2), 0);
    EXPECT_EQ(Q().m_CurActivityQuestIndex, 1);
    EXPECT_EQ(Q().m_UnlockSpecialActivityQuest, 1);
    EXPECT_EQ(Q().m_ChallegeQuestExp, 120);
    const std::vector<QuestData::QuestInfo>* second = Q().GetActivityDayQuests(2);
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->size(), 11u);
    // 1012 + 10: the last of eleven consecutive ids.
    EXPECT_EQ(second->back().m_QuestID, 1022);
    const std::vector<QuestData::QuestInfo>* first = Q().GetActivityDayQuests(1);
    ASSERT_NE(first, nullptr);
    // The day was built with two claimed quests, so positions 0 and 1 carry the flag and position
    // 2 is the first without it.
    EXPECT_TRUE((*first)[1].m_IsFinish);
    EXPECT_FALSE((*first)[2].m_IsFinish);
    EXPECT_EQ((*first)[2].m_AchieveCount, 1);
    EXPECT_EQ(Q().GetActivityDayQuests(3), nullptr);
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnSyncQuestAllData), 1);
}

struct SectionCase {
    const char* name;
    Bytes section;
    // Takes the store as const, so a check cannot add an entry to a map by looking it up.
    std::function<void(const QuestData&)> check;
};

class QuestSectionTest : public QuestStoreTest,
                         public ::testing::WithParamInterface<SectionCase> {};

// Before each case the store holds quest 99, group 7, daily quests 4 and 5, main line 3 and a
// challenge day.
TEST_P(QuestSectionTest, ReplacesItsPartOnly) {
    // Puts something into every part first, so that a check can tell a part that was replaced from
    // one that was left alone.
    Q().UpdateQuestInfo(99, false, 1);
    Q().UpdateMainQuest(7, 1, 1);
    Q().m_DayQuestIDs = {4, 5};
    Q().m_MainLineQuestID = 3;
    // Key 0 is the first day here, while GetActivityDayQuests counts days from 1.
    Q().m_ActivityQuests[0].resize(11);
    Sync({GetParam().section});
    GetParam().check(Q());
}

const SectionCase kSectionCases[] = {
    {"section 3 with count 0", Section(3, Cat({Bytes{0}, U16(10)})),
     [](const QuestData& q) {
         // The count covers the daily ids only: with 0 of them the main-line id is still read, and
         // the old daily list is emptied. Quest 99 from another section stays.
         EXPECT_EQ(q.m_MainLineQuestID, 10);
         EXPECT_TRUE(q.m_DayQuestIDs.empty());
         EXPECT_EQ(q.m_QuestInfos.size(), 1u);
     }},
    {"section 1 empties the quests first", Section(1, Cat({Bytes{1}, U16(2), Bytes{0}, I32(1)})),
     [](const QuestData& q) {
         EXPECT_EQ(q.GetQuestInfo(99), nullptr);
         EXPECT_NE(q.GetQuestInfo(2), nullptr);
         EXPECT_EQ(q.m_MainQuests.size(), 1u);
     }},
    {"section 1 whose count runs past it", Section(1, Cat({Bytes{2}, U16(2), Bytes{0}, I32(1)})),
     [](const QuestData& q) {
         // The section announces two quests but holds one. Even that complete record is not taken,
         // and the old quest 99 is not cleared: the length is judged before anything changes.
         EXPECT_NE(q.GetQuestInfo(99), nullptr);
         EXPECT_EQ(q.GetQuestInfo(2), nullptr);
     }},
    {"section 2 empties the groups first", Section(2, Cat({Bytes{1}, Bytes{3}, U16(4), I32(6)})),
     [](const QuestData& q) {
         EXPECT_EQ(q.m_MainQuests.count(7), 0u);
         ASSERT_EQ(q.m_MainQuests.count(3), 1u);
         EXPECT_EQ(q.m_MainQuests.at(3).m_CurIndex, 4);
     }},
    {"section 4 without days", Section(4, Cat({Bytes{1, 0}, I32(5), Bytes{0}})),
     [](const QuestData& q) {
         // No days is valid: the old day goes, and the phase and exp in front of the count are
         // still taken.
         EXPECT_TRUE(q.m_ActivityQuests.empty());
         EXPECT_EQ(q.m_CurActivityQuestIndex, 1);
         EXPECT_EQ(q.m_ChallegeQuestExp, 5);
     }},
    {"section 4 short of its second day",
     Section(4, Cat({Bytes{1, 0}, I32(5), Bytes{2}, ChallengeDay(1001, 0, 0)})),
     [](const QuestData& q) {
         EXPECT_EQ(q.m_ActivityQuests.size(), 1u);
         // The header carried phase 1 and exp 5, but both stay at 0 because the second announced
         // day is absent.
         EXPECT_EQ(q.m_CurActivityQuestIndex, 0);
         EXPECT_EQ(q.m_ChallegeQuestExp, 0);
     }},
    {"a type the store does not read", Section(9, Bytes{1, 2, 3}),
     [](const QuestData& q) {
         // An unknown type leaves the parts as they were instead of being read as one of the known
         // sections.
         EXPECT_EQ(q.m_MainLineQuestID, 3);
         EXPECT_EQ(q.m_DayQuestIDs, (std::vector<int32_t>{4, 5}));
     }},
};
INSTANTIATE_TEST_SUITE_P(Sections, QuestSectionTest, ::testing::ValuesIn(kSectionCases),
                         CaseName{});

// --- the tutorial step of the main line ------------------------------------------------------

struct GuideCase {
    const char* name;
    bool fullSync;
    uint16_t mainLineID;
    bool winRewardClaimable;
    std::vector<int32_t> startedSteps;
    // The value left afterwards tells the outcome: 0 when the step was started, 33 when it is kept
    // for later, 5 when the preset was not touched.
    int32_t nextGuideID;
};

class QuestGuideTest : public QuestStoreTest, public ::testing::WithParamInterface<GuideCase> {};

// Step 33 needs both main-line quest 102 and an unclaimed rebate 91. The full sync starts it at
// once through an event and leaves 0 behind; the single message only notes 33. Without either
// condition neither happens.
TEST_P(QuestGuideTest, MainLine102WithTheWinRewardsOffersStep33) {
    const GuideCase& c = GetParam();
    if (c.winRewardClaimable) {
        // Undoes the claim made in SetUp: with no count stored, the limit of 1 is free again.
        R().m_RebateCounts.erase(91);
    }
    DataManager::Inst->m_Quest.m_NextGuideID = 5;
    // The shown tutorial window takes a started step from the bus.
    std::vector<int32_t> steps;
    m_Recorder->m_OnEvent = [&](int32_t evt) {
        if (evt == EVENT_TYPE_N_OnNotifyPlayerBeginGuide) {
            // The argument belongs to the event being delivered, so it is read inside the handler
            // and not after Receive returns.
            steps.push_back(EventManager::Inst().m_Arg1);
        }
    };
    if (c.fullSync) {
        // Count 0 sends no daily quests, so the main-line id is all this sync brings.
        const Bytes body = Cat({Bytes{0}, Section(3, Cat({Bytes{0}, U16(c.mainLineID)}))});
        m_Client->Receive(
            VarMsg(s2c_sync_quest_all_data, Cat({U16(static_cast<uint16_t>(body.size())), body})));
    } else {
        m_Client->Receive(Cat({U16(s2c_sync_main_line_questid), U16(c.mainLineID)}));
        EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnSyncMainLineQuestID), 1);
    }
    EXPECT_EQ(Q().m_MainLineQuestID, c.mainLineID);
    EXPECT_EQ(steps, c.startedSteps);
    EXPECT_EQ(DataManager::Inst->m_Quest.m_NextGuideID, c.nextGuideID);
}

const GuideCase kGuideCases[] = {
    {"full sync starts it at once", true, 102, true, {33}, 0},
    {"the single message leaves it for later", false, 102, true, {}, 33},
    {"full sync with the win rewards claimed", true, 102, false, {}, 5},
    {"the single message with another quest", false, 103, true, {}, 5},
};
INSTANTIATE_TEST_SUITE_P(Cases, QuestGuideTest, ::testing::ValuesIn(kGuideCases), CaseName{});

// --- progress by goal ------------------------------------------------------------------------

struct ProgressCase {
    const char* name;
    int32_t questID;
    std::function<void(DataManager&, World&, Player&)> setUp;
    int32_t count;
};

class QuestProgressTest : public QuestStoreTest,
                          public ::testing::WithParamInterface<ProgressCase> {};

// Every quest also has a stored progress of 4.
TEST_P(QuestProgressTest, CountsTheQuestsGoal) {
    const ProgressCase& c = GetParam();
    // No computed goal in the table comes to 4, so a 4 shows that the stored record was used.
    // Quest 77 gets a record too and must still give 0, because it has no row.
    Q().UpdateQuestInfo(c.questID, false, 4);
    // Cases that need no change pass nullptr, and calling an empty std::function would throw.
    if (c.setUp) {
        c.setUp(*m_Data, *m_World, *m_Player);
    }
    EXPECT_EQ(Q().GetAchieveCount(c.questID), c.count);
}

const ProgressCase kProgressCases[] = {
    {"cups of the client player", 10, nullptr, 50},
    {"cups without a client player", 10,
     [](DataManager&, World& w, Player&) { w.m_ClientPlayerID = 0; }, 0},
    {"friends", 11,
     [](DataManager& d, World&, Player&) {
         // Three friends against a goal of two: the answer is 3, so the count is not capped at the
         // goal.
         for (int i = 0; i < 3; ++i) {
             d.m_Friend.m_FriendInfos.push_back(std::make_unique<FriendData::FriendInfo>());
         }
     },
     3},
    {"in a guild", 12, [](DataManager&, World&, Player& p) { p.m_TongID = 8; }, 7},
    {"in no guild", 12, nullptr, 0},
    {"achievement points", 20,
     [](DataManager& d, World&, Player&) {
         // 35 of the 50 points asked for; the number comes from the currency, not from the stored
         // progress.
         d.m_Player.SetCurrency(static_cast<int32_t>(LogicDef::CURRENCY_TYPE::ctAchievePoint), 35);
     },
     35},
    {"a stored count", 2, nullptr, 4},
    {"a quest without a row", 77, nullptr, 0},
};
INSTANTIATE_TEST_SUITE_P(Goals, QuestProgressTest, ::testing::ValuesIn(kProgressCases), CaseName{});

// --- the quest window's red dots -------------------------------------------------------------

struct RedCase {
    const char* name;
    std::function<void(QuestData&, RebateData&, Player&)> setUp;
    // Types 0 (the lobby), 1 (daily), 2 (achievements), 3 (main line).
    std::array<bool, 4> red;
};

class QuestRedTest : public QuestStoreTest, public ::testing::WithParamInterface<RedCase> {};

TEST_P(QuestRedTest, AnswersEachTab) {
    const RedCase& c = GetParam();
    // Four daily quests on purpose: a finished quest in the fourth place must not light the dot,
    // as one of the rows shows.
    Q().m_DayQuestIDs = {1, 2, 3, 4};
    Q().m_MainLineQuestID = 10;
    // Runs after the defaults above, so a case can override them, as the one that sets the main
    // line to 0 does.
    c.setUp(Q(), R(), *m_Player);
    // In each row the lobby's answer, type 0, is true exactly when one of the three tabs is.
    for (int32_t type = 0; type < 4; ++type) {
        EXPECT_EQ(Q().IsShowQuestRed(type), c.red[type]) << "type " << type;
    }
}

// Uses up the limit of both main-line rewards. With none left, the main-line tab stays dark even
// at 150 cups, where quest 10 has reached its goal of 100.
void MainLineCollected(RebateData& r) {
    r.m_RebateCounts[1081] = 1;
    r.m_RebateCounts[1082] = 1;
}

const RedCase kRedCases[] = {
    {"nothing to claim", [](QuestData&, RebateData&, Player&) {}, {false, false, false, false}},
    {"main line collected with the gift box due",
     [](QuestData&, RebateData& r, Player& p) {
         MainLineCollected(r);
         p.m_Cup = 150;
         r.m_RebateCounts[2011] = 1;
         r.m_RebateCounts[100] = 2;
         // One second past the due time and two of three claims used, so the box can be taken. A
         // time equal to now is still not due, as a later row shows.
         r.m_DayGiftBoxTime = kNow - 1;
     },
     {true, true, false, false}},
    {"three gift-box claims",
     [](QuestData&, RebateData& r, Player&) {
         // Reaches the limit of 3, so a due time in the past no longer matters.
         r.m_RebateCounts[100] = 3;
         r.m_DayGiftBoxTime = kNow - 1;
     },
     {false, false, false, false}},
    {"the gift box not yet due",
     [](QuestData&, RebateData& r, Player&) { r.m_DayGiftBoxTime = kNow; },
     {false, false, false, false}},
    {"a daily quest done",
     [](QuestData& q, RebateData&, Player&) { q.UpdateQuestInfo(3, false, 3); },
     {true, true, false, false}},
    {"a daily quest done and claimed",
     [](QuestData& q, RebateData&, Player&) { q.UpdateQuestInfo(3, true, 3); },
     {false, false, false, false}},
    {"only the fourth daily quest done",
     [](QuestData& q, RebateData&, Player&) { q.UpdateQuestInfo(4, false, 3); },
     {false, false, false, false}},
    {"an achievement reached",
     [](QuestData&, RebateData& r, Player& p) {
         MainLineCollected(r);
         p.m_Cup = 150;
     },
     {true, false, true, false}},
    {"the main line's reward can be claimed",
     [](QuestData& q, RebateData& r, Player& p) {
         // Without a current quest, the dot can come only from reward 1081, which is within reach
         // at 150 cups.
         q.m_MainLineQuestID = 0;
         p.m_Cup = 150;
         r.m_RebateCounts[2011] = 1;
     },
     {true, false, false, true}},
    {"the main-line quest reached",
     [](QuestData&, RebateData& r, Player& p) {
         p.m_Cup = 150;
         r.m_RebateCounts[2011] = 1;
         // The next reward, 1082, needs 999 cups, so the dot comes from quest 10 itself, and it
         // can because a reward is still left to collect.
         r.m_RebateCounts[1081] = 1;
     },
     {true, false, false, true}},
};
INSTANTIATE_TEST_SUITE_P(States, QuestRedTest, ::testing::ValuesIn(kRedCases), CaseName{});

// --- the challenge ---------------------------------------------------------------------------

TEST_F(QuestStoreTest, SpecialChallengeQuestsShowNoRedDotUntilUnlocked) {
    // Phase 0, special quests locked, and one day without progress: every quest falls short of its
    // goal of 1.
    Sync({Section(4, Cat({Bytes{0, 0}, I32(0), Bytes{1}, ChallengeDay(1001, 0, 0)}))});
    EXPECT_FALSE(Q().IsShowChallegeQuestNotice(1));
    EXPECT_FALSE(Q().IsShowChallegeNotice());

    // Position 2 is special: done, but locked.
    m_Client->Receive(Cat({U16(s2c_sync_activity_quest_data), Bytes{0, 2, 0}, I32(1)}));
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnSyncActivityQuestData), 1);
    // The message counts days from 0 but positions from 1: day 0, position 2 lands on the second
    // quest of day 1.
    EXPECT_EQ(Q().GetActivityDayQuests(1)->at(1).m_AchieveCount, 1);
    EXPECT_TRUE(Q().IsSpecialActivityQuest(2));
    EXPECT_FALSE(Q().IsShowChallegeQuestNotice(1));
    EXPECT_FALSE(Q().IsShowChallegeNotice());

    // Sends phase 0, unlocked and 40 exp. The quest records do not change, so the dots that appear
    // below come from the unlock alone.
    m_Client->Receive(Cat({U16(s2c_sync_activity_quest_base_data), Bytes{0, 1}, I32(40)}));
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnSyncActivityQuestBaseData), 1);
    EXPECT_EQ(Q().m_ChallegeQuestExp, 40);
    EXPECT_TRUE(Q().IsShowChallegeQuestNotice(1));
    EXPECT_TRUE(Q().IsShowChallegeNotice());
    EXPECT_FALSE(Q().IsShowChallegeQuestNotice(2)) << "a day the store does not hold";

    // Claimed: nothing left but the phase reward, which needs 100 cups.
    m_Client->Receive(Cat({U16(s2c_sync_activity_quest_data), Bytes{0, 2, 1}, I32(1)}));
    EXPECT_FALSE(Q().IsShowChallegeNotice());
    // Both phase rewards ask for 100 cups, so reaching them brings the notice back with no quest
    // left to claim.
    m_Player->m_Cup = 100;
    EXPECT_TRUE(Q().IsShowChallegeNotice());
    m_World->m_ClientPlayerID = 0;
    EXPECT_FALSE(Q().IsShowChallegeNotice()) << "the feature is closed without a player";
}

TEST_F(QuestStoreTest, AChallengeUpdateOutsideTheStoredDaysChangesNothing) {
    Sync({Section(4, Cat({Bytes{0, 0}, I32(0), Bytes{1}, ChallengeDay(1001, 0, 0)}))});
    const auto before = Q().m_ActivityQuests;
    // One day is stored, so day index 1 does not exist; position 0 lies before the first quest and
    // 12 after the eleventh. Each update carries a claimed flag and a progress of 9, so a stray
    // write would show in the comparison.
    for (const Bytes& update : {Bytes{1, 1, 1}, Bytes{0, 0, 1}, Bytes{0, 12, 1}}) {
        m_Client->Receive(Cat({U16(s2c_sync_activity_quest_data), update, I32(9)}));
    }
    ASSERT_EQ(Q().m_ActivityQuests.size(), 1u);
    for (std::size_t i = 0; i < 11; ++i) {
        EXPECT_EQ(Q().m_ActivityQuests[0][i].m_AchieveCount, before.at(0)[i].m_AchieveCount);
        EXPECT_FALSE(Q().m_ActivityQuests[0][i].m_IsFinish);
    }
    // The event follows every message, even one that changed nothing, so a listener cannot take it
    // as proof of a change.
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnSyncActivityQuestData), 3);
}

struct PhaseCase {
    const char* name;
    int64_t sinceStart;
    int64_t endFromNow;  // -1: not started (0)
};

class QuestPhaseTest : public QuestStoreTest, public ::testing::WithParamInterface<PhaseCase> {};

// A = 3 days, B = 2 days from the start 1,699,000,000.
TEST_P(QuestPhaseTest, EndsTheCurrentPhase) {
    const PhaseCase& c = GetParam();
    // The sum is made in 64 bits and then narrowed for the clock; the latest case, six days in,
    // gives 1,699,518,400, which fits 32 bits.
    const int64_t now = 1699000000 + c.sinceStart;
    m_World->m_CurTime = static_cast<int32_t>(now);
    // When no phase is running, the answer is a plain 0, not the current time.
    const int32_t expected = c.endFromNow < 0 ? 0 : static_cast<int32_t>(now + c.endFromNow);
    EXPECT_EQ(Q().GetQuestActitiyEndTime(), expected);
}

// A cycle lasts 3 + 2 = 5 days. Four days in, the first phase is over and one day of the second is
// left. Six days in is day 1 of the next cycle, with two of its three days left. An elapsed time
// of exactly 0 or 5 days counts as not running and gives 0.
const PhaseCase kPhaseCases[] = {
    {"four days in, the second phase", 4 * kDay, kDay},
    {"one day in, the first phase", kDay, 2 * kDay},
    {"six days in, the next cycle's first phase", 6 * kDay, 2 * kDay},
    {"before the start", -kDay, -1},
    {"at the start", 0, -1},
    {"at a cycle's end", 5 * kDay, -1},
};
INSTANTIATE_TEST_SUITE_P(Times, QuestPhaseTest, ::testing::ValuesIn(kPhaseCases), CaseName{});

TEST_F(QuestStoreTest, TheQuestExpComesFromThePhasesList) {
    // Position 3 is 30 in the first list, 10|20|30|40. The second list, 5|7, is shorter, so its
    // last entry, 7, is used. A phase without a list gives 0.
    const std::pair<int32_t, int32_t> cases[] = {{0, 30}, {1, 7}, {2, 0}};
    for (auto [phase, exp] : cases) {
        Q().m_CurActivityQuestIndex = phase;
        EXPECT_EQ(Q().GetActivityQuestDropExp(3), exp) << "phase " << phase;
    }
    Q().m_CurActivityQuestIndex = 0;
    EXPECT_EQ(Q().GetActivityQuestDropExp(1), 10);
    EXPECT_EQ(Q().GetActivityQuestDropExp(0), 0) << "before the first position";
}

// --- the next main-line claim ----------------------------------------------------------------

struct ClaimCase {
    const char* name;
    std::vector<int32_t> collected;
    int32_t cups;
    int32_t mainLineID;
    // The complete messages in the order sent; an empty list means that nothing may go out.
    std::vector<Bytes> sent;
    bool prematchShown;
};

class QuestClaimTest : public QuestStoreTest, public ::testing::WithParamInterface<ClaimCase> {};

// A reward within reach is claimed before the quest is looked at. Otherwise a finished quest is
// claimed, and an unfinished one opens the window for its goal. With every reward collected, or a
// quest that has no row, nothing happens, and no branch shows a notice.
TEST_P(QuestClaimTest, ClaimsOrGoesToTheGoal) {
    const ClaimCase& c = GetParam();
    for (int32_t id : c.collected) {
        R().m_RebateCounts[id] = 1;
    }
    m_Player->m_Cup = c.cups;
    Q().m_MainLineQuestID = c.mainLineID;
    Q().RequestMainLineQuest();
    EXPECT_EQ(TakeSent(), c.sent);
    EXPECT_EQ(Shown(UI_WND::WT_PrematchPanel), c.prematchShown);
    if (c.prematchShown) {
        EXPECT_EQ(zvtest::ShowParams(m_UI->m_WndMgr->GetPanel(UI_WND::WT_PrematchPanel)),
                  (std::array<int32_t, 4>{0, 0, 0, 0}));
    }
    EXPECT_TRUE(TakeNotices().empty());
}

// With 150 cups reward 1081 goes first although quest 10 is done as well. Once 1081 is collected,
// 1082 is out of reach at 999 cups, and quest 10 decides: 50 cups open the window, 150 claim it.
const ClaimCase kClaimCases[] = {
    {"the next reward can be claimed",
     {},
     150,
     10,
     {Cat({U16(c2s_request_rebate_present), U16(1081), I32(0), Bytes{1}})},
     false},
    {"the quest's goal not reached", {1081}, 50, 10, {}, true},
    {"the quest done",
     {1081},
     150,
     10,
     {Cat({U16(c2s_request_get_quest_present), U16(10)})},
     false},
    {"the quest without a row", {1081}, 150, 55, {}, false},
    {"every reward collected", {1081, 1082}, 150, 10, {}, false},
};
INSTANTIATE_TEST_SUITE_P(Branches, QuestClaimTest, ::testing::ValuesIn(kClaimCases), CaseName{});

// --- the single updates and the logout -------------------------------------------------------

TEST_F(QuestStoreTest, TheSingleUpdatesOverwriteTheirRecords) {
    // Quest 5 has no row in the table, and its record is stored all the same. The second message
    // for it replaces both the flag and the progress.
    m_Client->Receive(Cat({U16(s2c_sync_quest_data), U16(5), Bytes{0}, I32(2)}));
    m_Client->Receive(Cat({U16(s2c_sync_quest_data), U16(5), Bytes{1}, I32(3)}));
    m_Client->Receive(Cat({U16(s2c_sync_main_quest_data), Bytes{2}, U16(6), I32(8)}));
    ASSERT_NE(Q().GetQuestInfo(5), nullptr);
    EXPECT_TRUE(Q().GetQuestInfo(5)->m_IsFinish);
    EXPECT_EQ(Q().GetQuestInfo(5)->m_AchieveCount, 3);
    ASSERT_EQ(Q().m_MainQuests.count(2), 1u);
    EXPECT_EQ(Q().m_MainQuests[2].m_CurIndex, 6);
    EXPECT_EQ(Q().m_MainQuests[2].m_AchieveCount, 8);
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnSyncQuestData), 2);
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnSyncMainQuestData), 1);
}

TEST_F(QuestStoreTest, ClearingKeepsTheChallenge) {
    Sync({Section(1, Cat({Bytes{1}, U16(2), Bytes{0}, I32(1)})),
          Section(2, Cat({Bytes{1}, Bytes{3}, U16(4), I32(6)})),
          Section(3, Cat({Bytes{1}, U16(10), U16(2)})),
          Section(4, Cat({Bytes{1, 1}, I32(5), Bytes{1}, ChallengeDay(1001, 0, 0)}))});
    // Clears through the data manager, so this also covers that it passes the call on to the quest
    // store.
    m_Data->ClearData();
    EXPECT_TRUE(Q().m_QuestInfos.empty());
    EXPECT_TRUE(Q().m_MainQuests.empty());
    EXPECT_TRUE(Q().m_DayQuestIDs.empty());
    EXPECT_EQ(Q().m_MainLineQuestID, 0);
    // Phase, unlock flag, exp and days survive the clear, so old challenge data stays readable
    // until the next section 4 replaces it.
    EXPECT_EQ(Q().m_CurActivityQuestIndex, 1);
    EXPECT_EQ(Q().m_UnlockSpecialActivityQuest, 1);
    EXPECT_EQ(Q().m_ChallegeQuestExp, 5);
    EXPECT_EQ(Q().m_ActivityQuests.size(), 1u);
}

}  // namespace

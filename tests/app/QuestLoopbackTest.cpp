// The quest store against the bundled game-server rules on loopback: the quest sync of the login
// data, with the challenge's two days, arrives before the login data is complete and is named in
// the login line.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/DataManager.h"
#include "platform/engine/Clock.h"
#include "tests/support/NetClientTestSupport.h"
#include "tests/support/StoreLoopbackTestSupport.h"

using namespace game;

namespace {

// Brings the client to a held game-server session in the fixture's set-up, so the test body starts
// with only the login data still to wait for. The test pumps until that data is complete, then
// checks the order of the two events, the store's contents and the log line without pumping again.
class QuestLoopbackTest : public zvtest::StoreLoopbackTest {
protected:
    void SetUp() override {
        StoreLoopbackTest::SetUp();
        platform::engine::Clock::Instance().UseManual(0);
        // A fatal failure here or in the wait below keeps the test body from running without a
        // session.
        ASSERT_TRUE(m_Client->StartConnect("127.0.0.1", m_Peer.Port(), 42));
        ASSERT_TRUE(PumpUntil([&] { return m_Client->CheckSocketValid(); }, false));
    }
    QuestData& Q() { return m_Data->m_Quest; }
};

TEST_F(QuestLoopbackTest, TheQuestSyncOfTheLoginData) {
    ASSERT_TRUE(PumpUntil([&] { return Count(EVENT_TYPE_N_OnSyncLoginData) == 1; }, false));
    EXPECT_EQ(Count(EVENT_TYPE_N_OnSyncQuestAllData), 1);
    const auto& events = m_Events->m_Events;
    // std::find gives end() for an event that never came, which would let a missing login event
    // pass as later; the two counts of 1 above rule that out.
    EXPECT_LT(std::find(events.begin(), events.end(), EVENT_TYPE_N_OnSyncQuestAllData),
              std::find(events.begin(), events.end(), EVENT_TYPE_N_OnSyncLoginData));

    ASSERT_EQ(Q().m_QuestInfos.size(), 3u);
    ASSERT_NE(Q().GetQuestInfo(2), nullptr);
    EXPECT_TRUE(Q().GetQuestInfo(2)->m_IsFinish);
    EXPECT_EQ(Q().GetQuestInfo(3)->m_AchieveCount, 10);
    // Checked before the lookup below, since a map's operator[] would add an empty entry for a
    // missing key.
    ASSERT_EQ(Q().m_MainQuests.count(1), 1u);
    EXPECT_EQ(Q().m_MainQuests[1].m_CurIndex, 2);
    EXPECT_EQ(Q().m_MainLineQuestID, 104);
    EXPECT_EQ(Q().m_DayQuestIDs, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(Q().m_CurActivityQuestIndex, 0);
    EXPECT_EQ(Q().m_UnlockSpecialActivityQuest, 0);
    EXPECT_EQ(Q().m_ChallegeQuestExp, 120);
    ASSERT_EQ(Q().m_ActivityQuests.size(), 2u);
    const std::vector<QuestData::QuestInfo>& first = *Q().GetActivityDayQuests(1);
    const std::vector<QuestData::QuestInfo>& second = *Q().GetActivityDayQuests(2);
    EXPECT_EQ(first.front().m_QuestID, 1001);
    EXPECT_TRUE(first[1].m_IsFinish);
    EXPECT_FALSE(first[2].m_IsFinish);
    EXPECT_EQ(first.back().m_AchieveCount, 11);
    EXPECT_EQ(second.back().m_QuestID, 1022);
    EXPECT_EQ(second.back().m_AchieveCount, 0);
    // The figures restate the store checked above: 3 quest infos, 3 day quest IDs, quest 104 and 2
    // activity days.
    EXPECT_EQ(zvtest::CountLines("quests 3, daily 3, main-line quest 104, challenge days 2"), 1);
}

}  // namespace

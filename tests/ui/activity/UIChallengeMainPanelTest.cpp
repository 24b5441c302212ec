// The challenge quest on the bundled account: each variant's ids and background, the order of a
// day's rows around its advert, special quests while locked, the claim's day, the points bar and
// the ladder, the text keys of the goals, and the backgrounds given back.
#include "ui/activity/UIChallengeMainPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/EventType.h"
#include "data/DataManager.h"
#include "net/NetProtocol.h"
#include "platform/ui/ProgressBar.h"
#include "tests/ui/activity/ActivityTestSupport.h"
#include "ui/core/UIResManager.h"

using namespace game;

namespace {

using Key = CONST_CONFIG_KEY;
// Every control path starts with this name: At joins it to a child with a dot, and checks on the
// window's own pages pass it bare.
constexpr const char* kWnd = "WT_ChallengeMain";
// The first variant's advert rewards of days 1 to 3 (none for days 4 and 5).
constexpr int32_t kDayOneAdvert = 1931;

// Each test writes the quest data directly, opens the window through the harness and reads the
// result back through the driver or the panel's own fields. The data has to be in place before
// Open, because the first checks follow the show without any further sync event.
class ChallengeQuestTest : public zvtest::ActivityWindowTest {
protected:
    void SetUp() override {
        zvtest::ActivityWindowTest::SetUp();
        // Five quests of one day: position 5 is the special one.
        Tables().m_QuestSettings.Insert(9001, QuestSetting{9001, 3, 1, 0, 0, 101, 1, 0, 3});
        // The last number is the target count. 9002 needs 2, which its goal text shows later, 9001
        // needs 3 and the three quests of the loop below need 1 each.
        Tables().m_QuestSettings.Insert(9002, QuestSetting{9002, 3, 1, 0, 0, 101, 58, 4, 2});
        for (int32_t id : {9003, 9004, 9005}) {
            Tables().m_QuestSettings.Insert(id, QuestSetting{id, 3, 1, 0, 0, 101, 1, 0, 1});
        }
        // The special position counts from 1 within a day's list, so 5 means the entry of quest
        // 9005.
        SetValues(Key::cskQuestActivitySpecialIndex, {5});
        Quest().m_CurActivityQuestIndex = 0;
        Quest().m_UnlockSpecialActivityQuest = 0;
        Quest().m_ChallegeQuestExp = 0;
        Quest().m_ActivityQuests.clear();
    }
    QuestData& Quest() { return m_Harness.Data().m_Quest; }
    // Day (1-based) of quests 9001 to 9005: 1 and 3 open, 2 and 4 finished, 5 (special) reached.
    void FillDay(int32_t day) {
        // Days are stored from 0, so day 4 goes to key 3. Each entry holds the quest id, whether
        // it is finished and the count achieved so far.
        Quest().m_ActivityQuests[day - 1] = {
            {9001, false, 1}, {9002, true, 2}, {9003, false, 0}, {9004, true, 1}, {9005, false, 1}};
    }
    // The clock moves on half a second before the panel is handed back, so callers read the window
    // once the show has had time to settle.
    UIChallengeMainPanel* Open() {
        m_Harness.Open(UI_WND::WT_ChallengeMain, 1);
        m_Harness.Advance(0.5f);
        return m_Harness.Window<UIChallengeMainPanel>(UI_WND::WT_ChallengeMain);
    }
    void Close() {
        m_Harness.Hide(UI_WND::WT_ChallengeMain);
        m_Harness.Advance(0.5f);
    }
    static std::string At(const std::string& child) { return std::string(kWnd) + "." + child; }
    std::string QuestRow(int index) { return RowPath(At("questPage.questList"), index); }
    // An id without an entry counts as 0, so a texture not loaded and one fully given back read
    // the same.
    int Count(int32_t resID) const {
        const auto& counts = m_Harness.UI().m_ResMgr->m_LoadedRefCount;
        const auto it = counts.find(resID);
        return it != counts.end() ? it->second : 0;
    }
};

TEST_F(ChallengeQuestTest, EachVariantShowsItsOwnGroupsUnlockAndBackground) {
    // Each variant has its own pair of groups, redeem id and background. The other variant's
    // background is listed too, so that loading both would be noticed.
    const struct {
        int32_t variant;
        int32_t rebates, adverts, redeem, bg, otherBg;
    } cases[] = {{0, 191, 193, 114, 244, 245}, {1, 192, 194, 115, 245, 244}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        Quest().m_CurActivityQuestIndex = c.variant;
        UIChallengeMainPanel* window = Open();
        EXPECT_EQ(window->_showRebateGroup, c.rebates);
        EXPECT_EQ(window->_showAdGroup, c.adverts);
        EXPECT_EQ(window->_showRedeemID, c.redeem);
        EXPECT_EQ(m_Harness.Driver().Page(kWnd, "index"), c.variant);
        EXPECT_EQ(m_Harness.Driver().Page(kWnd, "tab"), 1) << "opens on the quests";
        EXPECT_EQ(Count(c.bg), 1);
        EXPECT_EQ(Count(c.otherBg), 0);
        Close();
        // The next case expects this background at 0 as its otherBg, so a reference left over here
        // would also fail that case.
        EXPECT_EQ(Count(c.bg), 0);
        EXPECT_EQ(Count(c.otherBg), 0);
    }
    // Another variant loads nothing and keeps the last ids.
    Quest().m_CurActivityQuestIndex = 2;
    UIChallengeMainPanel* window = Open();
    // 192 is the rebate group of variant 1, the last case of the table, so this check depends on
    // the order of the cases above.
    EXPECT_EQ(window->_showRebateGroup, 192);
    EXPECT_EQ(Count(244) + Count(245), 0);
    Close();
}

// In _showQuestIndexs a 0 stands for the advert and 1 to 5 for the quests by position. Open quests
// come before finished ones. An unwatched advert leads the list, and a watched one drops behind
// the open quests 1, 3 and 5 but stays ahead of the finished 2 and 4.
TEST_F(ChallengeQuestTest, TheAdvertGoesFirstUntilWatchedAndADayWithoutOneHasNone) {
    const struct {
        const char* name;
        int32_t day;
        int32_t watched;
        std::vector<int32_t> rows;
    } cases[] = {{"waiting advert", 1, 0, {0, 1, 3, 5, 2, 4}},
                 {"watched advert", 1, 1, {1, 3, 5, 0, 2, 4}},
                 {"no advert that day", 4, 0, {1, 3, 5, 2, 4}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only one day is filled per case. The window opens on the last day present, so a day left
        // from the case before could move the tab.
        Quest().m_ActivityQuests.clear();
        FillDay(c.day);
        m_Harness.Data().m_Rebate.m_RebateCounts[kDayOneAdvert] = c.watched;
        UIChallengeMainPanel* window = Open();
        EXPECT_EQ(m_Harness.Driver().Page(At("questPage"), "tab"), c.day - 1) << "the last day";
        EXPECT_EQ(window->_showQuestIndexs, c.rows);
        EXPECT_FALSE(m_Harness.Driver().Visible(At("questPage.empty")));
        const auto advert = std::find(c.rows.begin(), c.rows.end(), 0);
        if (advert != c.rows.end()) {
            // The advert's place in the expected order is also its row: 0 while it waits and 3
            // once watched, after quests 1, 3 and 5.
            const std::string row = QuestRow(static_cast<int>(advert - c.rows.begin()));
            EXPECT_EQ(m_Harness.Driver().Page(row, "collect"), c.watched > 0 ? 2 : 3);
            EXPECT_EQ(m_Harness.Driver().Text(row + ".desc"), "观看广告");
            EXPECT_EQ(m_Harness.Driver().Text(row + ".value"), "10");
        }
        Close();
    }
    // A day without quests shows the empty picture and no rows.
    Quest().m_ActivityQuests.clear();
    FillDay(2);
    // Day 1 exists but is empty, while day 2 is filled. The window therefore opens on day 2 and
    // the first tab has to be tapped to reach the empty list.
    Quest().m_ActivityQuests[0] = {};
    Open();
    Tap(At("questPage.tab1"));
    EXPECT_EQ(m_Harness.Driver().NumItems(At("questPage.questList")), 0);
    EXPECT_TRUE(m_Harness.Driver().Visible(At("questPage.empty")));
}

TEST_F(ChallengeQuestTest, ALockedSpecialQuestCannotBeCollectedAndRaisesNoNotice) {
    // Unlike FillDay, quest 9001 has a count of 0 here. Only the special quest 9005 has reached
    // its target unclaimed, so a red mark can come from no other quest.
    Quest().m_ActivityQuests[0] = {
        {9001, false, 0}, {9002, true, 2}, {9003, false, 0}, {9004, true, 1}, {9005, false, 1}};
    // The quest's count is the same in both cases. Only the unlock value changes, and it alone
    // turns the buy and collect pages and the red marks from off to on.
    const struct {
        int32_t unlocked;
        int buy, collect;
        bool red;
    } cases[] = {{0, 0, 0, false}, {1, 1, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unlocked);
        Quest().m_UnlockSpecialActivityQuest = c.unlocked;
        UIChallengeMainPanel* window = Open();
        // The row is looked up by position 5 instead of being fixed, since the advert and the
        // finished quests shift the rows.
        const auto special =
            std::find(window->_showQuestIndexs.begin(), window->_showQuestIndexs.end(), 5);
        // This must be fatal: with the end iterator the row number below would point past the
        // list.
        ASSERT_NE(special, window->_showQuestIndexs.end());
        const std::string row =
            QuestRow(static_cast<int>(special - window->_showQuestIndexs.begin()));
        EXPECT_EQ(m_Harness.Driver().Page(row, "type"), 1);
        EXPECT_EQ(m_Harness.Driver().Page(row, "buy"), c.buy);
        EXPECT_EQ(m_Harness.Driver().Page(row, "collect"), c.collect) << "its target is reached";
        // This page stays at 0 in both cases, so it does not follow m_UnlockSpecialActivityQuest.
        EXPECT_EQ(m_Harness.Driver().Page(kWnd, "unLock"), 0) << "the unlock is not bought";
        EXPECT_EQ(m_Harness.Driver().Visible(At("questPage.tab1.red")), c.red);
        EXPECT_EQ(m_Harness.Driver().Visible(At("tabList.quest.red")), c.red);
        Close();
    }
}

TEST_F(ChallengeQuestTest, QuestRowsTellTheirGoalAndClaimWithTheZeroBasedDay) {
    FillDay(1);
    // With the advert watched, the rows are quests 1, 3 and 5, the advert, then quests 2 and 4.
    // The row numbers below rest on that order.
    m_Harness.Data().m_Rebate.m_RebateCounts[kDayOneAdvert] = 1;
    UIChallengeMainPanel* window = Open();
    ASSERT_EQ(window->_showQuestIndexs, (std::vector<int32_t>{1, 3, 5, 0, 2, 4}));
    platform::ui::TestDriver& d = m_Harness.Driver();
    EXPECT_EQ(d.Text(QuestRow(0) + ".desc"), "完成3场对战");
    EXPECT_EQ(d.Text(QuestRow(0) + ".value"), "10");
    EXPECT_EQ(d.Page(QuestRow(0), "collect"), 0);
    // Quest 2 is of goal 58: its key carries the goal's parameter.
    EXPECT_EQ(d.Text(QuestRow(4) + ".desc"), "上阵2张传说卡牌");
    EXPECT_EQ(d.Page(QuestRow(4), "collect"), 2);
    EXPECT_EQ(d.Text(QuestRow(4) + ".value"), "10");
    EXPECT_EQ(d.Text(QuestRow(2) + ".value"), "30");

    // Quest 9001 has a target of 3, so this count completes it and its row goes from page 0 to the
    // collectable page 1 at the next redraw.
    Quest().m_ActivityQuests[0][0].m_AchieveCount = 3;
    m_Harness.Fire(EVENT_TYPE_N_OnSyncActivityQuestData);
    EXPECT_EQ(d.Page(QuestRow(0), "collect"), 1);
    EXPECT_EQ(window->_showQuestIndexs, (std::vector<int32_t>{1, 3, 5, 0, 2, 4}))
        << "a redraw keeps the order";
    Tap(QuestRow(0) + ".getBtn");
    // The body is the day counted from 0 followed by the quest's position counted from 1, so the
    // first quest of day 1 is {0, 1}.
    EXPECT_EQ(m_Harness.SentBodies(c2s_request_get_activity_quest_present),
              (std::vector<std::vector<uint8_t>>{{0, 1}}));
    // The server's answer: the quest claimed and the points after it; the rows keep their order.
    ASSERT_TRUE(m_Harness.RunUntil([&] { return Quest().m_ActivityQuests[0][0].m_IsFinish; }));
    // The points went in as 0 and the row is worth 10, so 130 is the total the server sends and
    // not a sum made by the window.
    ASSERT_TRUE(m_Harness.RunUntil([&] { return Quest().m_ChallegeQuestExp == 130; }));
    EXPECT_EQ(d.Page(QuestRow(0), "collect"), 2);
    // Quest 1 is finished now and would fall behind the open quests in a fresh sort. It keeps row
    // 0 because a sync only redraws the rows.
    EXPECT_EQ(window->_showQuestIndexs, (std::vector<int32_t>{1, 3, 5, 0, 2, 4}));
}

TEST_F(ChallengeQuestTest, ThePointsFillTheBarToTheNextLevelAndTheLadderShowsTheReached) {
    // Group 191: levels at 200, 500 and 1000 points.
    const struct {
        int32_t points;
        std::string level;
        // The bar counts from the last level passed. At 600 points, 200 and 500 are behind, so it
        // shows 600 - 500 = 100 of 1000 - 500 = 500. Past the final level, 1200 points show a full
        // bar of 1000 and the level text stays at 3.
        float max, value;
        float ladder;
    } cases[] = {{50, "1", 200, 50, 35}, {600, "3", 500, 100, 350}, {1200, "3", 1000, 1000, 525}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        Quest().m_ChallegeQuestExp = c.points;
        UIChallengeMainPanel* window = Open();
        EXPECT_EQ(m_Harness.Driver().Text(At("ptsValue")), c.level);
        EXPECT_EQ(window->_bar->max(), c.max);
        EXPECT_EQ(window->_bar->value(), c.value);
        // The reward page's ladder.
        Tap(At("tabList.reward"));
        EXPECT_EQ(m_Harness.Driver().Page(kWnd, "tab"), 0);
        EXPECT_EQ(m_Harness.Driver().NumItems(At("rewardPage.list")), 3);
        EXPECT_EQ(window->_rewardBar->value(), c.ladder);
        // One step of the ladder is 175 long, and the whole steps give the row to scroll to: 35
        // gives 0, 350 gives 2 and 525 gives 3.
        EXPECT_EQ(window->_rewardScrollToIndex, static_cast<int32_t>(c.ladder) / 175);
        // The third and last row carries position page 2 whatever the points are.
        EXPECT_EQ(m_Harness.Driver().Page(RowPath(At("rewardPage.list"), 2), "pos"), 2);
        Close();
    }
}

}  // namespace

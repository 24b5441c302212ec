// The rotating event's PvP and boss windows on the bundled account: which window and variant
// each period opens with its coin and passport, the buttons into the event's other windows, the
// PvP board's top three, the day's matches, the fight through queue 7 and its cancel, the card
// groups of the day, the boss fights by count and limit, the difficulty, what the boss window
// leaves drawn until its next show, the boss model and the backgrounds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventType.h"
#include "core/ZvTime.h"
#include "framework/ECharacter.h"
#include "net/NetProtocol.h"
#include "platform/ui/Graph.h"
#include "tests/ui/activity/LoopEventTestSupport.h"
#include "ui/activity/UILoopBossMainPanel.h"
#include "ui/activity/UILoopPvPMainPanel.h"
#include "ui/lobby/UIMainPanel.h"
#include "world/EngineObj.h"

using namespace game;

namespace {

using Key = CONST_CONFIG_KEY;
using Bodies = std::vector<std::vector<uint8_t>>;
constexpr const char* kPvP = "WT_LoopPvPMainPanel";
constexpr const char* kBoss = "WT_LoopBossMainPanel";
// No window opens.
constexpr UI_WND kNone = static_cast<UI_WND>(0);

std::string PvP(const char* child) {
    return std::string(kPvP) + "." + child;
}
std::string Boss(const char* child) {
    return std::string(kBoss) + "." + child;
}

// The tests set the event's counters, boards and settings in the store, show a window and compare
// its texts, control pages and sent messages. Much of the boss window is drawn only when it is
// shown, so the store is set first.
class LoopMainWindowsTest : public zvtest::LoopEventTest {
protected:
    void SetUp() override {
        LoopEventTest::SetUp();
        // Each of the four event coins gets a hundred times its own number, so the amount on
        // screen tells which coin was read: "1200" can only be coin 12.
        for (int32_t coin = 10; coin <= 13; ++coin) {
            m_Harness.SetCurrency(coin, coin * 100);
        }
    }
    void SetSetting(Key key, int32_t value) {
        auto& rows = Tables().m_ConfigSettings;
        const auto id = static_cast<int32_t>(key);
        // A setting missing from the table is inserted first, so the second Find has a row to
        // write to. The table is held by reference, which makes the change visible to the windows.
        if (rows.Find(id) == nullptr) {
            rows.Insert(id, ConfigSetting{id, 0, {}});
        }
        rows.Find(id)->value = value;
    }
    // Page 1 of the event board as the store keeps it, stamped so the server's page stays away.
    RankData::RankInfo& Board(int rows) {
        RankData::RankInfo& info = m_Harness.Data().m_Rank.GetRankInfo(RankData::rgLoopPvp);
        info.requestPageTimes[1] = ZvTime::GetNowUnixTime() + 300;
        // Board is called again for each case of a loop, and rows left from the case before would
        // add to the new ones.
        info.pageDatas[1].clear();
        for (int i = 0; i < rows; ++i) {
            // The scores fall by 100 from 900, so place p has 1000 - 100 * p: the third row has
            // 700.
            info.pageDatas[1].push_back({static_cast<uint32_t>(5000 + i), 900 - i * 100, 0});
        }
        info.totalCount = rows;
        return info;
    }
    bool Grey(const std::string& path) {
        const platform::ui::Object* button = m_Harness.Driver().Find(path);
        // A path that finds no object counts as not grey, and a null pointer is not followed.
        return button != nullptr && button->grayed();
    }
};

TEST_F(LoopMainWindowsTest, EachPeriodOpensItsWindowAndVariantWithItsCoinAndPassport) {
    // The kinds repeat every four periods. Odd periods open the PvP window and even ones the boss
    // window; the first two of a cycle take variant 0 and the last two variant 1.
    const struct {
        int32_t index;
        UI_WND wnd;
        int32_t variant;
    } cases[] = {{1, UI_WND::WT_LoopPvPMainPanel, 0}, {2, UI_WND::WT_LoopBossMainPanel, 0},
                 {3, UI_WND::WT_LoopPvPMainPanel, 1}, {4, UI_WND::WT_LoopBossMainPanel, 1},
                 {5, UI_WND::WT_LoopPvPMainPanel, 0}, {6, UI_WND::WT_LoopBossMainPanel, 0},
                 {7, UI_WND::WT_LoopPvPMainPanel, 1}, {8, UI_WND::WT_LoopBossMainPanel, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        SetPeriod(c.index);
        // Kinds count from 1: period 7 gives (7 - 1) % 4 + 1 = 3, and period 8 gives 4.
        const int32_t kind = (c.index - 1) % 4 + 1;
        // The window is opened through the lobby's button and not shown directly, because the
        // choice of window and variant is what is under test.
        m_Harness.Window<UIMainPanel>(UI_WND::WT_Main)->OnLoopActivityBtnClick();
        m_Harness.Advance(0.5f);
        ASSERT_TRUE(Shown(c.wnd));
        EXPECT_EQ(ShownP1(c.wnd), c.variant);
        const std::string path = c.wnd == UI_WND::WT_LoopPvPMainPanel ? kPvP : kBoss;
        // Kind k is paid in coin k + 9, so kind 1 shows 1000 and kind 4 shows 1300.
        EXPECT_EQ(m_Harness.Driver().Text(path + ".currencyValue"),
                  std::to_string((kind + 9) * 100));
        Tap(path + ".PassportBtn");
        // The passport types of the event start at 2, so kinds 1 to 4 open types 2 to 5.
        EXPECT_EQ(ShownP1(UI_WND::WT_LoopPassportMain), kind + 1);
        Close(UI_WND::WT_LoopPassportMain);

        // The period rolling over hides the window at once.
        m_Harness.Fire(EVENT_TYPE_W_OnRecurActivityTimeChange);
        EXPECT_FALSE(Shown(c.wnd));
    }
}

TEST_F(LoopMainWindowsTest, EachButtonOpensItsWindowWithTheVariantsParameters) {
    // The last two columns are the parameters the opened window was shown with. Both PvP variants
    // share their rule page and rank board, while the boss's rule page changes with the variant.
    const struct {
        UI_WND wnd;
        int32_t variant;
        const char* button;
        UI_WND opens;
        int32_t p1, p2;
    } cases[] = {
        {UI_WND::WT_LoopPvPMainPanel, 0, "EpicBtn", UI_WND::WT_LoopGiftPanel, 0, 0},
        {UI_WND::WT_LoopPvPMainPanel, 0, "ShopBtn", UI_WND::WT_LoopShopWnd, 0, 0},
        {UI_WND::WT_LoopPvPMainPanel, 0, "RankBtn", UI_WND::WT_ActivityRankPanel, 3, 2},
        {UI_WND::WT_LoopPvPMainPanel, 0, "RewardBtn", UI_WND::WT_ActivityAwardPanel, 2, 0},
        {UI_WND::WT_LoopPvPMainPanel, 0, "ruleBtn", UI_WND::WT_RulePanel, 17, 0},
        {UI_WND::WT_LoopPvPMainPanel, 1, "RankBtn", UI_WND::WT_ActivityRankPanel, 3, 2},
        {UI_WND::WT_LoopPvPMainPanel, 1, "ruleBtn", UI_WND::WT_RulePanel, 17, 0},
        {UI_WND::WT_LoopBossMainPanel, 0, "EpicBtn", UI_WND::WT_LoopGiftPanel, 0, 0},
        {UI_WND::WT_LoopBossMainPanel, 0, "ShopBtn", UI_WND::WT_LoopShopWnd, 0, 0},
        {UI_WND::WT_LoopBossMainPanel, 0, "RankBtn", UI_WND::WT_LoopBossRankPanel, 0, 0},
        {UI_WND::WT_LoopBossMainPanel, 0, "RewardBtn", UI_WND::WT_RankAward, 1, 0},
        {UI_WND::WT_LoopBossMainPanel, 0, "ruleBtn", UI_WND::WT_RulePanel, 18, 0},
        {UI_WND::WT_LoopBossMainPanel, 0, "chatBtn", UI_WND::WT_ChatPanel, 2, 3},
        {UI_WND::WT_LoopBossMainPanel, 1, "RewardBtn", UI_WND::WT_RankAward, 2, 0},
        {UI_WND::WT_LoopBossMainPanel, 1, "ruleBtn", UI_WND::WT_RulePanel, 19, 0},
        // A variant past the two bosses takes the second prize list and has no rule page.
        {UI_WND::WT_LoopBossMainPanel, 2, "RewardBtn", UI_WND::WT_RankAward, 2, 0},
        {UI_WND::WT_LoopBossMainPanel, 2, "ruleBtn", kNone, 0, 0},
    };
    for (const auto& c : cases) {
        const std::string path = c.wnd == UI_WND::WT_LoopPvPMainPanel ? kPvP : kBoss;
        SCOPED_TRACE(path + " variant " + std::to_string(c.variant) + " " + c.button);
        // Showing through the common base class lets one loop serve both windows.
        Show<UILoopMainPanelBase>(c.wnd, c.variant);
        Tap(path + "." + c.button);
        if (c.opens == kNone) {
            EXPECT_FALSE(Shown(UI_WND::WT_RulePanel));
        } else {
            ASSERT_TRUE(Shown(c.opens));
            EXPECT_EQ(ShownP1(c.opens), c.p1);
            EXPECT_EQ(ShownP2(c.opens), c.p2);
            // Closing the opened window keeps the next case honest, as several buttons lead to the
            // same one: the gift panel is opened from both main windows.
            Close(c.opens);
        }
        Close(c.wnd);
    }

    // The boss's description comes and goes with "DiscBtn".
    Show<UILoopBossMainPanel>(UI_WND::WT_LoopBossMainPanel);
    platform::ui::TestDriver& d = m_Harness.Driver();
    // The starting state is read and not assumed; one tap has to flip it and a second one has to
    // bring it back.
    const bool shown = d.Visible(Boss("BossTips"));
    Tap(Boss("DiscBtn"));
    EXPECT_EQ(d.Visible(Boss("BossTips")), !shown);
    Tap(Boss("DiscBtn"));
    EXPECT_EQ(d.Visible(Boss("BossTips")), shown);
}

TEST_F(LoopMainWindowsTest, TheBoardFillsAsManyTopPlacesAsItsPageHas) {
    // A full page of five still fills three places, the number the window has room for.
    const struct {
        int rows;
        int filled;
    } cases[] = {{1, 1}, {2, 2}, {5, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        // Board returns a reference into the store, so the own rank is set on the board the window
        // will read. Rank 0 reads as unranked.
        Board(c.rows).selfRank = 0;
        Show<UILoopPvPMainPanel>(UI_WND::WT_LoopPvPMainPanel);
        platform::ui::TestDriver& d = m_Harness.Driver();
        EXPECT_EQ(d.Page(kPvP, "rank"), c.filled);
        EXPECT_EQ(d.Text(PvP("rankValue")), "未上榜");
        for (int place = 1; place <= 3; ++place) {
            const std::string n = std::to_string(place);
            // Players 5000 and up are not in the role cache, so even a filled place shows the
            // placeholder name. Only its score tells it from an empty place.
            EXPECT_EQ(d.Text(PvP(("name" + n).c_str())), "虚位以待") << "names not cached yet";
            // Filled places show 900, 800 and 700. With two rows the third place keeps "0".
            EXPECT_EQ(d.Text(PvP(("cup" + n).c_str())),
                      place <= c.filled ? std::to_string(1000 - place * 100) : "0");
        }
        Close(UI_WND::WT_LoopPvPMainPanel);
    }
    // Rank 12 on a board of one row shows that the own place comes from selfRank and is not
    // searched for among the rows.
    Board(1).selfRank = 12;
    Show<UILoopPvPMainPanel>(UI_WND::WT_LoopPvPMainPanel);
    EXPECT_EQ(m_Harness.Driver().Text(PvP("rankValue")), "12");
}

TEST_F(LoopMainWindowsTest, WithTheDaysMatchesUsedTheFightIsGreyAndRefused) {
    // The limit is taken from the settings, so the test holds for whatever number the bundled rows
    // give.
    const int32_t limit = ConfigManager::Inst->GetConfig(Key::cksLoopActivityBattleDayCount);
    Activity().m_DayLoopBattleCount = limit;
    Show<UILoopPvPMainPanel>(UI_WND::WT_LoopPvPMainPanel);
    EXPECT_TRUE(Grey(PvP("fightBtn")));
    EXPECT_EQ(m_Harness.Driver().Text(PvP("count")), "今日剩余次数:0");

    // The grey button still takes the tap, and the refusal happens in its handler: a notice, no
    // match request and no wait window.
    Tap(PvP("fightBtn"));

    EXPECT_EQ(LastNotice(), "今日次数已用完");
    EXPECT_TRUE(m_Harness.SentBodies(c2s_request_match_battle).empty());
    EXPECT_FALSE(Shown(UI_WND::WT_SearchPanel));
}

TEST_F(LoopMainWindowsTest, TheFightWaitsInQueueSevenAndItsCancelLeavesThatQueue) {
    Activity().m_DayLoopBattleCount = 0;
    Show<UILoopPvPMainPanel>(UI_WND::WT_LoopPvPMainPanel);
    EXPECT_FALSE(Grey(PvP("fightBtn")));

    Tap(PvP("fightBtn"));
    ASSERT_TRUE(Shown(UI_WND::WT_SearchPanel));
    EXPECT_EQ(ShownP1(UI_WND::WT_SearchPanel), 7);
    // The first byte is the queue and the second says whether to join, 1, or to leave, 0.
    EXPECT_EQ(m_Harness.SentBodies(c2s_request_match_battle), (Bodies{{7, 1}}));

    m_Harness.Advance(0.5f);
    Tap("WT_SearchPanel.cancelBtn");
    // Sent messages are kept in order, so the join is still there in front of the leave. The leave
    // has to name the same queue 7.
    EXPECT_EQ(m_Harness.SentBodies(c2s_request_match_battle), (Bodies{{7, 1}, {7, 0}}));
    EXPECT_TRUE(m_Harness.RunUntil([&] { return !Shown(UI_WND::WT_SearchPanel); }))
        << "the server's answer to the leave closes the wait window";
}

TEST_F(LoopMainWindowsTest, TheCardGroupCyclesThroughTheDaysGroupsAndRedrawsSendNothing) {
    // The bundled period is a PvP period of kind 1 on its 13th day, with two card groups.
    SetPeriod(1);
    // The card groups go by the day of the period, so the card ids expected below hold for day 13
    // only.
    ASSERT_EQ(Activity().GetLoopActivityDay(), 13);
    Activity().m_LoopCardGroupIndex = 0;
    UILoopPvPMainPanel* window = Show<UILoopPvPMainPanel>(UI_WND::WT_LoopPvPMainPanel);
    // Drawing the list must not count as choosing a group. After ten redraws the group is
    // unchanged and nothing has been sent.
    for (int redraw = 0; redraw < 10; ++redraw) {
        window->RefreshList();
    }
    EXPECT_TRUE(m_Harness.SentBodies(c2s_request_change_loop_card_group).empty());
    EXPECT_EQ(window->_showCardList, (std::vector<int32_t>{1, 3, 5}));

    // A tap moves the index one on and wraps at the number of groups: with two groups 0 goes to 1,
    // and 1 goes back to 0. Each tap sends the new index as a single byte.
    Tap(PvP("refreshBtn"));
    EXPECT_EQ(m_Harness.Driver().Page(kPvP, "GroupType"), 1);
    EXPECT_EQ(window->_showCardList, (std::vector<int32_t>{2, 4, 6}));
    Tap(PvP("refreshBtn"));
    EXPECT_EQ(m_Harness.Driver().Page(kPvP, "GroupType"), 0) << "the last group wraps round";
    EXPECT_EQ(m_Harness.SentBodies(c2s_request_change_loop_card_group), (Bodies{{1}, {0}}));
}

TEST_F(LoopMainWindowsTest, TheSecondVariantShowsItsCoinAndPassportWhileTheDotFollowsThePeriod) {
    SetPeriod(1);
    // The passport of kind 1 (type 2) has a level to claim.
    m_Harness.Data().m_Rebate.GetPassportInfo(2).exp = 300;
    // The window is given variant 1 although period 1 would open it with variant 0. This pulls
    // apart what follows the variant from what follows the period.
    Show<UILoopPvPMainPanel>(UI_WND::WT_LoopPvPMainPanel, 1);
    EXPECT_EQ(m_Harness.Driver().Page(kPvP, "LoopIndex"), 1);
    // Variant 1 of the PvP window belongs to kind 3, which means coin 12 and passport type 4.
    EXPECT_EQ(m_Harness.Driver().Text(PvP("currencyValue")), "1200");
    // The dot is lit by passport type 2, that of the running period, while the button below it
    // opens type 4.
    EXPECT_TRUE(m_Harness.Driver().Visible(PvP("redPass")));
    Tap(PvP("PassportBtn"));
    EXPECT_EQ(ShownP1(UI_WND::WT_LoopPassportMain), 4);
    Close(UI_WND::WT_LoopPassportMain);
    Close(UI_WND::WT_LoopPvPMainPanel);

    // The passport of type 2 keeps its experience, so a dot still reading that one would stay lit
    // here.
    SetPeriod(3);
    Show<UILoopPvPMainPanel>(UI_WND::WT_LoopPvPMainPanel, 1);
    EXPECT_FALSE(m_Harness.Driver().Visible(PvP("redPass"))) << "kind 3's passport has nothing";
}

TEST_F(LoopMainWindowsTest, TheBossFightGoesByTheFightsMadeAndTheDailyLimit) {
    // Under two fights made the count is min(limit, 2) - made, from then on limit - made: limit 5
    // gives 2 with none made and 3 with two made. The "battleCount" page is 1 only while one of
    // the first two fights is left within the limit.
    const struct {
        int32_t limit, made;
        std::string count;
        int page;
        bool grey;
        UI_WND opens;
    } cases[] = {
        {3, 0, "2", 1, false, UI_WND::WT_PrematchPanel},
        {3, 1, "1", 1, false, UI_WND::WT_PrematchPanel},
        {5, 2, "3", 0, false, UI_WND::WT_BattleRoom},
        {3, 3, "0", 0, true, kNone},
        // Below the first two fights the count is of those two, whatever the limit; a limit
        // already reached greys the button, yet the first two fights still go to the pre-match
        // window.
        {2, 0, "2", 1, false, UI_WND::WT_PrematchPanel},
        {1, 1, "0", 0, true, UI_WND::WT_PrematchPanel},
        {0, 0, "0", 0, true, UI_WND::WT_PrematchPanel},
        {2, 2, "0", 0, true, kNone},
    };
    Activity().m_LoopBossDifficulty = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.limit) + " " + std::to_string(c.made));
        // Limit and fights made are both set before the show, because the window reads them when
        // it opens.
        SetSetting(Key::cksMaxLoopBossDayBattleCount, c.limit);
        Activity().m_LoopBossDayBattleCount = c.made;
        Show<UILoopBossMainPanel>(UI_WND::WT_LoopBossMainPanel);
        EXPECT_EQ(m_Harness.Driver().Text(Boss("count")), "剩余次数:" + c.count);
        EXPECT_EQ(m_Harness.Driver().Page(kBoss, "battleCount"), c.page);
        EXPECT_EQ(Grey(Boss("fightBtn")), c.grey);

        // The button is tapped in the grey cases too. With limit 1 and one fight made it is grey,
        // yet the tap still opens the pre-match window.
        Tap(Boss("fightBtn"));
        // The tap looks at the fights made first: under two lead to the pre-match window whatever
        // the limit says. From two on, a fight left under the limit leads to the battle room and
        // none left to the notice.
        if (c.opens == UI_WND::WT_PrematchPanel) {
            EXPECT_TRUE(Shown(UI_WND::WT_PrematchPanel));
            EXPECT_EQ(ShownP1(UI_WND::WT_PrematchPanel), 10);
            Close(UI_WND::WT_PrematchPanel);
        } else if (c.opens == UI_WND::WT_BattleRoom) {
            EXPECT_TRUE(Shown(UI_WND::WT_BattleRoom));
            EXPECT_EQ(ShownP1(UI_WND::WT_BattleRoom), 4);
            EXPECT_EQ(ShownP2(UI_WND::WT_BattleRoom), 10);
            Close(UI_WND::WT_BattleRoom);
        } else {
            EXPECT_EQ(LastNotice(), "今日次数已用完");
            // Both windows are checked, as a refused fight must open neither of them.
            EXPECT_FALSE(Shown(UI_WND::WT_PrematchPanel));
            EXPECT_FALSE(Shown(UI_WND::WT_BattleRoom));
        }
        Close(UI_WND::WT_LoopBossMainPanel);
    }
}

TEST_F(LoopMainWindowsTest, TheDifficultyMovesWithinItsFourStepsAndIsSentWhenItMoves) {
    // The steps run from 0 to 3. At either end the button leading outwards changes nothing and
    // sends nothing.
    const struct {
        int32_t from;
        const char* button;
        int32_t to;
        bool sent;
    } cases[] = {{0, "left", 0, false},
                 {3, "right", 3, false},
                 {0, "right", 1, true},
                 {3, "left", 2, true},
                 {2, "right", 3, true}};
    // The window is shown once for all cases and the starting step is written behind its back. The
    // buttons therefore have to count from the stored step and not from the one last drawn.
    Show<UILoopBossMainPanel>(UI_WND::WT_LoopBossMainPanel);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " from " + std::to_string(c.from));
        Activity().m_LoopBossDifficulty = c.from;
        // The server's answer to a change brings the event's counters back, points included.
        Activity().m_LoopBattleCup = -1;
        // Requests add up over the cases, so each case compares with the number sent before its
        // own tap.
        const std::size_t before =
            m_Harness.SentBodies(c2s_request_change_loop_boss_difficulty).size();
        Tap(Boss(c.button));
        // The stored step changes with the tap itself, before the server has answered.
        EXPECT_EQ(Activity().m_LoopBossDifficulty, c.to);
        const Bodies sent = m_Harness.SentBodies(c2s_request_change_loop_boss_difficulty);
        // The test stops on a wrong number, since sent.back() below needs at least one request.
        ASSERT_EQ(sent.size(), before + (c.sent ? 1 : 0));
        if (c.sent) {
            // The drawn step is compared only after a move. In the other cases the store was
            // changed without a redraw, so the control may still show an earlier step.
            EXPECT_EQ(m_Harness.Driver().Page(kBoss, "Difficulty"), c.to);
            EXPECT_EQ(sent.back(), (std::vector<uint8_t>{static_cast<uint8_t>(c.to)}));
            // The points were set to -1 above, so a value of 0 or more means the sync has arrived.
            // Waiting for it makes the check below one of the synced step, and keeps a late answer
            // from overwriting the next case's starting step.
            ASSERT_TRUE(m_Harness.RunUntil([&] { return Activity().m_LoopBattleCup >= 0; }));
            EXPECT_EQ(Activity().m_LoopBossDifficulty, c.to) << "the server's sync agrees";
        }
    }
}

TEST_F(LoopMainWindowsTest, TheBossCountCardsAndDifficultyWaitForTheNextShow) {
    SetPeriod(1);
    SetSetting(Key::cksMaxLoopBossDayBattleCount, 5);
    Activity().m_LoopBossDayBattleCount = 0;
    Activity().m_LoopBossDifficulty = 2;
    Activity().m_LoopCardGroupIndex = 0;
    UILoopBossMainPanel* window = Show<UILoopBossMainPanel>(UI_WND::WT_LoopBossMainPanel);
    platform::ui::TestDriver& d = m_Harness.Driver();
    // This is a copy, because the window's own list is what gets compared with it after the events
    // and after the next show.
    const std::vector<int32_t> cards = window->_showCardList;
    EXPECT_EQ(d.Text(Boss("count")), "剩余次数:2");

    // The event's counters change under the window; none of its events redraws them.
    Activity().m_LoopBossDayBattleCount = 4;
    Activity().m_LoopBossDifficulty = 0;
    Activity().m_LoopCardGroupIndex = 1;
    // These events reach the window while it is shown. None of them may redraw the count, the
    // cards, the group or the difficulty, although the store has changed under all of them.
    for (const int32_t evt : {EVENT_TYPE_N_OnSyncLoopActivityBattleInfo,
                              EVENT_TYPE_N_OnSyncPlayerCurrency, EVENT_TYPE_N_OnSyncRebateInfo,
                              EVENT_TYPE_N_OnSyncPassportInfo, EVENT_TYPE_N_OnSyncPassportMask}) {
        m_Harness.Fire(evt);
    }
    EXPECT_EQ(d.Text(Boss("count")), "剩余次数:2");
    EXPECT_EQ(d.Page(kBoss, "battleCount"), 1);
    EXPECT_EQ(d.Page(kBoss, "Difficulty"), 2);
    EXPECT_EQ(d.Page(kBoss, "GroupType"), 0);
    EXPECT_EQ(window->_showCardList, cards);

    // Hiding and showing reads the store afresh: 5 - 4 = 1 fight left, past the first two fights
    // and so on page 0, with difficulty 0 and the second card group.
    Close(UI_WND::WT_LoopBossMainPanel);
    Show<UILoopBossMainPanel>(UI_WND::WT_LoopBossMainPanel);
    EXPECT_EQ(d.Text(Boss("count")), "剩余次数:1");
    EXPECT_EQ(d.Page(kBoss, "battleCount"), 0);
    EXPECT_EQ(d.Page(kBoss, "Difficulty"), 0);
    EXPECT_EQ(d.Page(kBoss, "GroupType"), 1);
    EXPECT_NE(window->_showCardList, cards);
}

TEST_F(LoopMainWindowsTest, TheBossModelAndBackgroundFollowTheVariantAndGoBackOnHide) {
    // Boss 35 without a window model shows its battle model with "show".
    Tables().m_NpcRepresents.Find(35)->uipath.clear();
    // Each variant names the texture it uses and the one of the other variant, so a background
    // left over from the case before would be noticed.
    const struct {
        int32_t variant;
        std::string model;
        bool showAni;
        std::string defaultAni;
        int32_t texture, other;
    } cases[] = {{0, "model/boss_ogre_ui", true, "battle_idle", 107, 103},
                 {1, "model/boss_golem", false, "show", 103, 107}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant);
        UILoopBossMainPanel* window =
            Show<UILoopBossMainPanel>(UI_WND::WT_LoopBossMainPanel, c.variant);
        // The handle and its character are followed right after, so the test stops here if either
        // is missing.
        ASSERT_NE(window->_showObj, nullptr);
        ASSERT_NE(window->_showObj->m_RLCharacter.Get(), nullptr);
        EXPECT_EQ(window->_showObj->m_RLCharacter.Get()->url, c.model);
        EXPECT_EQ(window->_showObj->_isPlayUIShow, c.showAni);
        EXPECT_EQ(window->_showObj->_uiDefaultAni, c.defaultAni);
        // Exactly one use is counted while the window is shown, and the use drops to zero on hide.
        EXPECT_EQ(TextureCount(c.texture), 1);
        EXPECT_EQ(TextureCount(c.other), 0);
        Close(UI_WND::WT_LoopBossMainPanel);
        // The window object itself outlives the hide, which is why the pointer can still be read
        // here. Its model box stays as well, but holds nothing.
        EXPECT_EQ(window->_showObj, nullptr) << "the handle went back to the pool";
        ASSERT_NE(window->_modelBox, nullptr);
        EXPECT_EQ(window->_modelBox->Holder(), nullptr);
        EXPECT_EQ(TextureCount(c.texture), 0);
    }
}

TEST_F(LoopMainWindowsTest, TheChatLineReachesTheButtonWhileTheWindowIsHidden) {
    UILoopBossMainPanel* window = Show<UILoopBossMainPanel>(UI_WND::WT_LoopBossMainPanel);
    EXPECT_FALSE(m_Harness.Driver().Visible(Boss("chatBtn.red")));
    Close(UI_WND::WT_LoopBossMainPanel);
    // The line arrives while the window is closed. It has to be kept by the window object, which
    // lives on after the hide, and appear on the button at the next show.
    window->ShowChatBtnMsg("Rival: boss at 8?");
    Show<UILoopBossMainPanel>(UI_WND::WT_LoopBossMainPanel);
    EXPECT_EQ(m_Harness.Driver().Text(Boss("chatBtn.title")), "Rival: boss at 8?");
}

TEST_F(LoopMainWindowsTest, ThePvPBackgroundIsCountedOncePerShow) {
    // Several rounds show that takes and releases balance: a use left behind by one hide would
    // make the next show count 2.
    for (int round = 0; round < 3; ++round) {
        Show<UILoopPvPMainPanel>(UI_WND::WT_LoopPvPMainPanel);
        EXPECT_EQ(TextureCount(UILoopPvPMainPanel::kBgTexture), 1);
        Close(UI_WND::WT_LoopPvPMainPanel);
        EXPECT_EQ(TextureCount(UILoopPvPMainPanel::kBgTexture), 0);
    }
}

}  // namespace

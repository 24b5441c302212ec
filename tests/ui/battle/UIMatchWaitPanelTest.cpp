// The matchmaking wait windows (48, 82, 73) on the bundled data and the bundled game server: the
// marker's turn and circle, the timer, the tips of the ranked wait, the scene buffs its cups
// unlock in two looping lists, the cancel of each window's queue and the queue answer that
// closes them.
#include "ui/battle/UIMatchWaitPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "config/tables/BattleSceneBuffSetting.h"
#include "core/EventType.h"
#include "core/ZvRandom.h"
#include "data/DataManager.h"
#include "net/NetProtocol.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/TextField.h"
#include "tests/support/WindowHarness.h"
#include "ui/battle/UIArenaBattleSearchPanel.h"
#include "ui/battle/UISearchPanel.h"
#include "ui/battle/UITongBattleSearchPanel.h"
#include "ui/core/UICommonFun.h"
#include "world/Player.h"
#include "world/World.h"

using namespace game;

namespace {

using Bytes = std::vector<uint8_t>;
// One UI step of the window registry per rendered frame.
constexpr float kStep = 0.04f;

// Each test owns a fresh harness that SetUp starts and seeds with a known day. The tests change
// the player's cups or the config first, then open a window, then run frames and read the result.
class WaitTest : public ::testing::Test {
protected:
    // A fatal assertion here makes gtest skip the test body, so no test runs on a harness that
    // failed to start.
    void SetUp() override {
        ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure();
        World& world = m_Harness.GetWorld();
        // Day 1 of the scene-buff rows: row 1, buffs 1 and 2.
        world.m_SeasonIndex = 0;
        // The finish lies 86500 seconds back, one whole day and 100 seconds over. The margin keeps
        // the clock off the day edge, and the simulated time of a test is far too short to reach
        // the next one.
        world.m_SeasonFinishTime = world.m_CurTime - 86400 - 100;
    }

    // The queue travels as the window's first show parameter. No step runs here, so a test can
    // still read the state before the first step, such as a marker direction of 0 and an empty
    // timer.
    UISearchPanel* OpenSearch(int32_t queue) {
        m_Harness.Open(UI_WND::WT_SearchPanel, queue);
        return m_Harness.Window<UISearchPanel>(UI_WND::WT_SearchPanel);
    }
    // The count is in frames, not seconds: Steps(16, 0.25f) runs four seconds, while Steps(50)
    // runs two.
    void Steps(int count, float dt = kStep) { m_Harness.Frames(count, dt); }
    platform::ui::TestDriver& Driver() { return m_Harness.Driver(); }
    // The title of row `index` of a buff list of the search window.
    std::string BuffTitle(int list, int index) {
        // The rows of a list share one path, so the index picks the row.
        const std::string path = "WT_SearchPanel.buffList" + std::to_string(list);
        auto* row = dynamic_cast<platform::ui::Component*>(Driver().Find(path, index));
        auto* title = row != nullptr
                          ? dynamic_cast<platform::ui::TextField*>(row->GetChildByPath("title"))
                          : nullptr;
        return title != nullptr ? title->text() : "<none>";
    }
    // Call it before opening the window, whose lists are checked straight after opening. The
    // helper returns void because ASSERT_NE needs that; a failure leaves only the helper, not the
    // calling test.
    void SetCup(int32_t cup) {
        Player* player = m_Harness.GetWorld().GetClientPlayer();
        ASSERT_NE(player, nullptr);
        player->m_Cup = cup;
    }
    // Collects the bodies afresh on each call, in the order Sent gives them, so RunUntil can poll
    // it until a request turns up.
    std::vector<Bytes> MatchRequests() const {
        std::vector<Bytes> bodies;
        for (const auto& request : m_Harness.Sent(c2s_request_match_battle)) {
            bodies.push_back(request.m_Body);
        }
        return bodies;
    }

    // It is mutable so that the const helper MatchRequests can use the harness as a non-const
    // object.
    mutable zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
};

TEST(MatchWaitMarkerTest, TheMarkerCirclesWithRadiusTwentyTruncatingTowardZero) {
    // A full circle is 256 units, so 64 is a quarter turn and moves the marker 20 along y. At 160,
    // which is 225 degrees, both offsets are -14.1 and become -14, giving 86 and 36; rounding down
    // would give 85 and 35.
    struct Case {
        int32_t direction;
        int32_t x, y;
    };
    // 45 degrees: 2896 x 20 / 4096 = 14.1; truncated toward zero on both sides of the centre.
    const Case cases[] = {{0, 120, 50},   {64, 100, 70}, {128, 80, 50},
                          {192, 100, 30}, {32, 114, 64}, {160, 86, 36}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        EXPECT_EQ(UIMatchWaitPanel::MarkerPosition(100, 50, c.direction), std::make_pair(c.x, c.y));
    }
}

// The direction grows by 3 per step and restarts at exactly 0 once the sum reaches 256 or more. A
// modulo would leave 2 after 258 and shift every later turn.
TEST_F(WaitTest, TheMarkerTurnsThreeAStepAndWrapsToZeroNotToTheRemainder) {
    UISearchPanel* window = OpenSearch(0);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->_aniDir, 0);

    // 85 steps of 3 give 255, the last value below the limit.
    Steps(85);
    EXPECT_EQ(window->_aniDir, 255);
    Steps(1);
    EXPECT_EQ(window->_aniDir, 0) << "255 + 3 is not below 256";
    // Direction 0 puts the marker straight to the right: 20 added to the centre's x and nothing to
    // its y.
    const float cx = static_cast<float>(window->_centerX);
    const float cy = static_cast<float>(window->_centerY);
    EXPECT_EQ(Driver().Pos("WT_SearchPanel.search").x, cx + 20);
    EXPECT_EQ(Driver().Pos("WT_SearchPanel.search").y, cy);

    // One step takes 61 to 64, the exact quarter turn. The marker must be placed from the
    // direction after the increase, since 61 would still leave a small x offset.
    window->_aniDir = 61;
    Steps(1);
    EXPECT_EQ(Driver().Pos("WT_SearchPanel.search").x, cx);
    EXPECT_EQ(Driver().Pos("WT_SearchPanel.search").y, cy + 20);
}

// The first tip is drawn at opening and can be foretold from the seed, so the seed must be set
// before the window opens. Later tips can only be checked for being one of the known texts.
TEST_F(WaitTest, TipsChangeJustAfterFourAndEightSecondsThenNeverAgain) {
    // Seed 7 draws 12 first; the world reseeds the generator from the clock later on.
    ZvRandom::RandomSeed(7);
    UISearchPanel* window = OpenSearch(0);
    EXPECT_EQ(Driver().Text("WT_SearchPanel.tips"), UICommonFun::GetUIStr("search_tips12"))
        << "drawn at opening";
    // Accepts any text from search_tips0 up to kTipCount - 1, because the later draws do not
    // follow the seed set above.
    const auto isTip = [this] {
        const std::string shown = Driver().Text("WT_SearchPanel.tips");
        for (int n = 0; n < UISearchPanel::kTipCount; ++n) {
            if (shown == UICommonFun::GetUIStr("search_tips" + std::to_string(n))) {
                return true;
            }
        }
        return false;
    };

    // Steps of a quarter second add up exactly.
    struct Stage {
        // Each stage continues from the one before. The totals are 4.00 s with no change, 4.25 s
        // with one, 8.00 s still with one, 8.25 s with two and 58.25 s still with two. A change
        // therefore needs more than 4 or 8 seconds, not just that many.
        int steps;
        int32_t changes;
    };
    const Stage stages[] = {{16, 0}, {1, 1}, {15, 1}, {1, 2}, {200, 2}};
    float elapsed = 0;
    for (const Stage& stage : stages) {
        Steps(stage.steps, 0.25f);
        elapsed += 0.25f * static_cast<float>(stage.steps);
        SCOPED_TRACE(elapsed);
        EXPECT_EQ(window->_showTipsIndex, stage.changes);
        EXPECT_TRUE(isTip());
    }
    // Compares the text itself over ten more seconds, because the counter would not reveal a tip
    // that was replaced without being counted.
    const std::string last = Driver().Text("WT_SearchPanel.tips");
    Steps(40, 0.25f);
    EXPECT_EQ(Driver().Text("WT_SearchPanel.tips"), last) << "no change after the second";
}

TEST_F(WaitTest, TheTimerCountsWholeSecondsThenMinutes) {
    OpenSearch(0);
    EXPECT_EQ(Driver().Text("WT_SearchPanel.timer"), "") << "nothing before the first step";

    // 119 half seconds make 59.5, and 0.4 more make 59.9. The label must still say 59, so the time
    // is cut to whole seconds and not rounded.
    Steps(119, 0.5f);
    Steps(1, 0.4f);
    EXPECT_EQ(Driver().Text("WT_SearchPanel.timer"),
              UICommonFun::FormatStr(UICommonFun::GetUIStr("nearsecond"), 59));
    // The total is now 61 seconds, shown as 1 minute and 1 second in the other format.
    Steps(1, 1.1f);
    EXPECT_EQ(Driver().Text("WT_SearchPanel.timer"),
              UICommonFun::FormatStr(UICommonFun::GetUIStr("nearmin"), 1, 1));
}

// Queue 1 stands for the queues other than the ranked one. It takes the two buffs from the day's
// row and ignores the player's cups.
TEST_F(WaitTest, AnyOtherQueueShowsTheDaysTwoBuffsOnePerListAndDoesNotScroll) {
    UISearchPanel* window = OpenSearch(1);

    EXPECT_EQ(Driver().Text("WT_SearchPanel.n1.title"), UICommonFun::GetUIStr("prematchtitle1"));
    EXPECT_FALSE(Driver().Visible("WT_SearchPanel.n1.closeBtn")) << "cancel is the only way out";
    EXPECT_EQ(Driver().Page("WT_SearchPanel", "battleOrCoop"), 1);
    EXPECT_EQ(Driver().Page("WT_SearchPanel", "sceneBuff"), 0);
    // The marker circles around this point. The y of 175 goes with page 0 of sceneBuff; the ranked
    // case without buffs expects 225.
    EXPECT_EQ(std::make_pair(window->_centerX, window->_centerY), std::make_pair(569, 175));
    // The looping list's data stays empty although each list shows a row, so the single rows are
    // filled by another path.
    EXPECT_TRUE(window->_iconList.empty());
    EXPECT_EQ(Driver().NumItems("WT_SearchPanel.buffList1"), 1);
    EXPECT_EQ(Driver().NumItems("WT_SearchPanel.buffList2"), 1);
    EXPECT_EQ(BuffTitle(1, 0), "狂暴");
    EXPECT_EQ(BuffTitle(2, 0), "坚守");

    // Two seconds of steps would move a list that scrolls; with one row each, both must stay at
    // the top.
    Steps(50);
    EXPECT_EQ(window->_buffList1->EnableScroll().posY(), 0);
    EXPECT_EQ(window->_buffList2->EnableScroll().posY(), 0);
}

struct CupCase {
    const char* name;
    int32_t cup;
    // Above every row's own when set.
    bool raiseRequirements;
    // Titles of the first list from top to bottom. The second list has no field, since the test
    // derives it by reversing this one.
    std::vector<std::string> list1;
    // Page 0 goes with at least one unlocked buff, page 1 with none.
    int sceneBuffPage;
    int32_t centerY;
};

class WaitCupTest : public WaitTest, public ::testing::WithParamInterface<CupCase> {};

TEST_P(WaitCupTest, TheRankedQueueListsTheBuffsTheCupsUnlockAndTheSecondListReversed) {
    const CupCase& c = GetParam();
    // The loaded rows 1 to 4 are changed in memory before the window opens. With 1000 added to
    // each requirement, 120 cups fall short of all of them.
    if (c.raiseRequirements) {
        auto& rows = ConfigManager::Inst->m_Configs->m_BattleSceneBuffSettings;
        for (int32_t id = 1; id <= 4; ++id) {
            rows.Find(id)->requirecup += 1000;
        }
    }
    SetCup(c.cup);

    UISearchPanel* window = OpenSearch(0);

    EXPECT_EQ(Driver().Text("WT_SearchPanel.n1.title"), UICommonFun::GetUIStr("prematchtitle0"));
    EXPECT_EQ(Driver().Page("WT_SearchPanel", "battleOrCoop"), 0);
    EXPECT_EQ(window->_titleList, c.list1);
    EXPECT_EQ(Driver().NumItems("WT_SearchPanel.buffList1"), static_cast<int>(c.list1.size()));
    EXPECT_EQ(Driver().Page("WT_SearchPanel", "sceneBuff"), c.sceneBuffPage);
    EXPECT_EQ(window->_centerY, c.centerY);
    // For three buffs, row 0 of the second list matches entry 2 of the first, row 1 matches entry
    // 1 and row 2 matches entry 0. With no buffs the loop does not run, and the checks above cover
    // that case.
    const int count = static_cast<int>(c.list1.size());
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(BuffTitle(1, i), c.list1[i]);
        EXPECT_EQ(BuffTitle(2, i), c.list1[count - 1 - i]);
    }
}

// 120 cups unlock two buffs and 300 unlock three. The last case keeps 120 cups and raises the
// requirements instead, which yields the empty list.
INSTANTIATE_TEST_SUITE_P(
    Cups, WaitCupTest,
    ::testing::Values(CupCase{"BundledPlayer", 120, false, {"狂暴", "坚守"}, 0, 175},
                      CupCase{"ThreeHundred", 300, false, {"狂暴", "坚守", "疾行"}, 0, 175},
                      CupCase{"BelowEveryRow", 120, true, {}, 1, 225}),
    [](const auto& info) { return std::string(info.param.name); });

// 800 cups unlock four buffs, enough for the lists to scroll. The steps add up to 400 seconds, and
// the position is checked after each one so that a single bad frame at the wrap is caught.
TEST_F(WaitTest, TenThousandStepsOfScrollingStayInsideTheLoop) {
    SetCup(800);
    UISearchPanel* window = OpenSearch(0);
    ASSERT_EQ(window->_iconList.size(), 4u);
    platform::ui::ScrollPane* panes[] = {&window->_buffList1->EnableScroll(),
                                         &window->_buffList2->EnableScroll()};
    float farthest = 0;
    for (int i = 0; i < 10000; ++i) {
        Steps(1);
        for (platform::ui::ScrollPane* pane : panes) {
            // Asserting stops the test at the first step out of range instead of reporting
            // thousands that follow from it.
            ASSERT_GE(pane->posY(), 0) << "step " << i;
            ASSERT_LE(pane->posY(), pane->contentHeight() - pane->viewHeight()) << "step " << i;
        }
        farthest = std::max(farthest, panes[0]->posY());
    }
    // Without this, a list that never moved would pass the range checks.
    EXPECT_GT(farthest, 0) << "it scrolled";
}

// The body starts with the queue number, and its second byte is 0 to leave; the pre-match test
// expects a 1 there for joining. The arena and guild windows send 6 and 4 although they are opened
// with 0.
struct CancelCase {
    const char* name;
    UI_WND wnd;
    int32_t p1;
    Bytes leave;
};

class WaitCancelTest : public WaitTest, public ::testing::WithParamInterface<CancelCase> {};

// Follows one cancel through: an answer of 1 leaves the window open, the button sends the leave
// request, and the server's reply then closes the window.
TEST_P(WaitCancelTest, CancelLeavesTheWindowsQueueAndTheNotQueuedAnswerCloses) {
    const CancelCase& c = GetParam();
    m_Harness.Open(c.wnd, c.p1);
    m_Harness.Advance(0.5f);
    // The path comes from the live panel, so one test body can serve three windows with different
    // names.
    const std::string name =
        platform::ui::TestDriver::PathOf(m_Harness.UI().m_WndMgr->GetPanel(c.wnd)->m_View);

    // Still queued: the window stays.
    m_Harness.Fire(EVENT_TYPE_N_OnJoinMatchQueueResponse, 1);
    m_Harness.Advance(0.1f);
    EXPECT_TRUE(m_Harness.UI().m_WndMgr->IsPanelShow(c.wnd));

    ASSERT_TRUE(Driver().Tap(name + ".cancelBtn")) << Driver().LastFailure();
    // The tap and the request need not fall in the same frame, so the test waits for the first
    // body and then compares the whole list, which also rules out a second request.
    ASSERT_TRUE(m_Harness.RunUntil([&] { return !MatchRequests().empty(); }));
    EXPECT_EQ(MatchRequests(), (std::vector<Bytes>{c.leave}));
    // The server's relayed answer: no longer queued.
    EXPECT_TRUE(m_Harness.RunUntil([&] { return !m_Harness.UI().m_WndMgr->IsPanelShow(c.wnd); }));
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WaitCancelTest,
    ::testing::Values(CancelCase{"Search", UI_WND::WT_SearchPanel, 0, {0, 0}},
                      CancelCase{"Arena", UI_WND::WT_ArenaBattleSearchPanel, 0, {6, 0}},
                      CancelCase{"Guild", UI_WND::WT_TongBattleSearchPanel, 0, {4, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the first slot of each deck holds a card, with different numbers, so the icons show which
// deck each window read. The row counts show that empty slots keep their rows.
TEST_F(WaitTest, TheArenaAndGuildWindowsListTheirCards) {
    m_Harness.Data().m_Activity.m_ArenaUseCardIDs.fill(0);
    m_Harness.Data().m_Activity.m_ArenaUseCardIDs[0] = 5;
    auto& deck = m_Harness.Data().m_Card.m_BattleCardGroups[0].m_CardIDs;
    deck.fill(0);
    deck[0] = 2;
    // The group in use counts from 1, so this selects index 0, the deck filled above.
    m_Harness.Data().m_Card.m_UseBattleCardGroup = 1;

    m_Harness.Open(UI_WND::WT_ArenaBattleSearchPanel);
    m_Harness.Open(UI_WND::WT_TongBattleSearchPanel);
    m_Harness.Advance(0.5f);

    auto* arena = m_Harness.Window<UIArenaBattleSearchPanel>(UI_WND::WT_ArenaBattleSearchPanel);
    auto* guild = m_Harness.Window<UITongBattleSearchPanel>(UI_WND::WT_TongBattleSearchPanel);
    ASSERT_NE(arena, nullptr);
    ASSERT_NE(guild, nullptr);
    EXPECT_EQ(arena->_cardsList->numItems(),
              static_cast<int>(m_Harness.Data().m_Activity.m_ArenaUseCardIDs.size()));
    EXPECT_EQ(guild->_cardsList->numItems(), 10);
    const auto icon = [](platform::ui::List* list) {
        auto* row = dynamic_cast<platform::ui::Component*>(list->GetChildAt(0));
        auto* loader = row != nullptr
                           ? dynamic_cast<platform::ui::Loader*>(row->GetChildByPath("icon"))
                           : nullptr;
        return loader != nullptr ? loader->url() : "<none>";
    };
    EXPECT_EQ(icon(arena->_cardsList), "ui://avatar/card_icon_5");
    EXPECT_EQ(icon(guild->_cardsList), "ui://avatar/card_icon_2");
    EXPECT_EQ(arena->_titleList.size(), 2u) << "the buffs the bundled player's 120 cups unlock";
}

// The report is taken before any step, so it gives the timer as 0 seconds even though the label is
// still empty at that point.
TEST_F(WaitTest, TheReportNamesTitleTimerAndTheTipTheOpeningDraws) {
    ZvRandom::RandomSeed(7);
    m_Harness.Open(UI_WND::WT_SearchPanel, 0);
    auto* window = m_Harness.Window<UISearchPanel>(UI_WND::WT_SearchPanel);
    ASSERT_NE(window, nullptr);
    // Opening has already used up a draw. Setting the seed back gives a known state, and finding 7
    // unchanged afterwards proves that the report took no draw.
    ZvRandom::RandomSeed(7);
    EXPECT_EQ(
        window->GetReportTexts(),
        (std::vector<std::string>{UICommonFun::GetUIStr("prematchtitle0"),
                                  UICommonFun::FormatStr(UICommonFun::GetUIStr("nearsecond"), 0),
                                  UICommonFun::GetUIStr("search_tips12")}));
    EXPECT_EQ(ZvRandom::GetRandomSeed(), 7u) << "the report draws nothing";
}

}  // namespace

// The activity hub on the bundled account: which tiles go to the open and unopened lists, the
// unlock cup of an unopened tile, the end time each tile counts down to on a device day that is
// not UTC's, the challenge progress, the one-second tick and where a tap leads.
#include "ui/activity/UIActivityMainPanel.h"

#include <gtest/gtest.h>
#include <limits>

#include <string>
#include <vector>

#include "data/DataManager.h"
#include "platform/ui/Component.h"
#include "platform/ui/List.h"
#include "tests/ui/activity/ActivityTestSupport.h"
#include "ui/core/UICommonFun.h"

using namespace game;

namespace {

using Key = CONST_CONFIG_KEY;
using SYS = LogicDef::SYS_TYPE;
constexpr const char* kOpen = "WT_ActivityMain.listCom.openList";
constexpr const char* kUnopened = "WT_ActivityMain.listCom.unOpenList";

class ActivityHubTest : public zvtest::ActivityWindowTest {
protected:
    void SetUp() override {
        zvtest::ActivityWindowTest::SetUp();
        // The race's season slices are over: its tile is closed whatever the slice.
        World& world = m_Harness.GetWorld();
        world.m_SeasonFinishTime = world.GetServerTime() - 1;
    }
    UIActivityMainPanel* Open() {
        m_Harness.Open(UI_WND::WT_ActivityMain);
        m_Harness.Advance(0.5f);
        return m_Harness.Window<UIActivityMainPanel>(UI_WND::WT_ActivityMain);
    }
    // The row of the tile in either list, or "".
    std::string TilePath(UIActivityMainPanel* hub, int32_t tile) {
        for (std::size_t i = 0; i < hub->_showList.size(); ++i) {
            if (hub->_showList[i] == tile) {
                return RowPath(kOpen, static_cast<int>(i));
            }
        }
        for (std::size_t i = 0; i < hub->_unOpenShowList.size(); ++i) {
            if (hub->_unOpenShowList[i] == tile) {
                return RowPath(kUnopened, static_cast<int>(i));
            }
        }
        return "";
    }
    QuestData& Quest() { return m_Harness.Data().m_Quest; }
};

struct PlacementCase {
    const char* name;
    std::vector<SYS> closed;
    std::vector<SYS> opened;
    int32_t questVariant;
    std::vector<int32_t> open;
    std::vector<int32_t> unopened;
};

class HubPlacementTest : public ActivityHubTest,
                         public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(HubPlacementTest, FeaturesAndWindowsPlaceTheTiles) {
    const PlacementCase& c = GetParam();
    for (SYS type : c.closed) {
        SetSys(type, false);
    }
    for (SYS type : c.opened) {
        SetSys(type, true);
    }
    Quest().m_CurActivityQuestIndex = c.questVariant;

    UIActivityMainPanel* hub = Open();

    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->_showList, c.open);
    EXPECT_EQ(hub->_unOpenShowList, c.unopened);
    EXPECT_EQ(m_Harness.Driver().NumItems(kOpen), static_cast<int>(c.open.size()));
    EXPECT_EQ(m_Harness.Driver().NumItems(kUnopened), static_cast<int>(c.unopened.size()));
    for (std::size_t i = 0; i < c.open.size(); ++i) {
        EXPECT_EQ(m_Harness.Driver().Page(RowPath(kOpen, static_cast<int>(i)), "open"), 1);
    }
    for (std::size_t i = 0; i < c.unopened.size(); ++i) {
        EXPECT_EQ(m_Harness.Driver().Page(RowPath(kUnopened, static_cast<int>(i)), "open"), 0);
    }
}

const std::vector<SYS> kQuestAndRoyaleClosed{SYS::QuestActivity, SYS::Activity_ChickenOpen};

INSTANTIATE_TEST_SUITE_P(
    Tiles, HubPlacementTest,
    ::testing::Values(PlacementCase{"ChallengeClosedPutsBothUnopenedThreeFirst",
                                    kQuestAndRoyaleClosed,
                                    {},
                                    0,
                                    {0, 2, 5},
                                    {1, 3, 4}},
                      PlacementCase{"TheFirstVariantRuns",
                                    {SYS::Activity_ChickenOpen},
                                    {SYS::QuestActivity},
                                    0,
                                    {0, 2, 3, 5},
                                    {1, 4}},
                      PlacementCase{"TheSecondVariantRuns",
                                    {SYS::Activity_ChickenOpen},
                                    {SYS::QuestActivity},
                                    1,
                                    {0, 2, 4, 5},
                                    {1, 3}},
                      PlacementCase{"RoyaleShownButClosed",
                                    {SYS::QuestActivity, SYS::Activity_Chicken},
                                    {SYS::Activity_ChickenOpen},
                                    0,
                                    {0, 2, 5},
                                    {1, 3, 4, 6}},
                      PlacementCase{"LockedFeaturesCloseTheirTiles",
                                    {SYS::TowerDamage, SYS::Activity_Arena, SYS::Activity_Rune,
                                     SYS::QuestActivity, SYS::Activity_ChickenOpen},
                                    {},
                                    0,
                                    {},
                                    {0, 1, 2, 3, 4, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActivityHubTest, TheWindowShownLineTellsOpenAndUnopenedTiles) {
    for (SYS type : kQuestAndRoyaleClosed) {
        SetSys(type, false);
    }
    UIActivityMainPanel* hub = Open();
    EXPECT_EQ(hub->GetReportTexts(),
              (std::vector<std::string>{"open: 巅峰挑战, 竞技场, 符文挑战",
                                        "unopened: 英雄竞速, 魔法挑战, 历练挑战"}));
}

TEST_F(ActivityHubTest, AnUnopenedTileShowsItsUnlockCupOnlyWhileTheCupIsBelowIt) {
    // The arena opens at 500 cups, and its day window has passed.
    SetOpenCup(SYS::Activity_Arena, 500);
    SetValues(Key::cksArenaLimitTime, {0, 1});
    SetClock(3600);
    const struct {
        int32_t cup;
        int condition;
        bool countDown;
    } cases[] = {{499, 1, false}, {500, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cup);
        SetCup(c.cup);
        UIActivityMainPanel* hub = Open();
        const std::string tile = TilePath(hub, 2);
        ASSERT_FALSE(tile.empty());
        EXPECT_EQ(m_Harness.Driver().Page(tile, "open"), 0);
        EXPECT_EQ(m_Harness.Driver().Page(tile, "condition"), c.condition);
        EXPECT_EQ(m_Harness.Driver().Visible(tile + ".openTime"), c.countDown);
        if (c.condition == 1) {
            EXPECT_EQ(m_Harness.Driver().Text(tile + ".condition"), "500奖杯开启");
        }
        m_Harness.Hide(UI_WND::WT_ActivityMain);
        m_Harness.Advance(0.5f);
    }
}

TEST_F(ActivityHubTest, EndTimesFollowTheDeviceDay) {
    // Eight hours east of UTC: the device's day begins at 16:00 UTC.
    platform::engine::Clock::Instance().SetUtcOffsetSeconds(8 * 3600);
    SetValues(Key::cksArenaLimitTime, {10 * 3600, 22 * 3600});
    SetValues(Key::cksChickenLimitTime1, {12 * 3600, 14 * 3600});
    SetValues(Key::cksChickenLimitTime2, {19 * 3600, 21 * 3600});
    UIActivityMainPanel* hub = Open();
    const int32_t h = 3600;
    const struct {
        const char* name;
        int32_t tile;
        int32_t clock;
        int32_t end;
    } cases[] = {
        {"arena before its window", 2, 9 * h, 10 * h},
        {"arena inside its window", 2, 15 * h, 22 * h},
        {"arena after its window", 2, 23 * h, 24 * h + 10 * h},
        {"royale before the first window", 6, 11 * h, 12 * h},
        {"royale inside the first window", 6, 13 * h, 14 * h},
        {"royale between the windows", 6, 16 * h, 19 * h},
        {"royale inside the second window", 6, 20 * h, 21 * h},
        {"royale after the second window", 6, 22 * h, 24 * h + 12 * h},
        {"rune counts to the next day", 5, 15 * h, 24 * h},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t now = SetClock(c.clock);
        EXPECT_EQ(World::GetDayBeginSecond(now) % 86400, 16 * h) << "the device's day";
        EXPECT_EQ(hub->GetShowEndTime(c.tile), World::GetDayBeginSecond(now) + c.end);
    }
    RemoveSetting(Key::cksArenaLimitTime);
    EXPECT_EQ(hub->GetShowEndTime(2), 0) << "no arena window";
    RemoveSetting(Key::cksChickenLimitTime2);
    EXPECT_EQ(hub->GetShowEndTime(6), 0) << "one royale window missing";
}

TEST_F(ActivityHubTest, AMissingWindowCountsDownAsZero) {
    SetSys(SYS::QuestActivity, false);
    RemoveSetting(Key::cksArenaLimitTime);
    UIActivityMainPanel* hub = Open();
    const std::string tile = TilePath(hub, 2);
    ASSERT_FALSE(tile.empty());
    EXPECT_EQ(m_Harness.Driver().Text(tile + ".openTime"), "距离开启:0");
}

TEST_F(ActivityHubTest, ChallengeProgressCountsFromTheLastStepReached) {
    auto& rebates = Tables().m_RebateSettings;
    rebates.Find(1911)->achievecount = 100;
    rebates.Find(1912)->achievecount = 300;
    rebates.Find(1913)->achievecount = 600;
    const struct {
        int32_t variant;
        int32_t exp;
        const char* shown;
    } cases[] = {{0, 350, "50/300"}, {0, 99, "99/100"}, {0, 700, "600/600"}, {1, 350, "0/0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exp);
        Quest().m_CurActivityQuestIndex = c.variant;
        Quest().m_ChallegeQuestExp = c.exp;
        EXPECT_EQ(UIActivityMainPanel::GetChallegeQuestExp(), c.shown);
    }
    SetSys(SYS::QuestActivity, true);
    Quest().m_CurActivityQuestIndex = 0;
    Quest().m_ChallegeQuestExp = 350;
    UIActivityMainPanel* hub = Open();
    const std::string tile = TilePath(hub, 3);
    EXPECT_EQ(m_Harness.Driver().Page(tile, "type"), 2);
    EXPECT_EQ(m_Harness.Driver().Page(tile, "process"), 1);
    EXPECT_EQ(m_Harness.Driver().Text(tile + ".processValue"), "50/300");
}

TEST_F(ActivityHubTest, TheChallengeNotRunningRefusesWithItsErrorAndOpensNothing) {
    SetSys(SYS::QuestActivity, true);
    Quest().m_CurActivityQuestIndex = 0;
    UIActivityMainPanel* hub = Open();

    Click(TilePath(hub, 4));

    EXPECT_EQ(m_Harness.Notices().back(), "比赛未开放");
    EXPECT_FALSE(Shown(UI_WND::WT_ChallengeMain));
    Click(TilePath(hub, 3));
    ASSERT_TRUE(Shown(UI_WND::WT_ChallengeMain));
    EXPECT_EQ(m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_ChallengeMain)->m_ShowParam1, 1);
}

TEST_F(ActivityHubTest, TilesLeadIntoTheirActivities) {
    SetSys(SYS::QuestActivity, false);
    SetSys(SYS::Activity_ChickenOpen, false);
    UIActivityMainPanel* hub = Open();
    for (const auto& [tile, wnd] :
         {std::pair{2, UI_WND::WT_ActivityArenaWnd}, std::pair{5, UI_WND::WT_ActivityRuneWnd}}) {
        SCOPED_TRACE(tile);
        Tap(TilePath(hub, tile));
        EXPECT_TRUE(Shown(wnd));
        m_Harness.Hide(wnd);
        m_Harness.Advance(0.5f);
    }
    // A locked activity tells its unlock cup and opens nothing.
    SetOpenCup(SYS::Activity_Rune, 500);
    Tap(TilePath(hub, 5));
    EXPECT_EQ(m_Harness.Notices().back(), "500奖杯开启该功能");
    EXPECT_FALSE(Shown(UI_WND::WT_ActivityRuneWnd));
}

TEST_F(ActivityHubTest, TheCountDownTicksOnASteadySecond) {
    UIActivityMainPanel* hub = Open();
    ASSERT_FALSE(hub->_showList.empty());
    const int32_t tile = hub->_showList.front();
    const std::string time = RowPath(kOpen, 0) + ".openTime";
    // Fresh window state: the first pass ticks.
    hub->_nextSecondCall = 0;
    std::vector<int> redraws;
    std::string last = m_Harness.Driver().Text(time);
    for (int pass = 1; pass <= 70; ++pass) {
        // A different count-down before every pass, so each redraw shows.
        hub->_showEndTime[tile] = m_Harness.GetWorld().GetServerTime() + 100 + pass;
        hub->FrameLoop(0.03f);
        const std::string now = m_Harness.Driver().Text(time);
        if (now != last) {
            redraws.push_back(pass);
            last = now;
        }
    }
    // Passes 1, 34 and 67 end at 0.03 s, 1.02 s and 2.01 s.
    EXPECT_EQ(redraws, (std::vector<int>{1, 34, 67}));
    // A count-down that has passed its end shows 0 until the next refresh (the first tile is the
    // first team competition, which the bundled account has not joined).
    hub->_showEndTime[tile] = m_Harness.GetWorld().GetServerTime() - 5;
    hub->_nextSecondCall = 0;
    hub->FrameLoop(0.03f);
    EXPECT_EQ(m_Harness.Driver().Text(time), "报名截止:0");
}

// The end time and the server's clock both come from the server: a count-down between the two
// ends of int32 is held at the largest one instead of wrapping.
TEST_F(ActivityHubTest, ACountDownBetweenFarApartServerTimesDoesNotWrap) {
    UIActivityMainPanel* hub = Open();
    ASSERT_FALSE(hub->_showList.empty());
    const int32_t tile = hub->_showList.front();
    const std::string time = RowPath(kOpen, 0) + ".openTime";
    m_Harness.GetWorld().OnSyncServerTime(std::numeric_limits<int32_t>::min() + 10, 0);
    hub->_showEndTime[tile] = std::numeric_limits<int32_t>::max();
    hub->_nextSecondCall = 0;
    hub->FrameLoop(0.03f);
    EXPECT_EQ(
        m_Harness.Driver().Text(time),
        "报名截止:" + UICommonFun::FormatTimeCn(std::numeric_limits<int32_t>::max(), false, false));
}

}  // namespace

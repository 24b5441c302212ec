// The activity rank window over rank pages written into the store: the page count and page
// buttons, the places and list height of a page, the own line of both boards, the rune times,
// the prize bands with their items in order, and the page kept across the tabs.
#include "ui/activity/UIActivityRankPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/EventType.h"
#include "core/ZvTime.h"
#include "data/DataManager.h"
#include "net/NetProtocol.h"
#include "platform/ui/TextField.h"
#include "tests/ui/activity/ActivityTestSupport.h"

using namespace game;

namespace {

constexpr const char* kWnd = "WT_ActivityRankPanel";
constexpr const char* kRows = "WT_ActivityRankPanel.tabRank.RankList";
constexpr const char* kPrizes = "WT_ActivityRankPanel.awardList";

class ActivityRankTest : public zvtest::ActivityWindowTest {
protected:
    // A board of total rows, with pages 1 to pages filled in full (the last one partly) and
    // stamped as just asked, so the server's own pages do not replace them.
    RankData::RankInfo& Board(RankData::RANK_GENRE genre, int32_t total, int32_t pages) {
        RankData::RankInfo& info = m_Harness.Data().m_Rank.GetRankInfo(genre);
        info.totalCount = total;
        for (int32_t page = 1; page <= (total + 49) / 50; ++page) {
            info.requestPageTimes[page] = ZvTime::GetNowUnixTime() + 300;
            if (page > pages) {
                continue;
            }
            std::vector<RankData::RankRoleData>& rows = info.pageDatas[page];
            rows.clear();
            for (int32_t i = (page - 1) * 50; i < std::min(total, page * 50); ++i) {
                rows.push_back({static_cast<uint32_t>(5000 + i), 1000 - i, 0});
            }
        }
        return info;
    }
    UIActivityRankPanel* Open(int32_t genre, int32_t prizeKind) {
        m_Harness.Open(UI_WND::WT_ActivityRankPanel, genre, prizeKind);
        m_Harness.Advance(0.5f);
        return m_Harness.Window<UIActivityRankPanel>(UI_WND::WT_ActivityRankPanel);
    }
    std::string Path(const std::string& list, int index) { return RowPath(list, index); }
    std::string Var(const std::string& path, const char* name) {
        auto* field = dynamic_cast<platform::ui::TextField*>(m_Harness.Driver().Find(path));
        const std::string* value = field != nullptr ? field->Var(name) : nullptr;
        return value != nullptr ? *value : "<unset>";
    }
    static std::string At(const char* child) { return std::string(kWnd) + "." + child; }
};

TEST_F(ActivityRankTest, PagesOfFiftyWithButtonsGreyedAtTheEnds) {
    Board(RankData::rgRune, 120, 3);
    UIActivityRankPanel* window = Open(RankData::rgRune, 1);
    platform::ui::TestDriver& d = m_Harness.Driver();

    EXPECT_EQ(window->_totalPage, 3);
    EXPECT_TRUE(d.Visible(At("tabRank.page")));
    EXPECT_EQ(d.Text(At("tabRank.page.page")), "1/3");
    EXPECT_TRUE(d.Grayed(At("tabRank.page.left")));
    EXPECT_FALSE(d.Grayed(At("tabRank.page.right")));
    EXPECT_EQ(d.Page(Path(kRows, 0), "rank"), 0);
    EXPECT_EQ(d.Page(Path(kRows, 2), "rank"), 2);

    Tap(At("tabRank.page.right"));
    Tap(At("tabRank.page.right"));

    EXPECT_EQ(d.Text(At("tabRank.page.page")), "3/3");
    EXPECT_EQ(d.NumItems(kRows), 20);
    EXPECT_EQ(d.Height(kRows), 20 * 140 + 40);
    EXPECT_EQ(d.Page(Path(kRows, 0), "rank"), 3);
    EXPECT_EQ(d.Text(Path(kRows, 0) + ".rankValue"), "101");
    EXPECT_EQ(d.Text(Path(kRows, 19) + ".rankValue"), "120");
    EXPECT_FALSE(d.Grayed(At("tabRank.page.left")));
    EXPECT_TRUE(d.Grayed(At("tabRank.page.right")));
    // The last page has no next one.
    Tap(At("tabRank.page.right"));
    EXPECT_EQ(window->_showPage, 3);
}

TEST_F(ActivityRankTest, OnePageHidesThePageButtonsAndAMissingPageShowsNoRows) {
    Board(RankData::rgRune, 50, 0);
    Open(RankData::rgRune, 1);
    EXPECT_FALSE(m_Harness.Driver().Visible(At("tabRank.page")));
    EXPECT_EQ(m_Harness.Driver().NumItems(kRows), 0);
}

TEST_F(ActivityRankTest, TheOwnLineFallsBackToTheLocalScores) {
    ActivityData& activity = m_Harness.Data().m_Activity;
    const struct {
        const char* name;
        RankData::RANK_GENRE genre;
        int32_t wins, losses;
        std::string winPct;
    } pvp[] = {{"seven of ten won", RankData::rgLoopPvp, 7, 3, "70"},
               {"no match played", RankData::rgLoopPvp, 0, 0, "0"}};
    for (const auto& c : pvp) {
        SCOPED_TRACE(c.name);
        activity.m_LoopBattleWinCount = c.wins;
        activity.m_LoopBattleLoseCount = c.losses;
        Board(c.genre, 10, 1);
        Open(c.genre, 2);
        EXPECT_EQ(m_Harness.Driver().Page(kWnd, "ranktype"), 3);
        EXPECT_EQ(m_Harness.Driver().Text(At("rankvalue")), "未上榜");
        EXPECT_EQ(m_Harness.Driver().Text(At("point")), std::to_string(activity.m_LoopBattleCup));
        EXPECT_EQ(Var(At("MyTime"), "winPct"), c.winPct);
        m_Harness.Hide(UI_WND::WT_ActivityRankPanel);
        m_Harness.Advance(0.5f);
    }
}

TEST_F(ActivityRankTest, RuneTimesAreTheSecondsTakenAndEmptyWithoutOne) {
    RankData::RankInfo& info = Board(RankData::rgRune, 2, 1);
    info.pageDatas[1][0].param = UIActivityRankPanel::kTimeBase - 95;
    info.pageDatas[1][1].param = 0;
    info.selfRank = 2;
    info.selfPoint = 7;
    info.selfParam = UIActivityRankPanel::kTimeBase - 3725;
    Open(RankData::rgRune, 1);
    platform::ui::TestDriver& d = m_Harness.Driver();
    EXPECT_EQ(d.Text(Path(kRows, 0) + ".winPct"), "1分35秒") << "minutes forced";
    EXPECT_EQ(d.Text(Path(kRows, 1) + ".winPct"), "0");
    EXPECT_EQ(d.Text(At("rankvalue")), "2");
    EXPECT_EQ(d.Text(At("point")), "7");
    EXPECT_EQ(d.Text(At("MyTime")), "1小时2分");

    info.selfRank = 0;
    m_Harness.Fire(EVENT_TYPE_N_OnSyncRankData, RankData::rgRune);
    EXPECT_EQ(d.Text(At("rankvalue")), "未上榜");
    EXPECT_EQ(d.Text(At("point")),
              std::to_string(m_Harness.Data().m_Activity.m_DayRuneFinishRound));
    EXPECT_EQ(d.Text(At("MyTime")), "");
}

TEST_F(ActivityRankTest, PrizeBandsShowTheirMedalAndItemsDropsFirst) {
    Board(RankData::rgRune, 120, 3);
    UIActivityRankPanel* window = Open(RankData::rgRune, 1);
    Tap(At("bg.tab2"));
    platform::ui::TestDriver& d = m_Harness.Driver();

    EXPECT_EQ(d.Page(kWnd, "tab"), 1);
    EXPECT_EQ(window->_showAwardList, (std::vector<int32_t>{21, 22, 23}));
    const struct {
        int page;
        const char* band;
    } bands[] = {{0, "1-1"}, {3, "2-3"}, {3, "4-10"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(bands[i].band);
        EXPECT_EQ(d.Page(Path(kPrizes, i), "rank"), bands[i].page);
        EXPECT_EQ(d.Text(Path(kPrizes, i) + ".rankValue"), bands[i].band);
    }
    // Band 1-1: 100 gold and a card, listed card first.
    const std::string items = Path(kPrizes, 0) + ".itemList";
    ASSERT_EQ(d.NumItems(items), 2);
    EXPECT_EQ(d.Url(Path(items, 0) + ".icon"), "ui://avatar/card_icon_7");
    EXPECT_EQ(d.Url(Path(items, 1) + ".icon"), "ui://avatar/icon_item_zs0");
}

TEST_F(ActivityRankTest, NamesAndGuildsComeFromTheCachesAndMissingGuildsAreAskedFor) {
    RankData::RankInfo& info = Board(RankData::rgRune, 3, 1);
    CacheData& cache = m_Harness.Data().m_Cache;
    const uint32_t players[] = {6001, 6002, 6003};
    for (std::size_t i = 0; i < 3; ++i) {
        info.pageDatas[1][i].roleID = players[i];
    }
    cache.UpdateRoleCache(6001, 0, 1, 100, 0, 0, true, 50, 0, "Alpha", 77);
    cache.UpdateTongCache(77, 1, "Wolves");
    cache.UpdateRoleCache(6002, 0, 1, 100, 0, 0, true, 50, 0, "Beta", 88);
    Open(RankData::rgRune, 1);
    platform::ui::TestDriver& d = m_Harness.Driver();

    const struct {
        const char* player;
        const char* guild;
    } shown[] = {{"Alpha", "Wolves"}, {"Beta", ""}, {"", ""}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.Text(Path(kRows, i) + ".playername"), shown[i].player);
        EXPECT_EQ(d.Text(Path(kRows, i) + ".guildname"), shown[i].guild);
    }
    EXPECT_NE(std::find(cache._waitRespondTongIDs.begin(), cache._waitRespondTongIDs.end(), 88u),
              cache._waitRespondTongIDs.end())
        << "the missing guild is asked for";
    EXPECT_TRUE(cache._waitRespondRoleIDs.contains(6003)) << "the missing player is asked for";

    cache.UpdateTongCache(88, 1, "Bears");
    m_Harness.Fire(EVENT_TYPE_N_RespondGetTongName);
    EXPECT_EQ(d.Text(Path(kRows, 1) + ".guildname"), "Bears");
}

TEST_F(ActivityRankTest, ThePageStaysWhenTheTabChanges) {
    Board(RankData::rgRune, 120, 3);
    UIActivityRankPanel* window = Open(RankData::rgRune, 1);
    Tap(At("tabRank.page.right"));
    Tap(At("bg.tab2"));
    Tap(At("bg.tab1"));
    EXPECT_EQ(window->_showPage, 2);
    EXPECT_EQ(m_Harness.Driver().Text(At("tabRank.page.page")), "2/3");
    EXPECT_EQ(m_Harness.Driver().Text(Path(kRows, 0) + ".rankValue"), "51");
}

}  // namespace

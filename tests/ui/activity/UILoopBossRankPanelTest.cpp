// The rotating event's boss boards: pages of 50 pairs with their places and times, the page kept
// across the two tabs, the player's own line, names as the caches know them, and an empty board.
#include "ui/activity/UILoopBossRankPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/EventType.h"
#include "core/ZvTime.h"
#include "net/NetProtocol.h"
#include "tests/ui/activity/LoopEventTestSupport.h"

using namespace game;

namespace {

constexpr const char* kWnd = "WT_LoopBossRankPanel";

// Paths are given relative to the window, so At("tabRank.page.right") gives
// "WT_LoopBossRankPanel.tabRank.page.right", the full path the driver looks up.
std::string At(const std::string& child) {
    return std::string(kWnd) + "." + child;
}

// The tests write a board into the rank store, open the panel and read it back through the driver.
// Anything the first drawing depends on has to be in the store before Open.
class LoopBossRankTest : public zvtest::LoopEventTest {
protected:
    // A board of `total` pairs of which the given pages are held, stamped so that the server's
    // pages stay away (pages 1 to 5 are stamped); pair i of the board is players 7000 + 2i and 7001
    // + 2i in 60 + i seconds.
    RankData::RemoteRankInfo& Board(RankData::REMOTE_RANK_GENRE genre, int32_t total,
                                    std::vector<int32_t> pages) {
        // This is a reference into the store, handed back to the caller, so fields a test sets on
        // it afterwards, such as selfRank, are what the panel reads once it opens.
        RankData::RemoteRankInfo& info = m_Harness.Data().m_Rank.GetRemoteRankInfo(genre);
        info.totalCount = total;
        info.pageDatas.clear();
        for (int32_t page = 1; page <= 5; ++page) {
            info.requestPageTimes[page] = ZvTime::GetNowUnixTime() + 600;
        }
        for (const int32_t page : pages) {
            // Page p covers indices (p - 1) * 50 up to p * 50 - 1, cut at the total: with 120
            // pairs page 3 holds 100 to 119. With a total of 0 the loop does not run, so the page
            // gets no entry in pageDatas at all.
            for (int32_t i = (page - 1) * 50; i < std::min(total, page * 50); ++i) {
                info.pageDatas[page].push_back({static_cast<uint32_t>(7000 + 2 * i),
                                                static_cast<uint32_t>(7001 + 2 * i), 10, 60 + i});
            }
        }
        return info;
    }
    // The relayed boss-board requests sent: (genre, page) each.
    std::vector<std::pair<int, int>> Asked() {
        std::vector<std::pair<int, int>> asked;
        for (const auto& body : m_Harness.SentBodies(c2s_transfer_message)) {
            // The size is tested first because bytes 0 to 3 are read after it. Relayed messages of
            // other sorts, and those whose genre byte is zero, are left out.
            if (body.size() >= 4 && body[0] == 2 && body[1] == 2 && body[2] != 0) {
                asked.emplace_back(body[2], body[3]);
            }
        }
        return asked;
    }
    UILoopBossRankPanel* Open() { return Show<UILoopBossRankPanel>(UI_WND::WT_LoopBossRankPanel); }
};

TEST_F(LoopBossRankTest, PagesOfFiftyGiveEachPairItsPlaceAndTime) {
    // 120 pairs make three pages of 50. Page 2 is not held, so the way to page 3 leads over a page
    // without rows.
    RankData::RemoteRankInfo& info = Board(RankData::rrgLoopBoss3, 120, {1, 3});
    // A rank of 0 stands for a player who is not on the board: the place reads as unranked and the
    // own time stays blank.
    info.selfRank = 0;
    info.selfPoint = 0;
    Open();
    platform::ui::TestDriver& d = m_Harness.Driver();
    EXPECT_EQ(d.Text(At("tabRank.page.page")), "1/3");
    EXPECT_TRUE(d.Visible(At("tabRank.page")));
    EXPECT_EQ(d.Text(At("rankValue")), "未上榜");
    EXPECT_EQ(d.Text(At("MyTime")), "");
    // Rows count from 0, so row 1 is place 2 and pair 1 of the board, with 60 + 1 = 61 seconds.
    const std::string second = RowPath(At("tabRank.RankList"), 1);
    EXPECT_EQ(d.Page(second, "rank"), 1) << "place 2 takes its medal";
    EXPECT_EQ(d.Text(second + ".time"), "1分1秒");

    Tap(At("tabRank.page.right"));
    Tap(At("tabRank.page.right"));
    EXPECT_EQ(d.Text(At("tabRank.page.page")), "3/3");
    // The first row of page 3 is place 2 * 50 + 1 = 101. It has no medal, so the rank control
    // stands on page 3 and the place is written as a number.
    const std::string first = RowPath(At("tabRank.RankList"), 0);
    EXPECT_EQ(d.Page(first, "rank"), 3);
    EXPECT_EQ(d.Text(first + ".rankValue"), "101");
    EXPECT_EQ(d.Text(first + ".time"), "2分40秒") << "pair 100 took 160 s";
    // On the last page there is nothing further to the right, so that button is greyed.
    EXPECT_TRUE(d.Find(At("tabRank.page.right"))->grayed());
}

TEST_F(LoopBossRankTest, TheOwnTimeIsShownInMinutesAndSeconds) {
    RankData::RemoteRankInfo& info = Board(RankData::rrgLoopBoss3, 2, {1});
    info.selfRank = 2;
    // The points differ from the time on purpose: the line shows selfParam, 125 = 2 * 60 + 5
    // seconds, and not the 4 given here.
    info.selfPoint = 4;
    info.selfParam = 125;
    Open();
    EXPECT_EQ(m_Harness.Driver().Text(At("rankValue")), "2");
    EXPECT_EQ(m_Harness.Driver().Text(At("MyTime")), "2分5秒");
}

TEST_F(LoopBossRankTest, ATabSwitchKeepsThePageAndAsksForItOnTheOtherBoard) {
    Board(RankData::rrgLoopBoss3, 120, {1, 2});
    Board(RankData::rrgLoopBoss4, 0, {});
    // Board has just stamped pages 1 to 5 of this board, which would hold the request back.
    // Clearing the stamps lets the panel ask for the page it lacks.
    m_Harness.Data().m_Rank.GetRemoteRankInfo(RankData::rrgLoopBoss4).requestPageTimes.clear();
    Open();
    Tap(At("tabRank.page.right"));
    Tap(At("bg.tab2"));
    EXPECT_EQ(m_Harness.Driver().Page(kWnd, "tab"), 1);
    const auto asked = Asked();
    // back() on an empty vector is undefined, so the test stops here when nothing was asked.
    ASSERT_FALSE(asked.empty());
    // The second 2 is the page reached on the first tab. It is asked for although the other board
    // has a total of 0, so the page is not reset or clamped by the switch.
    EXPECT_EQ(asked.back(), (std::pair<int, int>{2, 2}));
}

TEST_F(LoopBossRankTest, AnEmptyBoardHidesTheSwitcherAndListsNothing) {
    Board(RankData::rrgLoopBoss3, 0, {1});
    Open();
    platform::ui::TestDriver& d = m_Harness.Driver();
    // The page number starts at 1 even with no pages to show, which gives "1/0"; the switcher
    // carrying that text is hidden.
    EXPECT_EQ(d.Text(At("tabRank.page.page")), "1/0");
    EXPECT_FALSE(d.Visible(At("tabRank.page")));
    EXPECT_EQ(d.Find(At("tabRank.RankList"), 0), nullptr);
}

TEST_F(LoopBossRankTest, NamesAndGuildsShowAsTheCachesKnowThem) {
    RankData::RemoteRankInfo& info = Board(RankData::rrgLoopBoss3, 1, {1});
    // Board made exactly one pair on page 1, so index 0 exists and is overwritten with players
    // whose names are cached below.
    info.pageDatas[1][0] = {8001, 8002, 3, 90};
    CacheData& cache = m_Harness.Data().m_Cache;
    // The last argument is the player's guild, 61 here and 62 for the partner. A guild's name is
    // looked up by that number in the guild cache, where only 61 is entered before the panel
    // opens.
    cache.UpdateRoleCache(8001, 0, 1, 100, 0, 0, true, 50, 0, "Left", 61);
    cache.UpdateRoleCache(8002, 0, 1, 100, 0, 0, true, 50, 0, "Right", 62);
    cache.UpdateTongCache(61, 1, "Wolves");
    Open();
    const std::string row = RowPath(At("tabRank.RankList"), 0);
    platform::ui::TestDriver& d = m_Harness.Driver();
    EXPECT_EQ(d.Text(row + ".playername1"), "Left");
    EXPECT_EQ(d.Text(row + ".guildname1"), "Wolves");
    EXPECT_EQ(d.Text(row + ".playername2"), "Right");
    EXPECT_EQ(d.Text(row + ".guildname2"), "") << "guild 62 is not cached yet";

    cache.UpdateTongCache(62, 1, "Bears");
    // The event makes the open panel draw its list again with the name just cached. The row path
    // is worked out anew afterwards instead of reusing the one from before the redraw.
    m_Harness.Fire(EVENT_TYPE_N_RespondGetTongName);
    EXPECT_EQ(d.Text(RowPath(At("tabRank.RankList"), 0) + ".guildname2"), "Bears");
}

}  // namespace

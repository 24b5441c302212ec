// The leaderboards, last season's top three and the rank prizes on the bundled data, with the
// rank pages written into the store and stamped as just asked (so the server's own pages do not
// replace them): page counts and places, the co-op times, syncs of another ranking, the waits
// between requests, a guild row's way to its guild, the top three's empty places and cheers,
// and the prize bands and boss rows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/EventType.h"
#include "core/ZvTime.h"
#include "net/NetProtocol.h"
#include "tests/ui/cards/QuestRankTestSupport.h"
#include "ui/cards/UIRankAward.h"
#include "ui/cards/UIRankMain.h"
#include "ui/cards/UIRankTop3.h"
#include "ui/core/UICommonFun.h"

using namespace game;

namespace {

// Each tab keeps its own RankList inside its own component, so a path has to name the tab as well
// as the list.
constexpr const char* kLocal = "WT_RankMain.RankList";
constexpr const char* kCoop = "WT_RankMain.CooperateList";
constexpr const char* kGuild = "WT_RankMain.GuildList";

class RankWindowsTest : public zvtest::QuestRankWindowTest {
protected:
    RankData& Rank() { return m_Harness.Data().m_Rank; }
    // Total rows, page 1 filled (up to 50) and every page stamped as just asked.
    template <class Info>
    void Stamp(Info& info, int32_t total) {
        // Only the total and the stamps are written here. The rows of page 1 are left to the
        // caller, since local and co-op rankings hold rows of different kinds.
        info.totalCount = total;
        // Rounds the total up to pages of 50 and stamps one page more. With 120 rows that is 169 /
        // 50 = 3, so pages 1 to 4, and with none it is still page 1, so an empty ranking is
        // stamped too.
        for (int32_t page = 1; page <= (total + 49) / 50 + 1; ++page) {
            // The stamp lies 600 seconds ahead of the clock, so the short time a test lets pass
            // does not reach it.
            info.requestPageTimes[page] = ZvTime::GetNowUnixTime() + 600;
        }
    }
    // Returns the store's own record, not a copy, so a test sets selfRank and selfPoint on it
    // afterwards. It must do so before the window opens or the sync event is fired, as neither is
    // set here.
    RankData::RankInfo& Board(RankData::RANK_GENRE genre, int32_t total) {
        RankData::RankInfo& info = Rank().GetRankInfo(genre);
        Stamp(info, total);
        // The rows are appended below, so anything already held for page 1 has to go first.
        info.pageDatas[1].clear();
        // A page holds at most 50 rows while totalCount keeps the full number: a board of 120 has
        // 50 rows here but still counts 3 pages.
        for (int32_t i = 0; i < std::min(total, 50); ++i) {
            // Ids rise from 5000 while the second value falls from 1000, so the rows are distinct
            // and already in ranking order. Row 49 is 5049 with 951.
            info.pageDatas[1].push_back({static_cast<uint32_t>(5000 + i), 1000 - i, 0});
        }
        return info;
    }
    // The guild tab shown and the server's ranked list come (it arms the list's wait), then the
    // store holds these guilds, ranked in this order.
    void RankGuilds(const std::vector<uint32_t>& ids) {
        Open(UI_WND::WT_RankMain, UIRankMain::kGuildTab);
        // A failed ASSERT leaves this helper alone and not the calling test, which then goes on
        // with the guilds unreplaced. It also requires the helper to return void.
        ASSERT_TRUE(
            m_Harness.RunUntil([this] { return !m_Harness.Data().m_Tong.m_RankTongList.empty(); }));
        auto& guilds = m_Harness.Data().m_Tong.m_RankTongList;
        // The list owns its guilds, so clearing it destroys the server's entries. No pointer to
        // one of them may be kept across this call.
        guilds.clear();
        for (uint32_t id : ids) {
            auto guild = std::make_unique<TongData::TongSimpleInfo>();
            guild->tongID = id;
            guild->level = 1;
            // The size is read before the push, so the first guild gets 9000 cups and each later
            // one a cup less, down to 8881 for the 120th. The cups thus agree with the order of
            // the ids.
            guild->totalCup = 9000 - static_cast<int32_t>(guilds.size());
            guilds.push_back(std::move(guild));
        }
        // Changing the store does not redraw the open window. The event does, and the short
        // advance gives it time to be handled before the rows are read.
        m_Harness.Fire(EVENT_TYPE_N_OnSyncTongListData);
        m_Harness.Advance(0.1f);
    }
};

TEST_F(RankWindowsTest, AnEmptyRankingHidesItsPageBarAndShowsTheUnrankedText) {
    RankData::RankInfo& info = Board(RankData::rgCup, 0);
    // A place of 0 means unranked, which is why the window is expected to show a text instead of a
    // number.
    info.selfRank = 0;
    Open(UI_WND::WT_RankMain, 1);
    EXPECT_FALSE(D().Visible(std::string(kLocal) + ".page"));
    // The current page stays 1 even though there are no pages, and the hidden bar's text is still
    // written.
    EXPECT_EQ(D().Text(std::string(kLocal) + ".page.page"), "1/0");
    EXPECT_EQ(D().NumItems(std::string(kLocal) + ".RankList"), 0);
    EXPECT_EQ(D().Text("WT_RankMain.rankvalue"), UIText("RankL2"));
}

TEST_F(RankWindowsTest, RankedGuildsArePagedByTheWindowWithTheirPlaces) {
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < 120; ++i) {
        ids.push_back(100 + i);
    }
    RankGuilds(ids);
    auto* rank = m_Harness.Window<UIRankMain>(UI_WND::WT_RankMain);
    ASSERT_NE(rank, nullptr);
    // 120 guilds at 50 to a page make two full pages and one of 20.
    EXPECT_EQ(rank->_totalPage, 3);
    EXPECT_EQ(D().NumItems(std::string(kGuild) + ".RankList"), 50);
    EXPECT_EQ(D().Page(Row(std::string(kGuild) + ".RankList", 0), "rank"), 0);

    // Two steps to the right lead from page 1 to page 3, the last.
    Click(std::string(kGuild) + ".page.right");
    Click(std::string(kGuild) + ".page.right");
    const std::string list = std::string(kGuild) + ".RankList";
    EXPECT_EQ(D().Text(std::string(kGuild) + ".page.page"), "3/3");
    ASSERT_EQ(D().NumItems(list), 20);
    // A row's place counts from the top of the whole ranking: row 0 of page 3 is 2 x 50 + 0 + 1 =
    // 101. Such places use rank page 3 and a number, while the first place above has page 0.
    EXPECT_EQ(D().Page(Row(list, 0), "rank"), 3);
    EXPECT_EQ(D().Text(Row(list, 0) + ".rankValue"), "101");
    EXPECT_EQ(D().Text(Row(list, 19) + ".rankValue"), "120");
    EXPECT_EQ(D().Text(Row(list, 19) + ".totalValue"), std::to_string(9000 - 119));
}

TEST_F(RankWindowsTest, AGuildRowOpensItsGuildAndAsksForItUnlessTheRowHasNoGuild) {
    m_Harness.Data().m_Tong.m_FetchTong.Reset();
    RankGuilds({0, 8});
    const std::string list = std::string(kGuild) + ".RankList";
    ASSERT_EQ(D().NumItems(list), 2);
    struct Case {
        int row;
        uint32_t tongID;
    };
    // The row without a guild first, so that no guild window is open from before.
    const Case cases[] = {{0, 0}, {1, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tongID);
        // Counted just before the click, so requests sent while the list was being set up do not
        // enter the comparison.
        const std::size_t searches = m_Harness.SentBodies(c2s_fetch_tong_info_request).size();
        Click(Row(list, c.row));
        const UIBasePanel* info = m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_TongInfo);
        const auto sent = m_Harness.SentBodies(c2s_fetch_tong_info_request);
        if (c.tongID == 0) {
            // The panel may not have been created at all or may exist hidden, and both count as
            // not open.
            EXPECT_FALSE(info != nullptr && info->IsShow());
            EXPECT_EQ(sent.size(), searches);
            continue;
        }
        ASSERT_NE(info, nullptr);
        EXPECT_TRUE(info->IsShow());
        EXPECT_EQ(info->m_ShowParam1, static_cast<int32_t>(c.tongID));
        ASSERT_EQ(sent.size(), searches + 1);
        // The body is the guild id alone, four bytes with the lowest first, so guild 8 reads 8, 0,
        // 0, 0.
        EXPECT_EQ(sent.back(), (std::vector<uint8_t>{8, 0, 0, 0}));
    }
}

TEST_F(RankWindowsTest, CoopTimesReadAsWholeMinutesAndTheSecondsLeft) {
    RankData::RemoteRankInfo& info = Rank().GetRemoteRankInfo(RankData::rrgCooperate);
    Stamp(info, 3);
    // In each row the two role ids come first, then the round, then the time in seconds.
    info.pageDatas[1] = {{1001, 1002, 30, 90}, {1003, 1004, 20, 60}, {1005, 1006, 10, 59}};
    Open(UI_WND::WT_RankMain, UIRankMain::kCoopTab);
    const std::string list = std::string(kCoop) + ".RankList";
    ASSERT_EQ(D().NumItems(list), 3);
    // 90 seconds split into 1 minute 30 and 59 into 0 minutes 59. The 60 in the middle checks the
    // boundary, where the seconds go back to 0.
    const std::pair<int, int> times[] = {{1, 30}, {1, 0}, {0, 59}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(D().Text(Row(list, i) + ".time"),
                  UICommonFun::FormatStr(UIText("ranktime"), times[i].first, times[i].second));
    }
    EXPECT_EQ(D().Text(Row(list, 0) + ".round"), UICommonFun::FormatStr(UIText("rankround"), 30));
}

TEST_F(RankWindowsTest, AnotherRankingsSyncLeavesTheShownTabAlone) {
    RankData::RankInfo& cups = Board(RankData::rgCup, 120);
    cups.selfRank = 7;
    cups.selfPoint = 321;
    Open(UI_WND::WT_RankMain, UIRankMain::kCupTab);
    const std::string list = std::string(kLocal) + ".RankList";
    ASSERT_EQ(D().NumItems(list), 50);
    EXPECT_EQ(D().Text("WT_RankMain.rankvalue"), "7");

    // This board differs from the cup board in rows, pages and own place, so a wrong redraw would
    // show as 3 rows, 1 page or place 2.
    RankData::RankInfo& points = Board(RankData::rgAchievePoint, 3);
    points.selfRank = 2;
    // The event carries the ranking it belongs to, and the window has to compare that with the tab
    // it shows before it redraws.
    m_Harness.Fire(EVENT_TYPE_N_OnSyncRankData, RankData::rgAchievePoint);
    m_Harness.Advance(0.1f);
    EXPECT_EQ(D().NumItems(list), 50);
    EXPECT_EQ(D().Text("WT_RankMain.rankvalue"), "7");
    EXPECT_EQ(D().Text(std::string(kLocal) + ".page.page"), "1/3");

    // Nor do the guild answers write the guild's line over the player's.
    m_Harness.Fire(EVENT_TYPE_N_TongOnApplyTongInfoRespond);
    m_Harness.Fire(EVENT_TYPE_N_OnSyncTongListData);
    m_Harness.Advance(0.1f);
    EXPECT_EQ(D().Text("WT_RankMain.rankvalue"), "7");
    EXPECT_EQ(D().Text("WT_RankMain.SelfRank"), std::to_string(cups.selfPoint));
}

TEST_F(RankWindowsTest, AReopenWithinThePagesWaitAsksNothing) {
    // No page is stamped in this test, so the first opening really does send its request and
    // starts the wait itself.
    Open(UI_WND::WT_RankMain, UIRankMain::kCupTab);
    const std::size_t asked = m_Harness.SentBodies(c2s_request_get_rank_data).size();
    EXPECT_GE(asked, 1u);
    Close(UI_WND::WT_RankMain);
    Open(UI_WND::WT_RankMain, UIRankMain::kCupTab);
    // The total has to stay equal, not merely small: closing the window must not end the wait.
    EXPECT_EQ(m_Harness.SentBodies(c2s_request_get_rank_data).size(), asked);
}

TEST_F(RankWindowsTest, TopThreeShowsEmptyPlacesWithTheDefaultTextsAndNoCheer) {
    m_Harness.Data().m_Cache.UpdateRoleCache(7001, 0, 1, 900, 0, 0, true, 50.0, 0, "First", 0);
    m_Harness.Data().m_Cache.UpdateRoleCache(7003, 0, 1, 700, 0, 0, true, 50.0, 0, "Third", 0);
    struct Case {
        uint32_t first;
        uint32_t third;
        int places;
    };
    // The second place is empty in both cases. With the first and third filled the window goes to
    // page 2, so a gap between filled places is covered too.
    const Case cases[] = {{0, 0, 0}, {7001, 7003, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.places);
        Rank().m_TopRoleID1 = c.first;
        Rank().m_TopRoleID2 = 0;
        Rank().m_TopRoleID3 = c.third;
        // The cups are set even when no role holds the place. The score of 0 expected for an empty
        // place therefore follows from the role id of 0, not from missing cups.
        Rank().m_TopCup1 = 900;
        Rank().m_TopCup3 = 700;
        Open(UI_WND::WT_RankTop3);
        EXPECT_EQ(D().Page("WT_RankTop3", "rank"), c.places);
        EXPECT_EQ(D().Text("WT_RankTop3.name2"), UIText("Top3L5"));
        EXPECT_EQ(D().Text("WT_RankTop3.score2"), "0");
        EXPECT_EQ(D().Page("WT_RankTop3.btn2", "state"), 1);
        EXPECT_EQ(D().Page("WT_RankTop3.btn1", "state"), c.first != 0 ? 0 : 1);
        EXPECT_EQ(D().Text("WT_RankTop3.name1"), c.first != 0 ? "First" : UIText("Top3L5"));
        EXPECT_EQ(D().Text("WT_RankTop3.score3"), c.third != 0 ? "700" : "0");
        Close(UI_WND::WT_RankTop3);
    }
}

TEST_F(RankWindowsTest, ACheerClaimsAFilledPlacesRewardOnceAndNothingForAnEmptyPlace) {
    RebateData& rebate = m_Harness.Data().m_Rebate;
    m_Harness.Data().m_Cache.UpdateRoleCache(7001, 0, 1, 900, 0, 0, true, 50.0, 0, "First", 0);
    m_Harness.Data().m_Cache.UpdateRoleCache(7003, 0, 1, 700, 0, 0, true, 50.0, 0, "Third", 0);
    Rank().m_TopRoleID1 = 7001;
    Rank().m_TopRoleID2 = 0;
    Rank().m_TopRoleID3 = 7003;
    // One reward belongs to each of the three places, and zeroing the counts makes all of them
    // claimable at the start.
    for (int32_t reward : {55, 56, 57}) {
        rebate.m_RebateCounts[reward] = 0;
    }
    Open(UI_WND::WT_RankTop3);
    struct Case {
        const char* btn;
        uint8_t reward;
        bool claimed;  // already at the reward's limit of one claim
        bool sent;
    };
    const Case cases[] = {
        {"btn1", 55, false, true},
        {"btn2", 56, false, false},  // the empty place
        {"btn3", 57, false, true},
        {"btn1", 55, true, false},
    };
    // The cases share one open window and run in order. The claimed one comes last because it
    // changes the reward's count for good.
    for (const Case& c : cases) {
        const std::string btn = std::string("WT_RankTop3.") + c.btn;
        SCOPED_TRACE(btn + (c.claimed ? " claimed" : ""));
        // Every cheer's present is 114: 50 gold.
        EXPECT_EQ(D().Text(btn), "50");
        if (c.claimed) {
            // The count is written as a server answer would leave it, and the event then turns the
            // button to its claimed state.
            rebate.m_RebateCounts[c.reward] = 1;
            m_Harness.Fire(EVENT_TYPE_N_OnSyncRebateInfo, c.reward);
            m_Harness.Advance(0.1f);
            EXPECT_EQ(D().Page(btn, "state"), 1);
        }
        const std::size_t before = m_Harness.SentBodies(c2s_request_rebate_present).size();
        Click(btn);
        const auto sent = m_Harness.SentBodies(c2s_request_rebate_present);
        ASSERT_EQ(sent.size(), before + (c.sent ? 1 : 0));
        if (c.sent) {
            EXPECT_EQ(sent.back(), (std::vector<uint8_t>{c.reward, 0, 0, 0, 0, 0, 1}))
                << "the place's reward, param 0, one claim";
        }
        // The button still takes a tap after the claim and answers with the limit notice. A tap on
        // the empty place gives neither a request nor that notice.
        EXPECT_EQ(Noticed(ErrorText(RebateData::kErrRebateLimit)), c.claimed);
    }
}

TEST_F(RankWindowsTest, PrizeBandsShowMedalsOnlyForSinglePlacesAndGoldBeforeMoney) {
    Open(UI_WND::WT_RankAward, 0, 0, 0);
    auto* award = m_Harness.Window<UIRankAward>(UI_WND::WT_RankAward);
    ASSERT_NE(award, nullptr);
    ASSERT_EQ(award->_showList, (std::vector<int32_t>{41, 42, 43}));
    const std::string list = "WT_RankAward.list";
    struct Case {
        int row;
        int page;
        const char* text;
    };
    // Only the band of a single place, 1-1, gets a medal page. Bands of several places share page
    // 3 and show their range as text.
    const Case cases[] = {{0, 0, "1-1"}, {1, 3, "2-3"}, {2, 3, "4-10"}};
    for (const Case& c : cases) {
        EXPECT_EQ(D().Page(Row(list, c.row), "rank"), c.page) << c.text;
        EXPECT_EQ(D().Text(Row(list, c.row) + ".rankValue"), c.text);
    }
    const std::string items = Row(list, 1) + ".itemList";
    ASSERT_EQ(D().NumItems(items), 2) << "gold and money alone";
    // Mind the icon names: zs0 is the gold, which comes first, and gold0 is the money.
    EXPECT_EQ(D().Url(Row(items, 0) + ".icon"), "ui://avatar/icon_item_zs0");
    EXPECT_EQ(D().Url(Row(items, 1) + ".icon"), "ui://avatar/icon_item_gold0");
    EXPECT_EQ(D().NumItems(Row(list, 0) + ".itemList"), 3) << "the drop first";
}

TEST_F(RankWindowsTest, BossRowsRunFromTheHardestDifficultyDown) {
    Open(UI_WND::WT_RankAward, 1);
    const std::string list = "WT_RankAward.loopList";
    EXPECT_EQ(D().Page("WT_RankAward", "type"), 1);
    ASSERT_EQ(D().NumItems(list), 5);
    for (int i = 0; i < 5; ++i) {
        // Row 0 shows difficulty page 4 and row 4 shows page 0, so the list runs against the page
        // numbers.
        EXPECT_EQ(D().Page(Row(list, i), "Difficulty"), 4 - i);
        EXPECT_EQ(D().NumItems(Row(list, i) + ".itemList"), 1);
    }
}

}  // namespace

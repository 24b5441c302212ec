// The guild list and the guild search against the bundled game server, for a player without a
// guild: the list's requests and its refresh cool-down, its rows, applying, the folded redraws,
// the switch to the guild home on entering a guild; the search's id check and its way to the
// guild info window.
#include <gtest/gtest.h>

#include <chrono>

#include <string>
#include <vector>

#include "core/EventType.h"
#include "net/NetProtocol.h"
#include "platform/ui/List.h"
#include "tests/support/CaseName.h"
#include "tests/ui/guild/GuildlessTestSupport.h"
#include "ui/guild/UIRecommendTong.h"
#include "ui/guild/UISearchTong.h"

using namespace game;

namespace {

// Plays a player without a guild against the server and checks the list and search windows by
// their texts, pages and sent requests. The search tests always reach their window through the
// list's button, so the list stays open beneath it. Time is moved by hand: the refresh cool-down,
// the delayed redraws and the closing of windows advance only with the harness, which is why
// checks follow a fixed step or a wait for the store. Ids in expected bodies are four bytes, low
// byte first.
constexpr const char* kList = "WT_RecommendTong";

std::string L(const std::string& child) {
    return std::string(kList) + "." + child;
}

class UIRecommendTongTest : public zvtest::GuildlessTest {
protected:
    // The list shown with the server's answer drawn.
    void OpenList() {
        // A failed assertion leaves only this helper, so a test goes on even if the list did not
        // open.
        ASSERT_NE(m_Harness.Open(UI_WND::WT_RecommendTong), nullptr);
        ASSERT_TRUE(m_Harness.RunUntil([this] { return Tong().m_RecommendTongList.size() == 2; }));
        // The answers the list's drawing asks for (names) come in before a test counts redraws.
        m_Harness.Advance(0.2f);
        m_Harness.Advance(0.3f);
    }
    std::size_t ListRequests() { return Bodies(c2s_get_tong_list_data_request).size(); }
};

// Follows one cool-down through its life: a show does not start it, the refresh button does, and
// while it runs it blocks both. The count of list requests is the measure at each step.
TEST_F(UIRecommendTongTest, ShowsAskEveryTimeAndTheRefreshCoolDownHoldsBack) {
    OpenList();
    m_Harness.Hide(UI_WND::WT_RecommendTong);
    m_Harness.Advance(0.3f);
    OpenList();
    EXPECT_EQ(ListRequests(), 2u) << "a show starts no cool-down";

    Tap(L("refreshBtn"));
    EXPECT_EQ(ListRequests(), 3u);
    EXPECT_TRUE(m_Harness.Driver().Grayed(L("refreshBtn")));
    m_Harness.Hide(UI_WND::WT_RecommendTong);
    m_Harness.Advance(0.3f);
    // Opened directly rather than through OpenList, since this show is expected to send no
    // request.
    ASSERT_NE(m_Harness.Open(UI_WND::WT_RecommendTong), nullptr);
    m_Harness.Advance(0.1f);
    Tap(L("refreshBtn"));
    EXPECT_EQ(ListRequests(), 3u) << "neither a show nor the button sends while it runs";

    // The remaining time is written into the store to skip most of the wait. After 0.1 seconds 9.4
    // are left, and the title shows the whole seconds with two digits, "09".
    Tong().m_RequestRecommendTongTime = 9.5f;
    m_Harness.Advance(0.1f);
    EXPECT_EQ(m_Harness.Driver().Text(L("refreshBtn.title")), "09");
    EXPECT_TRUE(m_Harness.Driver().Grayed(L("refreshBtn")));

    // With 0.45 seconds left the whole seconds are 0, so the button already looks ready although
    // the store still refuses a request.
    Tong().m_RequestRecommendTongTime = 0.5f;
    m_Harness.Advance(0.05f);
    EXPECT_EQ(m_Harness.Driver().Text(L("refreshBtn.title")), UIText("refresh"));
    EXPECT_FALSE(m_Harness.Driver().Grayed(L("refreshBtn")));
    Tap(L("refreshBtn"));
    EXPECT_EQ(ListRequests(), 3u) << "the last half second still holds the request back";
    // 0.6 seconds outlast the 0.45 remaining, so the next tap is the first one to send again.
    m_Harness.Advance(0.6f);
    Tap(L("refreshBtn"));
    EXPECT_EQ(ListRequests(), 4u);
}

TEST_F(UIRecommendTongTest, RowsShowTheGuildsAndApplyingTwiceIsRefused) {
    OpenList();
    ASSERT_EQ(m_Harness.Driver().NumItems(L("list")), 2);
    const std::string second = RowPath(L("list"), 1);
    EXPECT_EQ(m_Harness.Driver().Text(second + ".lvl"), "2");
    EXPECT_EQ(m_Harness.Driver().Text(second + ".memberCount"), "12/30");
    EXPECT_EQ(m_Harness.Driver().Text(second + ".totalValue"), "5000");
    EXPECT_EQ(m_Harness.Driver().Text(second + ".needValue"), "0");
    // The condition itself advances time, because the redraw with the names comes only after a
    // delay once the answer is in.
    ASSERT_TRUE(m_Harness.RunUntil([&] {
        m_Harness.Advance(0.05f);
        return m_Harness.Driver().Text(second + ".name") == "Guild Eight";
    })) << "the names asked for arrive and redraw the rows";
    EXPECT_EQ(m_Harness.Driver().Page(second, "applyed"), 0);

    Click(second + ".applyBtn");
    // The row changes its page only after the application is in the store and a redraw has passed,
    // hence the wait and then the short step.
    ASSERT_TRUE(m_Harness.RunUntil([this] { return Tong().IsPlayerApplyJoinTong(8); }));
    m_Harness.Advance(0.1f);
    EXPECT_EQ(m_Harness.Driver().Page(second, "applyed"), 1);
    Click(second + ".applyBtn");
    EXPECT_TRUE(Noticed(ErrorText(61)));
    const auto joins = Bodies(c2s_apply_join_tong_request);
    // One request after two clicks shows that the second was refused on the client and not by the
    // server.
    ASSERT_EQ(joins.size(), 1u);
    EXPECT_EQ(joins[0], (Bytes{8, 0, 0, 0}));
}

TEST_F(UIRecommendTongTest, AnswersInARowRedrawTheListOnce) {
    OpenList();
    // Reaches into the window for its list, because the number of drawn rows cannot be read from
    // the screen.
    auto* list = m_Harness.Window<UIRecommendTong>(UI_WND::WT_RecommendTong)->_recomList;
    ASSERT_NE(list, nullptr);
    int rendered = 0;
    auto draw = list->itemRenderer;
    list->itemRenderer = [&](int index, platform::ui::Object* row) {
        ++rendered;
        draw(index, row);
    };
    // The second event comes 0.03 seconds after the first and restarts the delay, so 0.06 seconds
    // in nothing is drawn yet. After another 0.1 the two events have led to one drawing, which is
    // 2 calls for 2 rows.
    m_Harness.Fire(EVENT_TYPE_N_OnSyncPlayerApplyJoinTongList);
    m_Harness.Advance(0.03f);
    m_Harness.Fire(EVENT_TYPE_N_RespondGetTongName);
    m_Harness.Advance(0.03f);
    EXPECT_EQ(rendered, 0) << "the second answer moves the redraw on";
    m_Harness.Advance(0.1f);
    EXPECT_EQ(rendered, 2) << "one redraw of both rows";
}

TEST_F(UIRecommendTongTest, EnteringAGuildSwitchesToTheGuildHome) {
    OpenList();
    // The creation window is opened over the list first, so that entering a guild has to close
    // both before the guild home shows.
    Tap(L("createBtn"));
    EXPECT_TRUE(Shown(UI_WND::WT_CreateTong));
    PushJoined(7);
    m_Harness.Advance(0.4f);
    EXPECT_FALSE(Shown(UI_WND::WT_RecommendTong));
    EXPECT_FALSE(Shown(UI_WND::WT_CreateTong));
    EXPECT_TRUE(Shown(UI_WND::WT_TongMain));
}

class UISearchTongTest : public zvtest::GuildlessTest {
protected:
    void OpenSearch() {
        OpenListAndSearch();
        ASSERT_TRUE(Shown(UI_WND::WT_SearchTong));
    }
    void OpenListAndSearch() {
        ASSERT_NE(m_Harness.Open(UI_WND::WT_RecommendTong), nullptr);
        m_Harness.Advance(0.3f);
        Tap(L("searchBtn"));
    }
    // The extra step gives a wrongly sent request or a wrongly opened window time to appear before
    // the tests check that there is none.
    void Search(const std::string& text) {
        TypeAndTap("WT_SearchTong.input", text, "WT_SearchTong.searchBtn");
        m_Harness.Advance(0.1f);
    }
};

struct BadIDCase {
    const char* name;
    const char* text;
};

class UISearchTongBadIDTest : public UISearchTongTest,
                              public ::testing::WithParamInterface<BadIDCase> {};

TEST_P(UISearchTongBadIDTest, IsRefusedWithoutAsking) {
    OpenSearch();
    Search(GetParam().text);
    EXPECT_TRUE(Noticed(ErrorText(UISearchTong::kBadIDError)));
    EXPECT_TRUE(Bodies(c2s_fetch_tong_info_request).empty());
    EXPECT_TRUE(Shown(UI_WND::WT_SearchTong));
}

// 4294967296 is 2 to the power 32, one more than an unsigned 32-bit id can hold. Cut to 32 bits it
// would become 0, which is not sent either, so the error notice is what tells the two apart.
INSTANTIATE_TEST_SUITE_P(Ids, UISearchTongBadIDTest,
                         ::testing::Values(BadIDCase{"letters", "abc"}, BadIDCase{"negative", "-1"},
                                           BadIDCase{"past32bits", "4294967296"},
                                           BadIDCase{"empty", ""}),
                         zvtest::CaseName{});

// Zero is a well-formed number but no guild is looked up for it: the search window simply stays.
TEST_F(UISearchTongTest, ZeroAsksNothingAndOpensNothing) {
    OpenSearch();
    Search("0");
    EXPECT_TRUE(Bodies(c2s_fetch_tong_info_request).empty());
    EXPECT_FALSE(Shown(UI_WND::WT_TongInfo));
    EXPECT_TRUE(Shown(UI_WND::WT_SearchTong));
}

TEST_F(UISearchTongTest, AnIdBringsItsDetailsIntoTheGuildInfo) {
    OpenSearch();
    // The blanks around the number are dropped, and the request carries the plain id 8.
    Search(" 8 ");
    ASSERT_TRUE(m_Harness.RunUntil([this] { return Shown(UI_WND::WT_TongInfo); }));
    m_Harness.Advance(0.3f);
    EXPECT_EQ(Bodies(c2s_fetch_tong_info_request), (std::vector<Bytes>{{8, 0, 0, 0}}));
    EXPECT_FALSE(Shown(UI_WND::WT_SearchTong));
    EXPECT_EQ(m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_TongInfo)->m_ShowParam1, 8);
    EXPECT_EQ(m_Harness.Driver().Text("WT_TongInfo.peopleValue"), "3/30");

    // The next search forgets the guild: the same id is asked again.
    m_Harness.Hide(UI_WND::WT_TongInfo);
    // The info window has to be gone before the list's search button beneath it is tapped again.
    m_Harness.Advance(0.4f);
    Tap(L("searchBtn"));
    EXPECT_EQ(m_Harness.Driver().Text("WT_SearchTong.input"), "");
    // Repeats the same id on purpose: if the earlier result were still remembered, the count would
    // stay at one.
    Search("8");
    EXPECT_EQ(Bodies(c2s_fetch_tong_info_request).size(), 2u);
}

}  // namespace

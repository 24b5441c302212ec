// The friends window on the bundled account (three friends): the friend tab with and without
// friends, the recommended players without friends, the look-up by display id, answering an
// application and the one redraw after a burst of the store's events.
#include "ui/guild/UIFriendPanel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/EventType.h"
#include "core/ZvTime.h"
#include "data/DataManager.h"
#include "net/NetProtocol.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventContext.h"
#include "platform/ui/List.h"
#include "tests/support/ListRowReads.h"
#include "tests/ui/guild/SocialTestSupport.h"
#include "ui/core/UICommonFun.h"

using namespace game;

namespace {

// Checks the friends window by writing the friend store directly and reading back what the window
// draws and sends. The fixture first waits for the login's friends and then holds back the
// periodic requests, so no later answer replaces what a test wrote. Tests fill the store before
// opening the window or switching tabs, since that is when the lists are drawn. After an answer or
// an event they let a short delay pass, because the window gathers redraws instead of drawing at
// once.
std::string At(const std::string& child) {
    return "WT_FriendPanel." + child;
}

class FriendWindowTest : public zvtest::SocialWindowTest {
protected:
    // The order matters: the three friends must have arrived before the request times are moved
    // ahead, otherwise nothing might be left to bring them in.
    void SetUp() override {
        SocialWindowTest::SetUp();
        ASSERT_TRUE(m_Harness.RunUntil([&] { return Friends().m_FriendInfos.size() == 3; }));
        // The lists stay what a test writes: no request goes out for the next two minutes.
        const int32_t later = ZvTime::GetNowUnixTime() + 600;
        // Each list has its own next request time, so all four are moved 600 seconds ahead; one
        // left out could still overwrite its list in the middle of a test.
        Friends()._requestFriendTime = later;
        Friends()._requestApplyTime = later;
        Friends()._requestRecommendTime = later;
        Friends()._requestBlackTime = later;
        // Cleared so that news from the login does not count as news in a test.
        Friends().m_HaveNewApply = false;
        Friends().m_HaveNewFriend = false;
    }
    FriendData& Friends() { return m_Harness.Data().m_Friend; }
    UIFriendPanel* Open() {
        m_Harness.Open(UI_WND::WT_FriendPanel);
        m_Harness.Advance(0.1f);
        return m_Harness.Window<UIFriendPanel>(UI_WND::WT_FriendPanel);
    }
    // The assertion stops only this helper when typing fails, and the tap is then skipped.
    void Search(const std::string& text) {
        ASSERT_TRUE(D().Type(At("n8"), text)) << D().LastFailure();
        TapOrFail(At("n22"));
    }
};

TEST_F(FriendWindowTest, TheFriendTabListsTheFriendsOrSaysThereAreNone) {
    Open();
    EXPECT_EQ(D().Text(At("friendcount")), "3/30");
    EXPECT_FALSE(D().Visible(At("n10")));
    ASSERT_EQ(D().NumItems(At("friendList")), 3);
    // Scores in the order the rows must appear, highest first; the rank in each row is its index
    // plus one.
    const std::vector<std::string> cups = {"300", "120", "50"};
    for (int i = 0; i < 3; ++i) {
        platform::ui::Object* row = D().Find(At("friendList"), i);
        EXPECT_EQ(zvtest::RowText(row, "rankValue"), std::to_string(i + 1));
        EXPECT_EQ(zvtest::RowText(row, "scoreValue"), cups[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(D().Text(At("idValue")),
              UICommonFun::GetShowID(m_Harness.GetWorld().m_ClientPlayerID));

    // The store is cleared while the window is hidden, and opening it again draws the friend tab
    // from the empty store.
    m_Harness.Hide(UI_WND::WT_FriendPanel);
    Friends().ClearFriendInfo();
    Open();
    EXPECT_EQ(D().NumItems(At("friendList")), 0);
    EXPECT_EQ(D().Text(At("friendcount")), "0/30");
    EXPECT_TRUE(D().Visible(At("n10")));
    EXPECT_EQ(D().Text(At("n10")), "还没有好友");
}

TEST_F(FriendWindowTest, TheOtherTabsShowTheirSourcesAndTheirEmptyTexts) {
    // An id that is already a friend goes into the recommended players on purpose: of {friendID,
    // 4004} only 4004 may be shown.
    const uint32_t friendID = Friends().m_FriendInfos.front()->m_RoleID;
    m_Harness.Data().m_Rebate.m_CooperateRoles = {friendID, 4004};
    Friends().m_BeApplyDatas = {};
    // The login's black list is in (its entries come one answer each).
    m_Harness.RunUntil([&] { return Friends().m_BlackPlayerIDList.size() >= 2; },
                       std::chrono::seconds(3));
    // Overwritten only after the login's entries are in, because an entry arriving later would be
    // added to these two.
    Friends().m_BlackPlayerIDList = {3001, 3002};
    const struct {
        const char* tab;
        std::vector<uint32_t> shown;
        int page;
        const char* empty;
    } cases[] = {
        {"bg.tab2", {4004}, 0, nullptr},
        {"bg.tab3", {}, 1, "暂无好友申请"},
        {"bg.tab4", {3001, 3002}, 2, nullptr},
    };
    UIFriendPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        TapOrFail(At(c.tab));
        EXPECT_EQ(D().Page("WT_FriendPanel", "friendList"), 1);
        EXPECT_EQ(panel->_showOtherIDs, c.shown);
        // Must hold before a row is read: with fewer rows, looking up row 0 would find nothing.
        ASSERT_EQ(D().NumItems(At("otherList")), static_cast<int>(c.shown.size()));
        if (!c.shown.empty()) {
            EXPECT_EQ(zvtest::RowPage(D().Find(At("otherList"), 0), "friend"), c.page);
        }
        // The empty text is visible exactly for the case that names one, so a tab with rows must
        // also hide what an earlier tab left visible.
        EXPECT_EQ(D().Visible(At("n10")), c.empty != nullptr);
        if (c.empty != nullptr) {
            EXPECT_EQ(D().Text(At("n10")), c.empty);
        }
    }
}

// The player's own id gives error 71 and malformed ids give 70. The valid id comes last, because
// its answer opens the profile that is checked after the loop.
TEST_F(FriendWindowTest, TheLookUpTakesOnlyAnotherPlayersDisplayID) {
    const uint32_t self = m_Harness.GetWorld().m_ClientPlayerID;
    Open();
    const struct {
        std::string typed;
        int32_t error;  // 0: asked for
    } cases[] = {
        {UICommonFun::GetShowID(self), 71}, {"1234", 70}, {"4320", 70}, {"4320x12", 70},
        {UICommonFun::GetShowID(1004), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Sent bodies add up over the cases, so each case compares with the count taken just
        // before its own search.
        const std::size_t asked = m_Harness.SentBodies(c2s_request_search_role_cache_data).size();
        Search(c.typed);
        const auto bodies = m_Harness.SentBodies(c2s_request_search_role_cache_data);
        if (c.error != 0) {
            EXPECT_EQ(LastNotice(), ErrorText(c.error));
            EXPECT_EQ(bodies.size(), asked);
            // A refused entry stays in the field for correction, whereas an accepted one is
            // cleared.
            EXPECT_EQ(D().Text(At("n8")), c.typed);
            continue;
        }
        ASSERT_EQ(bodies.size(), asked + 1);
        // The id 1004 is 0x3EC, low byte first, followed by 32 zero bytes for the name, 36 bytes
        // in all.
        std::vector<uint8_t> expected = {0xec, 0x03, 0, 0};
        expected.resize(4 + 32, 0);
        EXPECT_EQ(bodies.back(), expected) << "the id and an empty name";
        EXPECT_EQ(D().Text(At("n8")), "");
    }
    // The answer names a player: its profile opens.
    ASSERT_TRUE(m_Harness.RunUntil(
        [&] { return m_Harness.UI().m_WndMgr->IsPanelShow(UI_WND::WT_FetchPlayer); }));
    EXPECT_EQ(m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_FetchPlayer)->m_ShowParam2, 1004);
}

TEST_F(FriendWindowTest, AnAcceptedApplicationLeavesWithinTheRedrawDelay) {
    Friends().m_BeApplyDatas = {5005, 5006};
    Open();
    TapOrFail(At("bg.tab3"));
    ASSERT_EQ(D().NumItems(At("otherList")), 2);
    EXPECT_TRUE(D().Visible(At("bg.tab3.red")));
    platform::ui::Object* row = D().Find(At("otherList"), 0);
    auto* agree = zvtest::RowChild<platform::ui::Button>(row, "agree");
    ASSERT_NE(agree, nullptr);
    platform::ui::EventContext context;
    // Calls the row's button handler directly instead of tapping through a path. The click must
    // both send the answer and take the entry off the list.
    agree->onClick.Call(context);
    m_Harness.Advance(0.06f);
    EXPECT_EQ(D().NumItems(At("otherList")), 1);
    const auto answers = m_Harness.SentBodies(c2s_reuqest_process_friend_apply);
    ASSERT_FALSE(answers.empty());
    // The leading 1 means agreed; 5005 is 0x138D, sent as 8d 13 00 00.
    EXPECT_EQ(answers.back(), (std::vector<uint8_t>{1, 0x8d, 0x13, 0, 0})) << "5005 agreed";
}

TEST_F(FriendWindowTest, ABurstOfNameAnswersRedrawsOnce) {
    UIFriendPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    int draws = 0;
    // The window's own renderer is kept and called from the wrapper, so the rows are still drawn
    // while the calls are counted.
    auto drawn = panel->_frientList->itemRenderer;
    panel->_frientList->itemRenderer = [&](int index, platform::ui::Object* row) {
        ++draws;
        drawn(index, row);
    };
    // Three events within 0.03 seconds stay inside the redraw delay. Drawing at each event would
    // give 9 calls instead of the 3 expected.
    for (int i = 0; i < 3; ++i) {
        m_Harness.Fire(EVENT_TYPE_N_RespondGetPlayerName);
        m_Harness.Advance(0.01f);
    }
    EXPECT_EQ(draws, 0) << "nothing before the delay";
    m_Harness.Advance(0.1f);
    EXPECT_EQ(draws, 3) << "one redraw of the three rows";
    // The wrapper holds references to this test's local variables, and the window outlives them;
    // the original renderer must be back before the test returns.
    panel->_frientList->itemRenderer = drawn;
}

}  // namespace

namespace {

TEST_F(FriendWindowTest, RemovingABlackListedPlayerLeavesTheRestOfTheList) {
    m_Harness.RunUntil([&] { return Friends().m_BlackPlayerIDList.size() >= 2; },
                       std::chrono::seconds(3));
    // Set after the login's entries have arrived, so that the removal starts from exactly these
    // two ids.
    Friends().m_BlackPlayerIDList = {3001, 3002};
    UIFriendPanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    TapOrFail(At("bg.tab4"));
    ASSERT_EQ(D().NumItems(At("otherList")), 2);
    auto* remove = zvtest::RowChild<platform::ui::Button>(D().Find(At("otherList"), 0), "remove");
    ASSERT_NE(remove, nullptr);
    platform::ui::EventContext context;
    remove->onClick.Call(context);
    // The server answers with the relation list without that player: no entry twice.
    ASSERT_TRUE(m_Harness.RunUntil(
        [&] { return Friends().m_BlackPlayerIDList == std::vector<uint32_t>{3002}; }));
    // The store changes first and the window follows after its redraw delay, so the shown ids are
    // read only now.
    m_Harness.Advance(0.1f);
    EXPECT_EQ(panel->_showOtherIDs, (std::vector<uint32_t>{3002}));
    // The id 3001 is 0xBB9, sent low byte first as b9 0b 00 00, with one more byte, 2, behind it.
    EXPECT_EQ(m_Harness.SentBodies(c2s_del_relationship_request).back(),
              (std::vector<uint8_t>{0xb9, 0x0b, 0, 0, 2}));
}

}  // namespace

// The battle scene's chat: the list that follows new lines only from its bottom, the count of
// unseen lines, the placement of own and other lines, the senders' profiles and the sending
// rules (empty line, the debug access code, the content check).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Config.h"
#include "data/ChatData.h"
#include "platform/sdk/ChatService.h"
#include "platform/ui/List.h"
#include "platform/ui/ScrollPane.h"
#include "tests/support/BattleScreenFixture.h"
#include "tests/support/ListRowReads.h"
#include "ui/battle/UISceneChatPanel.h"

using namespace game;

namespace {

constexpr const char* kChat = "WT_SceneChatPanel";
// The same text is stored as the DEBUG_KEY setting and typed into the input by the access code
// case. That case depends on the two being equal, so both uses take it from here.
constexpr const char* kKey = "0123456789abcdef0123456789abcdef";

std::string CP(const std::string& child) {
    return std::string(kChat) + "." + child;
}

class SceneChatTest : public zvtest::BattleMainTest {
protected:
    void SetUp() override {
        BattleMainTest::SetUp();
        // Chat lines get an empty answer, so a line sent by a case does not come back into the
        // list. The last test depends on this when it expects zero rows after a successful send.
        m_Harness.Server().SetRule({c2s_chitchat, {}, {testpeer::GameServerPeer::Answer{}}});
    }
    void TearDown() override {
        // The service is one instance for the whole process, and the checks installed below
        // capture locals of their test by reference. A check left in place would outlive those
        // locals and be called by the next test that sends a line.
        platform::sdk::ChatService::Instance().SetContentCheck(nullptr);
        // The DEBUG_KEY set by the access code case would otherwise stay in the shared settings
        // for the tests that follow.
        Config::ResetSettings();
    }
    ChatData& Chat() { return m_Harness.Data().m_Chat; }
    // Lines come from player 1001 unless a case names another sender, so they count as other
    // people's lines and not the client player's own.
    void Lines(int count, uint32_t sender = 1001) {
        for (int i = 0; i < count; ++i) {
            Chat().AddSceneMsg(sender, 0, "line " + std::to_string(i));
        }
    }
    UISceneChatPanel* OpenChat() {
        m_Harness.Open(UI_WND::WT_SceneChatPanel);
        m_Harness.Advance(0.05f);
        return m_Harness.Window<UISceneChatPanel>(UI_WND::WT_SceneChatPanel);
    }
    platform::ui::ScrollPane& Pane(UISceneChatPanel* chat) {
        return *chat->_msgList->scrollPane<platform::ui::ScrollPane>();
    }
    // The list needs more lines than its view can hold, since otherwise its top is also its bottom
    // and the assertion fails. The two callers have 10 and 100 rows. The assertion ends just this
    // helper, so the test goes on after a failure here.
    void ScrollTop(UISceneChatPanel* chat) {
        Pane(chat).ScrollTop(false);
        ASSERT_FALSE(Pane(chat).IsBottomMost());
    }
    int32_t ShownIndex() { return Chat().GetMsgShowIndex(CHAT_TYPE::Scene); }
    platform::ui::Object* Row(int index) { return D().Find(CP("msgList"), index); }
    // A missing child gives -1 instead of a crash, so it turns up as a failed comparison with the
    // expected position. ChildY and ChildHeight work the same way.
    static float ChildX(const platform::ui::Object* row, const char* child) {
        const auto* found = zvtest::RowChild<platform::ui::Object>(row, child);
        return found != nullptr ? found->x() : -1.0f;
    }
    static float ChildY(const platform::ui::Object* row, const char* child) {
        const auto* found = zvtest::RowChild<platform::ui::Object>(row, child);
        return found != nullptr ? found->y() : -1.0f;
    }
    static float ChildHeight(const platform::ui::Object* row, const char* child) {
        const auto* found = zvtest::RowChild<platform::ui::Object>(row, child);
        return found != nullptr ? found->height() : -1.0f;
    }
    // Types and taps as a player would, so the button has to be reachable. The access code case
    // can't use this for its second press, because the console then lies over the button.
    void Send(const std::string& text) {
        ASSERT_TRUE(D().Type(CP("input"), text));
        ASSERT_TRUE(D().Tap(CP("sendBtn"))) << D().LastFailure();
    }
    std::vector<Bytes> SentChat() { return Sent(c2s_chitchat); }
    // Builds the body expected on the wire: five fixed bytes, the text without a length, and a
    // closing zero. For "good game" that is 5 + 9 + 1 = 15 bytes.
    static Bytes ChatBody(const std::string& text) {
        Bytes body = {2, 0, 0, 0, 0};
        body.insert(body.end(), text.begin(), text.end());
        body.push_back(0);
        return body;
    }
};

TEST_F(SceneChatTest, AtTheBottomNewLinesAreFollowedAndCountAsSeen) {
    Lines(10);
    UISceneChatPanel* chat = OpenChat();
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(Pane(chat).IsBottomMost());
    // Each line is added to the store alone, with no call to the panel, so the panel has to notice
    // it by itself. Three rounds show that following one line leaves the list at the bottom, ready
    // to follow the next.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Chat().AddSceneMsg(1001, 0, "new");
        EXPECT_TRUE(Pane(chat).IsBottomMost());
        EXPECT_FALSE(D().Visible(CP("unReadBtn")));
        // The shown index keeps up with the total after each line: 11, 12, then 13.
        EXPECT_EQ(ShownIndex(), Chat().GetMsgCount(CHAT_TYPE::Scene));
    }
    EXPECT_EQ(D().NumItems(CP("msgList")), 13);
    EXPECT_FALSE(Chat().m_IsShowSceneChatNotice) << "the window is shown";
}

TEST_F(SceneChatTest, ScrolledUpTheUnseenLinesAreCountedUntilTheBottom) {
    Lines(10);
    UISceneChatPanel* chat = OpenChat();
    ScrollTop(chat);
    // Opening at the bottom has already marked all ten lines as seen. The index is therefore put
    // back to 6 after scrolling up, and RefreshInfo has to count again: 10 lines less 6 seen
    // leaves 4.
    Chat().SetMsgShowIndex(CHAT_TYPE::Scene, 6);
    chat->RefreshInfo();
    EXPECT_FALSE(Pane(chat).IsBottomMost()) << "the place is kept";
    EXPECT_TRUE(D().Visible(CP("unReadBtn")));
    EXPECT_EQ(chat->_unReadCount, 4);
    EXPECT_EQ(D().Text(CP("unReadBtn")), "4条新消息");

    // Tapping the counter does three things at once: it scrolls to the bottom, clears the count
    // and moves the shown index from 6 to 10.
    ASSERT_TRUE(D().Tap(CP("unReadBtn"))) << D().LastFailure();
    EXPECT_TRUE(Pane(chat).IsBottomMost());
    EXPECT_FALSE(D().Visible(CP("unReadBtn")));
    EXPECT_EQ(chat->_unReadCount, 0);
    EXPECT_EQ(ShownIndex(), 10);
}

TEST_F(SceneChatTest, ATrimmedListNumbersItsFirstRowFromTheCount) {
    // Trimming keeps the newest 100 of 130 lines while the total stays 130. Row 0 is therefore
    // message 130 - 100 = 30. With 100 lines seen, the unseen count is also 130 - 100 = 30, so the
    // two equal numbers come from different subtractions.
    Lines(130);
    Chat().ResizeMsgList();
    ASSERT_EQ(Chat().GetMsgList(CHAT_TYPE::Scene)->size(), 100u);
    UISceneChatPanel* chat = OpenChat();
    ScrollTop(chat);
    Chat().SetMsgShowIndex(CHAT_TYPE::Scene, 100);
    chat->RefreshInfo();
    EXPECT_EQ(chat->_unReadBeginIndex, 30);
    EXPECT_EQ(chat->_unReadCount, 30);
    // Drawing row 5 (message 35) counts nothing seen: the player has seen up to 100.
    chat->OnMsgListRender(5, D().Find(CP("msgList"), 0));
    EXPECT_EQ(ShownIndex(), 100);
}

TEST_F(SceneChatTest, OwnLinesStandRightAndOtherLinesLeft) {
    const auto self = W().m_ClientPlayerID;
    Chat().AddSceneMsg(self, 0, "hello");  // 5 characters at 24: 60 wide
    Chat().AddSceneMsg(1001, 0, "hi there");
    UISceneChatPanel* chat = OpenChat();
    struct Case {
        int row;
        int side;
        float msgX;
        float bgX;
    };
    // Row 0 is the player's own line on page 0, row 1 the other player's on page 1. The own text
    // starts at 525 and is 60 wide, so it ends at 585. The background begins 19 to the left of the
    // own text (525 - 506) and 22 to the left of the other (171 - 149).
    for (const Case& c : {Case{0, 0, 525.0f, 506.0f}, Case{1, 1, 171.0f, 149.0f}}) {
        SCOPED_TRACE(c.row);
        const platform::ui::Object* row = Row(c.row);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(zvtest::RowPage(row, "side"), c.side);
        EXPECT_EQ(zvtest::RowPage(row, "type"), 0);
        EXPECT_EQ(ChildX(row, "msg"), c.msgX);
        EXPECT_EQ(ChildY(row, "msg"), 67.0f);
        EXPECT_EQ(ChildX(row, "msgBg"), c.bgX);
        EXPECT_EQ(ChildY(row, "msgBg"), 53.0f);
        // The row takes its height from its text plus a fixed 112, so a taller text makes a taller
        // row instead of running into the next one.
        EXPECT_EQ(row->height(), ChildHeight(row, "msg") + 112.0f);
    }
    EXPECT_EQ(zvtest::RowChild<platform::ui::Object>(Row(0), "msg")->width(), 60.0f);

    // An emoji line is a picture in a row 172 high.
    auto* item = dynamic_cast<platform::ui::Component*>(D().Find(CP("msgList"), 1));
    // Row 1 has just shown a text line and is drawn again directly, so the case also covers a used
    // row changing from text to picture.
    chat->RefreshChatMsg(item, 1001, "{emoji='2'}", true);
    EXPECT_EQ(zvtest::RowPage(item, "type"), 1);
    EXPECT_EQ(zvtest::RowUrl(item, "emoji"), "ui://chat/Emoji2");
    EXPECT_EQ(item->height(), 172.0f);
}

TEST_F(SceneChatTest, AnUncachedSenderIsAskedForAndFilledWhenTheAnswerComes) {
    Chat().AddSceneMsg(4242, 0, "who am i");
    OpenChat();
    EXPECT_EQ(zvtest::RowText(Row(0), "name"), "");
    EXPECT_FALSE(m_Harness.SentBodies(c2s_request_get_player_name).empty())
        << "the queued request goes out with the refresh";
    // The cache is filled before the event is fired by hand, because the event carries no name and
    // the panel has to find it in the cache.
    m_Harness.Data().m_Cache.UpdateRoleCache(4242, 0, 3, 100, 0, 0, true, 0.5, 0, "Stranger", 0);
    m_Harness.Fire(EVENT_TYPE_N_RespondGetPlayerName);
    EXPECT_EQ(zvtest::RowText(Row(0), "name"), "Stranger");
}

TEST_F(SceneChatTest, AnEmptyLineIsRefusedWithError79) {
    OpenChat();
    Send("");
    // The whole list of notices is compared, so a second notice beside error 79 would fail too.
    EXPECT_EQ(m_Harness.Notices(), (std::vector<std::string>{ErrorText(79)}));
    EXPECT_TRUE(SentChat().empty());
}

TEST_F(SceneChatTest, TheAccessCodeTogglesTheDebugConsoleAndGoesNowhere) {
    ASSERT_TRUE(Config::SetSetting("DEBUG_KEY", kKey));
    int checks = 0;
    // The counter shows that the code is caught before the content check: it has to be 0 after
    // both presses, otherwise the key would have been handed to the service.
    platform::sdk::ChatService::Instance().SetContentCheck([&](const std::string&) {
        ++checks;
        return 0;
    });
    OpenChat();
    // Start-up lines are dropped, so the search for the key at the end covers what opening the
    // console and closing it again wrote.
    m_Harness.ClearLog();
    auto& windows = *m_Harness.UI().m_WndMgr;
    const bool before = windows.IsPanelShow(UI_WND::WT_DebugView);
    // The first press flips the console's state and the second flips it back, so the case works
    // whichever state it starts from and leaves it as found.
    for (bool shown : {!before, before}) {
        // The console covers the chat once it is up, so the button is pressed directly.
        ASSERT_TRUE(D().Type(CP("input"), kKey));
        ASSERT_TRUE(D().FireClick(CP("sendBtn")));
        m_Harness.Advance(0.5f);
        EXPECT_EQ(windows.IsPanelShow(UI_WND::WT_DebugView), shown);
        EXPECT_EQ(D().Text(CP("input")), kKey) << "the code stays in the input";
    }
    EXPECT_EQ(checks, 0);
    EXPECT_TRUE(SentChat().empty());
    for (const std::string& line : m_Harness.Log()) {
        EXPECT_EQ(line.find(kKey), std::string::npos) << line;
    }
}

TEST_F(SceneChatTest, TheContentCheckDecidesWhetherTheLineIsSent) {
    // The check reads this variable by reference, so changing it later changes the verdict without
    // installing a new check. Here 1 refuses a line and 0 lets it pass.
    int32_t answer = 1;
    platform::sdk::ChatService::Instance().SetContentCheck(
        [&](const std::string&) { return answer; });
    OpenChat();
    Send("bad words");
    EXPECT_EQ(D().Text(CP("input")), "") << "cleared before the check";
    EXPECT_EQ(m_Harness.Notices(), (std::vector<std::string>{"使用非法字符"}));
    EXPECT_TRUE(SentChat().empty());

    answer = 0;
    Send("good game");
    // The comparison covers every chat line sent in this test, so it also confirms that the
    // refused line did not go out late.
    EXPECT_EQ(SentChat(), (std::vector<Bytes>{ChatBody("good game")}));
    EXPECT_EQ(D().NumItems(CP("msgList")), 0) << "the own line waits for the server's echo";
}

}  // namespace

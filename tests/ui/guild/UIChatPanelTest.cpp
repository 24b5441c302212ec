// The chat window on the bundled account: the send rules of each tab (empty text, the debug
// access code, no partner, the cool-down, the day limit, a closed feature and the content
// check), the two tab layouts, the drawing of text, emoji and invitation rows with their joins,
// the unread count while the player reads further up, and deleting a conversation.
#include "ui/guild/UIChatPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Config.h"
#include "core/EventManager.h"
#include "core/EventType.h"
#include "core/ZvTime.h"
#include "data/DataManager.h"
#include "net/NetProtocol.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventContext.h"
#include "platform/ui/List.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TextMetrics.h"
#include "tests/support/ListRowReads.h"
#include "tests/ui/guild/SocialTestSupport.h"

using namespace game;

namespace {

// Plays the chat window against the real ChatData store: a test writes lines, partners or limits
// into the store, opens the window, acts on it, and reads back texts, controller pages, notices
// and sent requests. Channel lines go in through Push, which also fires the store's event; private
// conversations are written straight into their map before the window opens. Settings, the content
// check and stored partners outlive a single test, so SetUp and TearDown clear them. Tests that
// run several cases in one window set the cool-down again before each send that depends on it.
constexpr const char* kKey = "0123456789abcdef0123456789abcdef";
constexpr uint32_t kOther = 1001;
// The private tests use kPartner + 1 as the second partner, so the two ids must stay next to each
// other and apart from kOther, who speaks in the channels.
constexpr uint32_t kPartner = 2002;

std::string At(const std::string& child) {
    return "WT_ChatPanel." + child;
}

class ChatWindowTest : public zvtest::SocialWindowTest {
protected:
    void SetUp() override {
        SocialWindowTest::SetUp();
        // Partners stored by an earlier run go: each test starts without conversations.
        std::vector<uint32_t> stored;
        // The ids are copied out first, because removing a conversation while the loop walks the
        // same map could invalidate its iterator.
        for (const auto& [id, conversation] : Chat().m_SingleChatDatas) {
            stored.push_back(id);
        }
        for (uint32_t id : stored) {
            Chat().RemoveAllSingleMsg(id);
        }
    }
    void TearDown() override {
        // The access code test writes DEBUG_KEY into the settings. Without this reset the key
        // would still be set when the next test sends its text.
        Config::ResetSettings();
        SocialWindowTest::TearDown();
    }
    ChatData& Chat() { return m_Harness.Data().m_Chat; }
    uint32_t Self() { return m_Harness.GetWorld().m_ClientPlayerID; }
    // p1 is the tab layout, p2 the tab to start on (0 private, 1 world), p3 the partner's id and
    // p4 the partner's server. With the defaults the window opens on the world tab of layout 1
    // with no partner named.
    UIChatPanel* Open(int32_t p1 = 1, int32_t p2 = 1, int32_t p3 = 0, int32_t p4 = 0) {
        m_Harness.Open(UI_WND::WT_ChatPanel, p1, p2, p3, p4);
        m_Harness.Advance(0.1f);
        return m_Harness.Window<UIChatPanel>(UI_WND::WT_ChatPanel);
    }
    // A line as the chat service's delivery adds it, then the store's event.
    void Push(CHAT_TYPE channel, uint32_t sender, const std::string& text,
              MSG_TYPE type = MSG_TYPE::Msg, int32_t roomNum = 0, int32_t group = 0) {
        auto line = std::make_unique<ChatMessage>();
        line->playerID = sender;
        line->msgType = type;
        line->roomNum = roomNum;
        line->cardGroupIndex = group;
        line->message = text;
        const auto key = static_cast<uint32_t>(channel);
        Chat().m_AllChatDatas[key].push_back(std::move(line));
        // The count is kept beside the list and has to grow with it, since read positions are
        // compared with it. The event comes last so that its handlers find both the line and the
        // new count.
        ++Chat().m_AllMsgCounts[key];
        m_Harness.Fire(EVENT_TYPE_W_OnReceiveNewChatMsg, static_cast<int32_t>(channel));
    }
    // Each line fires its own event, so an open window sees separate arrivals as in live chat, and
    // not one batch.
    void Lines(CHAT_TYPE channel, int count) {
        for (int i = 0; i < count; ++i) {
            Push(channel, kOther, "line " + std::to_string(i));
        }
    }
    void Type(const std::string& text) {
        ASSERT_TRUE(D().Type(At("input"), text)) << D().LastFailure();
    }
    // FireClick reaches the button even when another window covers it, which a tap by position
    // would not. Use TapOrFail where the test must also show that the player can reach the button.
    void Send(const std::string& text) {
        Type(text);
        ASSERT_TRUE(D().FireClick(At("sendBtn"))) << D().LastFailure();
        m_Harness.Advance(0.1f);
    }
    // A row's button pressed as its handlers take it: rows of a list share their names.
    static void Press(platform::ui::Object* row, const char* button) {
        // The handlers are called directly with the button as both sender and initiator, so
        // neither hit testing nor the row's place on screen matters. A path would not do, as it
        // could not tell one row's button from another's.
        auto* found = zvtest::RowChild<platform::ui::Button>(row, button);
        ASSERT_NE(found, nullptr) << button;
        platform::ui::EventContext context;
        context.sender = found;
        context.initiator = found;
        found->onClick.Call(context);
    }
    // Dereferences the window and its scroll pane without a check, so callers assert first that
    // the window is not null.
    platform::ui::ScrollPane& Pane(UIChatPanel* chat) {
        return *chat->_msgList->scrollPane<platform::ui::ScrollPane>();
    }
    // Counts the reports sent so far in the session, so a test that expects none compares with a
    // count taken before its send.
    std::size_t WorldReports() { return m_Harness.Sent(c2s_chat_world_suc).size(); }
    std::string Prompt() {
        auto* input = dynamic_cast<platform::ui::TextInput*>(D().Find(At("input")));
        return input != nullptr ? input->promptText() : "<none>";
    }
    // The event follows the write because the open window recomputes its prompt and buttons from
    // the stored count when it fires.
    void SetChatToday(int32_t count) {
        m_Harness.Data().m_Rebate.m_DayLimitCounts[dlcChatLimitCount] = count;
        m_Harness.Fire(EVENT_TYPE_N_OnSyncDayLimitCount);
    }
};

TEST_F(ChatWindowTest, RefusedSendsShowTheirErrorAndSendNothing) {
    const struct {
        const char* what;
        int32_t tab;
        std::string text;
        int32_t coolDown;  // seconds of the world cool-down left
        int32_t error;
        // A refused text is cleared too: "hi" goes in and "" is expected afterwards, so the player
        // has to type it again.
        std::string inputAfter;
    } cases[] = {
        {"an empty world line", 1, "", 0, 79, ""},
        {"an empty private line", 0, "", 0, 79, ""},
        {"a private line without partner", 0, "hi", 0, 97, ""},
        {"a world line inside the cool-down", 1, "hi", 10, 80, ""},
        {"a social line inside the cool-down", 2, "hi", 10, 80, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The store keeps the end of the wait as a unix time in seconds, and 0 means no wait. It
        // is set for every case, so a cool-down from one case cannot refuse the next.
        Chat().m_NextSendWorldTime = c.coolDown > 0 ? ZvTime::GetNowUnixTime() + c.coolDown : 0;
        UIChatPanel* chat = Open(1, c.tab);
        ASSERT_NE(chat, nullptr);
        const std::size_t reports = WorldReports();
        Send(c.text);
        EXPECT_EQ(LastNotice(), ErrorText(c.error));
        EXPECT_EQ(D().Text(At("input")), c.inputAfter);
        EXPECT_EQ(WorldReports(), reports);
        if (c.coolDown > 0) {
            // The wait as the button shows it: greyed, still taking taps.
            const int32_t left = Chat().m_NextSendWorldTime - ZvTime::GetNowUnixTime();
            // The title was drawn a moment before the clock is read here. If it was drawn as "10s"
            // and a second has passed since, left is 9, so left + 1 is accepted as well.
            const std::string title = D().Text(At("sendBtn"));
            EXPECT_TRUE(title == std::to_string(left) + "s" ||
                        title == std::to_string(left + 1) + "s")
                << title;
            EXPECT_TRUE(D().Grayed(At("sendBtn")));
            // Once the frame loop passes the end the button reads "send" again.
            chat->_nextSendTime = ZvTime::GetNowUnixTime() - 1;
            // Moving the window's own end time into the past spares a real wait of ten seconds;
            // one more stretch of frames is enough for the button to change.
            m_Harness.Advance(0.1f);
            EXPECT_EQ(D().Text(At("sendBtn")), "发送");
            EXPECT_FALSE(D().Grayed(At("sendBtn")));
        }
        m_Harness.Hide(UI_WND::WT_ChatPanel);
        m_Harness.Advance(0.1f);
    }
}

TEST_F(ChatWindowTest, AWorldLineIsReportedAndStartsTheCoolDown) {
    Chat().m_NextSendWorldTime = 0;
    Open(1, 1);
    Send("hello all");
    EXPECT_EQ(D().Text(At("input")), "");
    // The input clears at once, but the report has to travel to the test server, so it is waited
    // for. Exactly one is expected, as nothing was sent before in this session.
    ASSERT_TRUE(m_Harness.RunUntil([&] { return WorldReports() == 1; }));
    EXPECT_TRUE(D().Grayed(At("sendBtn")));
    // Drawn at the send: a second may have gone since.
    const int32_t left = Chat().m_NextSendWorldTime - ZvTime::GetNowUnixTime();
    // Only a lower bound is checked, because the time spent waiting for the report comes off the
    // remaining seconds.
    EXPECT_GE(left, 19);
    const std::string title = D().Text(At("sendBtn"));
    EXPECT_TRUE(title == std::to_string(left) + "s" || title == std::to_string(left + 1) + "s")
        << title;
}

TEST_F(ChatWindowTest, TheAccessCodeTogglesTheDebugConsoleAndGoesNowhere) {
    ASSERT_TRUE(Config::SetSetting("DEBUG_KEY", kKey));
    int checks = 0;
    // Returning 0 lets a text pass. The callback holds a reference to a local counter, so it must
    // not be called after the test body ends; the base TearDown removes it.
    platform::sdk::ChatService::Instance().SetContentCheck([&](const std::string&) {
        ++checks;
        return 0;
    });
    // With a partner in place, the private send cannot be refused with error 97, so the result on
    // that tab comes from the code alone.
    Chat().BeginSingleChat(kPartner, 1);
    auto& windows = *m_Harness.UI().m_WndMgr;
    for (int32_t tab : {1, 0}) {
        SCOPED_TRACE(tab);
        Open(1, tab);
        m_Harness.ClearLog();
        const bool before = windows.IsPanelShow(UI_WND::WT_DebugView);
        // The first send flips the console and the second puts it back: if it was hidden, the
        // expected states are shown, then hidden. The second tab therefore starts from the same
        // state as the first.
        for (bool shown : {!before, before}) {
            // The console may cover the chat, so the button is pressed directly.
            Send(kKey);
            EXPECT_EQ(windows.IsPanelShow(UI_WND::WT_DebugView), shown);
            EXPECT_EQ(D().Text(At("input")), kKey) << "the code stays in the input";
        }
        for (const std::string& line : m_Harness.Log()) {
            EXPECT_EQ(line.find(kKey), std::string::npos) << line;
        }
    }
    // The code must be caught before the content check, the world report and the message store. A
    // single check here would mean that it had already left the window.
    EXPECT_EQ(checks, 0);
    EXPECT_EQ(WorldReports(), 0u);
    EXPECT_TRUE(platform::sdk::ChatService::Instance().SentMessages().empty());
    for (const auto& [id, conversation] : Chat().m_SingleChatDatas) {
        EXPECT_TRUE(conversation.msgList.empty()) << id;
    }
}

TEST_F(ChatWindowTest, TheDayLimitClosesTheChannelsButNotThePrivateTab) {
    int checks = 0;
    platform::sdk::ChatService::Instance().SetContentCheck([&](const std::string&) {
        ++checks;
        return 0;
    });
    Chat().BeginSingleChat(kPartner, 1);
    Open(1, 1);
    // The prompt shows what is left of 100 lines a day: 100 - 98 gives 2, and at 100 it shows 0
    // while the send and emoji buttons disappear.
    SetChatToday(98);
    EXPECT_EQ(Prompt(), "今日还可发送2条");
    EXPECT_TRUE(D().Visible(At("sendBtn")));

    SetChatToday(100);
    EXPECT_EQ(Prompt(), "今日还可发送0条");
    EXPECT_FALSE(D().Visible(At("sendBtn")));
    EXPECT_FALSE(D().Visible(At("emojiBtn")));
    EXPECT_FALSE(D().Type(At("input"), "more")) << "the input takes no touch";

    TapOrFail(At("bg.tab1"));
    EXPECT_EQ(Prompt(), "输入私聊内容");
    ASSERT_TRUE(D().Visible(At("sendBtn")));
    Type("still here");
    // A real tap, unlike Send, so it also shows that the button is within reach again on the
    // private tab after the limit hid it on the channel.
    TapOrFail(At("sendBtn"));
    EXPECT_EQ(checks, 1) << "the private line went to the content check";
    EXPECT_EQ(D().Text(At("input")), "");
    EXPECT_NE(LastNotice(), ErrorText(96));
}

TEST_F(ChatWindowTest, BeforeTheFeatureOpensTheChannelsShowTheCupsAndCannotSend) {
    SetOpenCup(SYS::Chat, 5000);
    Open(1, 2);
    EXPECT_EQ(Prompt(), "奖杯达到5000开启聊天");
    EXPECT_FALSE(D().Visible(At("sendBtn")));
    EXPECT_FALSE(D().Visible(At("emojiBtn")));
    EXPECT_FALSE(D().Type(At("input"), "x"));
    SetSys(SYS::Chat, true);
    // The window stays open throughout: once the feature is on and the event has fired, the same
    // controls must return without a reopening.
    m_Harness.Fire(EVENT_TYPE_N_OnSyncDayLimitCount);
    EXPECT_TRUE(D().Visible(At("sendBtn")));
    EXPECT_TRUE(D().Type(At("input"), "x"));
}

TEST_F(ChatWindowTest, AFlaggedTextReachesNeitherTheChatServiceNorTheList) {
    std::vector<std::string> checked;
    platform::sdk::ChatService::Instance().SetContentCheck([&](const std::string& text) {
        checked.push_back(text);
        return text == "bad words" ? 1 : 0;
    });
    Chat().BeginSingleChat(kPartner, 1);
    for (int32_t tab : {1, 0}) {
        SCOPED_TRACE(tab);
        // Clears any wait on the world tab, so that a refusal can come only from the content check
        // and not from error 80.
        Chat().m_NextSendWorldTime = 0;
        Open(1, tab);
        Send("bad words");
        EXPECT_EQ(LastNotice(), "使用非法字符");
        EXPECT_EQ(D().Text(At("input")), "");
        EXPECT_EQ(D().NumItems(At("msgList")), 0);
    }
    // One entry for each tab: both sends reach the check exactly once, and neither skips it nor
    // repeats it.
    EXPECT_EQ(checked, (std::vector<std::string>{"bad words", "bad words"}));
    EXPECT_TRUE(platform::sdk::ChatService::Instance().SentMessages().empty());
    // Null and not an empty list: no line was ever stored for the channel, so it has no list at
    // all.
    EXPECT_EQ(Chat().GetMsgList(CHAT_TYPE::World), nullptr);
}

TEST_F(ChatWindowTest, TheLayoutsGiveTheirTabs) {
    const struct {
        int32_t layout;
        int tabCount;
        bool thirdTab;
        std::string secondTitle;
        int32_t secondTarget;
        // The index of the highlighted button, not the logical tab. The second button is 1 in both
        // layouts, though it leads to the world tab in one and to the activity tab in the other.
        int highlighted;
    } cases[] = {
        {1, 2, true, "世界", UIChatPanel::kWorld, 1},
        {2, 1, false, "活动", UIChatPanel::kActivity, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.layout);
        UIChatPanel* chat = Open(c.layout, 0);
        ASSERT_NE(chat, nullptr);
        EXPECT_EQ(D().Page(At("bg"), "tabCount"), c.tabCount);
        EXPECT_EQ(D().Visible(At("bg.tab3")), c.thirdTab);
        EXPECT_EQ(D().Text(At("bg.tab2")), c.secondTitle);
        TapOrFail(At("bg.tab2"));
        EXPECT_EQ(chat->_tabIndex, c.secondTarget);
        EXPECT_EQ(D().Page("WT_ChatPanel", "type"), c.secondTarget);
        EXPECT_EQ(D().Page(At("bg"), "tab"), c.highlighted);
        TapOrFail(At("bg.tab1"));
        EXPECT_EQ(chat->_tabIndex, UIChatPanel::kPrivate);
        m_Harness.Hide(UI_WND::WT_ChatPanel);
        m_Harness.Advance(0.1f);
    }
}

TEST_F(ChatWindowTest, ChangeTabWhileShownOpensTheConversation) {
    Chat().BeginSingleChat(kPartner, 3);
    Push(CHAT_TYPE::World, kOther, "world line");
    UIChatPanel* chat = Open(1, 1);
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(D().NumItems(At("msgList")), 1);
    chat->ChangeTab(UIChatPanel::kPrivate, kPartner, 3);
    EXPECT_EQ(D().Page("WT_ChatPanel", "type"), 0);
    EXPECT_EQ(D().Page(At("bg"), "tab"), 0);
    EXPECT_EQ(chat->_curShowFriendID, kPartner);
    EXPECT_EQ(chat->_curShowFriendServerID, 3u);
    EXPECT_EQ(D().NumItems(At("friendList")), 1);
    // The partner has no lines yet, so the world row drawn before must be gone; a list left as it
    // was would still show 1.
    EXPECT_EQ(D().NumItems(At("msgList")), 0);
}

TEST_F(ChatWindowTest, RowsStandBySideAndDrawTheirKind) {
    Push(CHAT_TYPE::World, Self(), "hello");
    Push(CHAT_TYPE::World, kOther, "hi there");
    Push(CHAT_TYPE::World, kOther, "{emoji='2'}");
    UIChatPanel* chat = Open(1, 1);
    ASSERT_NE(chat, nullptr);
    // -1 marks a value that is not compared with a constant. The player's own text is aligned to
    // the right by its measured width: at a width of 50, msg stands at 585 - 50 = 535 and msgBg at
    // 566 - 50 = 516. Lines from others start at the fixed 171 and 149.
    const struct {
        int row;
        int side, type;
        float msgX, msgBgX, height;
    } cases[] = {
        // Text rows are placed by the toolkit's measure of the text.
        {0, 0, 0, -1, -1, -1},
        {1, 1, 0, 171, 149, -1},
        {2, 1, 1, -1, -1, 172},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        platform::ui::Object* row = D().Find(At("msgList"), c.row);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(zvtest::RowPage(row, "side"), c.side);
        EXPECT_EQ(zvtest::RowPage(row, "type"), c.type);
        const auto* msg = zvtest::RowChild<platform::ui::TextField>(row, "msg");
        const auto* msgBg = zvtest::RowChild<platform::ui::Object>(row, "msgBg");
        ASSERT_NE(msg, nullptr);
        ASSERT_NE(msgBg, nullptr);
        if (c.type == 0) {
            const float width = msg->width();
            EXPECT_GT(width, 10.0f) << "measured, not the layout's width";
            EXPECT_FLOAT_EQ(msg->x(), c.side == 0 ? 585 - width : c.msgX);
            EXPECT_FLOAT_EQ(msgBg->x(), c.side == 0 ? 566 - width : c.msgBgX);
            EXPECT_FLOAT_EQ(msg->y(), 67);
            EXPECT_FLOAT_EQ(msgBg->y(), 53);
            EXPECT_FLOAT_EQ(row->height(), msg->height() + 112);
        } else {
            EXPECT_EQ(zvtest::RowUrl(row, "emoji"), "ui://chat/Emoji2");
            EXPECT_FLOAT_EQ(row->height(), c.height);
        }
    }
    (void)chat;
}

TEST_F(ChatWindowTest, InvitationsShowTheirRoomAndJoinThroughTheRoomQueue) {
    // A timed-out invitation keeps the room page and queue of its live type; only the state page
    // changes to 1, and its join still sends a request. Groups 0, 1 and 2 give the letters A, B
    // and C, and the group 5 case expects C as well.
    const struct {
        MSG_TYPE type;
        int32_t group;
        int roomPage;
        std::string letter;  // "" where no letter is written
        int state;
        int queue;
    } cases[] = {
        {MSG_TYPE::Room1V1, 0, 1, "", 0, 0},
        {MSG_TYPE::RoomCooperate, 0, 0, "", 0, 1},
        {MSG_TYPE::RoomBoss1, 0, 2, "A", 0, 8},
        {MSG_TYPE::RoomBoss2, 1, 3, "B", 0, 9},
        {MSG_TYPE::RoomBoss3, 2, 4, "C", 0, 10},
        {MSG_TYPE::RoomBoss4, 5, 5, "C", 0, 11},
        {MSG_TYPE::Room1V1TimeOut, 0, 1, "", 1, 0},
        {MSG_TYPE::RoomCooperateTimeOut, 0, 0, "", 1, 1},
        {MSG_TYPE::RoomBoss1TimeOut, 1, 2, "B", 1, 8},
        {MSG_TYPE::RoomBoss2TimeOut, 0, 3, "A", 1, 9},
        {MSG_TYPE::RoomBoss3TimeOut, 2, 4, "C", 1, 10},
        {MSG_TYPE::RoomBoss4TimeOut, 0, 5, "A", 1, 11},
    };
    // Every invitation gets its own room number, 100 to 111, so the request sent by a join shows
    // which line the row was bound to.
    int32_t room = 100;
    for (const auto& c : cases) {
        Push(CHAT_TYPE::Activity, kOther, "", c.type, room++, c.group);
    }
    // The player's own invitation carries no join.
    Push(CHAT_TYPE::Activity, Self(), "", MSG_TYPE::RoomBoss1, 999, 0);
    m_Harness.Data().m_Battle.m_CreateRoomType = -1;
    UIChatPanel* chat = Open(2, UIChatPanel::kActivity);
    ASSERT_NE(chat, nullptr);
    ASSERT_EQ(D().NumItems(At("msgList")), 13);
    // Each line drawn into one row, as a scroll would reuse it, and its join pressed.
    platform::ui::Object* row = D().Find(At("msgList"), 0);
    ASSERT_NE(row, nullptr);
    room = 100;
    for (int i = 0; i < 12; ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(static_cast<int>(c.type));
        // Drawing all lines into the same row brings out leftovers: a join handler kept from an
        // earlier line would send that line's room number.
        chat->OnMsgListRender(i, row);
        EXPECT_EQ(zvtest::RowPage(row, "type"), UIChatPanel::kInviteType);
        EXPECT_EQ(zvtest::RowPage(row, "side"), 1);
        EXPECT_EQ(zvtest::RowPage(row, "roomType"), c.roomPage);
        EXPECT_EQ(zvtest::RowPage(row, "roomState"), c.state);
        if (!c.letter.empty()) {
            EXPECT_EQ(zvtest::RowText(row, "roomType"), c.letter);
        }
        EXPECT_FLOAT_EQ(row->height(), 172);
        Press(row, "joinBtn");
        const auto bodies = m_Harness.SentBodies(c2s_request_operate_battle_room);
        ASSERT_FALSE(bodies.empty());
        // The queue follows the leading 3, then the room number with its low byte first. The
        // RoomBoss1 case is the third line, room 102, and gives 3, 8, 102, 0.
        EXPECT_EQ(bodies.back(), (std::vector<uint8_t>{3, static_cast<uint8_t>(c.queue),
                                                       static_cast<uint8_t>(room & 0xff),
                                                       static_cast<uint8_t>(room >> 8)}));
        ++room;
    }
    const std::size_t joins = m_Harness.SentBodies(c2s_request_operate_battle_room).size();
    // The row still carries the join of the invitation drawn before it. Drawing the player's own
    // line must take that handler away, or the press below would send one more request.
    chat->OnMsgListRender(12, row);
    EXPECT_EQ(zvtest::RowPage(row, "side"), 0);
    Press(row, "joinBtn");
    EXPECT_EQ(m_Harness.SentBodies(c2s_request_operate_battle_room).size(), joins);
}

TEST_F(ChatWindowTest, ScrolledUpNewLinesAreCountedUntilTheEnd) {
    // Twenty lines are more than the list can show at once; with fewer there would be no way to
    // scroll off the bottom.
    Lines(CHAT_TYPE::World, 20);
    UIChatPanel* chat = Open(1, 1);
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(Pane(chat).IsBottomMost());
    EXPECT_FALSE(D().Visible(At("unReadBtn")));
    Pane(chat).ScrollTop(false);
    m_Harness.Advance(0.1f);
    Lines(CHAT_TYPE::World, 3);
    EXPECT_FALSE(Pane(chat).IsBottomMost()) << "the place is kept";
    EXPECT_TRUE(D().Visible(At("unReadBtn")));
    EXPECT_EQ(D().Text(At("unReadBtn")), "3条新消息");

    TapOrFail(At("unReadBtn"));
    EXPECT_TRUE(Pane(chat).IsBottomMost());
    EXPECT_FALSE(D().Visible(At("unReadBtn")));
    // Jumping to the end moves the read position to the full count, 20 + 3 = 23, so none of the
    // new lines counts as unread any longer.
    EXPECT_EQ(Chat().GetMsgShowIndex(CHAT_TYPE::World), 23);
}

TEST_F(ChatWindowTest, ReadingAPartnersConversationToItsEndClearsItsDot) {
    // The dot follows from msgCount against showIndex: the first partner has 20 of 20 read and
    // shows none, the second has 17 of 20 and shows one. The dot on the tab stays lit while either
    // partner has unread lines.
    for (uint32_t id : {kPartner, kPartner + 1}) {
        Chat().BeginSingleChat(id, 1);
        SingleChatData& conversation = Chat().m_SingleChatDatas[id];
        conversation.requestHistory = true;
        for (int i = 0; i < 20; ++i) {
            auto line = std::make_unique<ChatMessage>();
            line->playerID = id;
            line->message = "p" + std::to_string(i);
            conversation.msgList.push_back(std::move(line));
        }
        conversation.msgCount = 20;
        // Three lines of the second partner came while the player looked elsewhere.
        conversation.showIndex = id == kPartner ? 20 : 17;
    }
    UIChatPanel* chat = Open(1, 0, static_cast<int32_t>(kPartner), 1);
    ASSERT_NE(chat, nullptr);
    EXPECT_TRUE(Pane(chat).IsBottomMost());
    EXPECT_TRUE(D().Visible(At("bg.tab1.red")));
    EXPECT_FALSE(zvtest::RowVisible(D().Find(At("friendList"), 0), "red"));
    EXPECT_TRUE(zvtest::RowVisible(D().Find(At("friendList"), 1), "red"));

    // The other partner's conversation opens at its end: its three lines count as read.
    platform::ui::EventContext context;
    context.data = D().Find(At("friendList"), 1);
    // The list's handler takes the clicked row from context.data, so the row object has to be set
    // there before the call.
    chat->_friendList->onClickItem.Call(context);
    m_Harness.Advance(0.1f);
    EXPECT_EQ(chat->_curShowFriendID, kPartner + 1);
    EXPECT_TRUE(Pane(chat).IsBottomMost());
    EXPECT_FALSE(D().Visible(At("unReadBtn")));
    EXPECT_FALSE(Chat().IsShowSingleChatRed(kPartner + 1));
    EXPECT_FALSE(D().Visible(At("bg.tab1.red")));
    EXPECT_FALSE(zvtest::RowVisible(D().Find(At("friendList"), 1), "red"));
}

TEST_F(ChatWindowTest, DeletingTheSelectedPartnerLeavesNoPartnerSelected) {
    for (uint32_t id : {kPartner, kPartner + 1}) {
        Chat().BeginSingleChat(id, 1);
        Chat().m_SingleChatDatas[id].requestHistory = true;
    }
    auto line = std::make_unique<ChatMessage>();
    line->playerID = kPartner;
    line->message = "hello";
    Chat().m_SingleChatDatas[kPartner].msgList.push_back(std::move(line));
    UIChatPanel* chat = Open(1, 0);
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->_curShowFriendID, kPartner) << "the first partner is selected";
    EXPECT_EQ(D().NumItems(At("msgList")), 1);
    platform::ui::Object* row = D().Find(At("friendList"), 0);
    ASSERT_NE(row, nullptr);
    Press(row, "cancelBtn");
    m_Harness.Advance(0.1f);
    EXPECT_EQ(Chat().m_SingleChatDatas.count(kPartner), 0u);
    EXPECT_EQ(D().NumItems(At("friendList")), 1);
    EXPECT_EQ(D().NumItems(At("msgList")), 0);
    // The id still names the removed partner, so it does not prove that a conversation exists; the
    // store and the empty message list show that it is gone.
    EXPECT_EQ(chat->_curShowFriendID, kPartner) << "the next partner is not selected by itself";

    // After the removal the remaining partner has moved up to index 0, so this tap selects
    // kPartner + 1.
    ASSERT_TRUE(D().TapItem(At("friendList"), 0)) << D().LastFailure();
    m_Harness.Advance(0.1f);
    EXPECT_EQ(chat->_curShowFriendID, kPartner + 1);
}

}  // namespace

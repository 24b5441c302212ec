/*
 * Drives the chat store from its incoming and outgoing ends and checks what it keeps, sends and
 * raises. Two tests build bare stores beside a chat wrapper to pin down which store receives
 * messages. The rest use a fixture that reaches the store inside a data manager; the record pool,
 * the data path and the chat service are process-wide, so the fixture sets or resets them around a
 * test. Incoming text enters through the add calls and is read back from lists, counts, window
 * titles and events, while outgoing text is measured by notices, sent message ids and log lines.
 */
#include "data/ChatData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Config.h"
#include "core/ZvObjectPool.h"
#include "core/ZvTime.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/EngineLog.h"
#include "platform/sdk/ChatService.h"
#include "services/ChatWrapper.h"
#include "services/SDK.h"
#include "tests/support/CaseName.h"
#include "tests/support/ServiceTestSupport.h"
#include "tests/support/StoreMsgTestSupport.h"
#include "ui/activity/UILoopBossMainPanel.h"
#include "ui/battle/UIBattleRoom.h"
#include "ui/lobby/UIMainPanel.h"

using namespace game;
using namespace zvtest;

namespace {

// A world text from role 2 of server 7, as the chat service hands it to the wrapper.
platform::sdk::ChatMessage WorldText(const std::string& text) {
    // The sender string carries both ids: the test below reads it back as server 7 and player 2.
    // The text itself must start with the two digits of the channel, because the body is split
    // there.
    platform::sdk::ChatMessage message;
    message.m_Sender = "40000070000000002";
    message.m_ConvId = Config::GetIM_SDK_RECV_GROUP_SOCIAL_ID();
    message.m_ConvType = platform::sdk::ChatConvType::Group;
    message.m_ServerTime = 1767225600;
    message.m_Elements.push_back({text});
    return message;
}

TEST(ChatDataSinkTest, ReceivesTheWrappersWorldMessagesWhileItLives) {
    ChatWrapper chat;
    // Held by pointer so that it can be destroyed while the newer store is alive, which plain
    // locals would not allow: they are destroyed in the reverse order.
    auto older = std::make_unique<ChatData>();
    EXPECT_EQ(ChatMessageSink::Get(), older.get());
    // "17hello" is filed under channel 17 as "hello": the digits pick the list and are cut from
    // the stored text.
    chat.IMSDKRecvNewMsgCallback({WorldText("17hello")});
    ASSERT_EQ(older->m_AllChatDatas[17].size(), 1u);
    const ChatMessage& line = *older->m_AllChatDatas[17][0];
    EXPECT_EQ(line.playerID, 2u);
    EXPECT_EQ(line.serverID, 7u);
    EXPECT_EQ(line.sendTime, 1767225600);
    EXPECT_EQ(line.message, "hello");

    // A newer store takes the messages, and the older one going away leaves it registered.
    ChatData newer;
    // The order matters: the newer store has already registered itself, so the older one's
    // destructor must clear the sink only when it is still the registered one. Clearing it
    // regardless would leave null here and lose "18again".
    older.reset();
    EXPECT_EQ(ChatMessageSink::Get(), &newer);
    chat.IMSDKRecvNewMsgCallback({WorldText("18again")});
    EXPECT_EQ(newer.m_AllChatDatas[18].size(), 1u);
}

TEST(ChatDataSinkTest, WithoutAStoreTheMessagesAreDropped) {
    { ChatData gone; }
    // The scoped store has registered and gone, and no other store is alive at this point, so the
    // sink has to be null again rather than dangling.
    EXPECT_EQ(ChatMessageSink::Get(), nullptr);
    ChatWrapper chat;
    chat.IMSDKRecvNewMsgCallback({WorldText("17nobody listens")});
    ChatData later;
    // This store is built after the message was delivered, so its being empty shows that
    // undelivered messages are not queued for a later listener.
    EXPECT_TRUE(later.m_AllChatDatas.empty());
}

// Moves the engine clock by hand, so the cool-down cases run without waiting. The LL suffix makes
// the product 64-bit before it reaches the clock.
void AdvanceSeconds(int seconds) {
    platform::engine::Clock::Instance().AdvanceMs(seconds * 1000LL);
}

int32_t NowSeconds() {
    return static_cast<int32_t>(ZvTime::GetNowUnixTime());
}

// Both ids are non-zero because a line from sender 0 is dropped by the store.
constexpr uint32_t kSelf = 42;
constexpr uint32_t kOther = 9;

// The chat store of a data manager with a session, the windows and a client player; its stored
// settings in a folder of the test's own, its error texts and a warm line pool.
class ChatDataTest : public StoreMsgTest {
public:
    // Public, like SetDailyCount, because the lambdas of the send cases receive the fixture from
    // outside the class and could not reach protected members.
    ChatData& Chat() { return m_Data->m_Chat; }
    // Writes the day's counter directly instead of sending that many texts. The store refuses at
    // 100 and still sends at 99.
    void SetDailyCount(int32_t count) {
        m_Data->m_Rebate.m_DayLimitCounts[dlcChatLimitCount] = count;
    }

protected:
    void SetUp() override {
        StoreMsgTest::SetUp();
        platform::engine::Application::Instance().SetPersistentDataPath(m_UserData.Path());
        // Replaces the whole error table, so a notice can only come from these keys: 80 for the
        // cool-down, 95 for a second shared room and 96 for the daily limit.
        m_Config->m_Languages[LAN_TYPE::Error] = {
            {"80", "wait a moment"}, {"95", "a room is shared"}, {"96", "no more today"}};
        m_World->m_ClientPlayerID = kSelf;
        // The 150 does not show up in GetCount, which tells the idle records handed back: after
        // one line is stored and cleared it reads 1.
        ZvObjectPool<ChatMessage>::Init(150);
        // Comes after the pool is set up, since clearing hands the store's records back to it.
        Chat().ClearData();
    }
    // The chat service is one shared instance and some tests install a content check on it, so it
    // is reset here. The pool goes last, after the base fixture has been torn down.
    void TearDown() override {
        platform::sdk::ChatService::Instance().Reset();
        StoreMsgTest::TearDown();
        ZvObjectPool<ChatMessage>::UnInit();
    }
    // Feeds a line in as if received, with server 3 and a fixed send time. AddWorldMsg serves the
    // shared channels alike, so the channel is only an argument.
    void Line(const std::string& text, CHAT_TYPE channel = CHAT_TYPE::World,
              uint32_t from = kOther) {
        Chat().AddWorldMsg(from, 3, 1767225600, static_cast<uint32_t>(channel), text);
    }
    // Call it only after a line was stored in that channel: GetMsgList gives null for a channel
    // that never kept one. The reference is good until the record goes back to the pool.
    const ChatMessage& Last(CHAT_TYPE channel) { return *Chat().GetMsgList(channel)->back(); }
    // Texts the wrapper was handed for the group: it logs that it is not in the group.
    int GroupSends() { return CountLines("im sdk not join group social."); }
    // The cast yields null when the window is of another class, so callers check the result before
    // use.
    template <class T>
    T* Show(UI_WND wnd) {
        return dynamic_cast<T*>(m_UI->m_WndMgr->ShowPanel(wnd));
    }

    TempDir m_UserData;
};

// One incoming line with the record it must produce. When the text reads as an advertisement,
// type, room and deck are filled and the message is empty; otherwise the room and deck are 0 and
// the message is the text unchanged.
struct MarkupCase {
    const char* name;
    CHAT_TYPE channel;
    std::string text;
    MSG_TYPE type;
    int32_t room;
    int32_t deck;
    std::string message;
    // The chat button titles of the lobby, the battle room and the loop-boss window.
    std::vector<std::string> previews;
};

class ChatMarkupTest : public ChatDataTest, public ::testing::WithParamInterface<MarkupCase> {};

TEST_P(ChatMarkupTest, ReadsAdvertisementsAndKeepsEverythingElseAsText) {
    const MarkupCase& c = GetParam();
    // The windows have to be up before the line arrives, because their button titles are checked
    // right after the add call.
    auto* lobby = Show<UIMainPanel>(UI_WND::WT_Main);
    auto* room = Show<UIBattleRoom>(UI_WND::WT_BattleRoom);
    auto* boss = Show<UILoopBossMainPanel>(UI_WND::WT_LoopBossMainPanel);
    ASSERT_TRUE(lobby != nullptr && room != nullptr && boss != nullptr);
    // A line whose record goes back to the pool, so that the case's line reuses it.
    Line("{newRoom='1|555|7'}", CHAT_TYPE::Social);
    Chat().ClearData();
    // The priming line was a social one, which reaches the titles of the lobby and the battle room
    // but not the loop-boss window, so two titles are wiped.
    lobby->m_ChatBtnTitle.clear();
    room->m_ChatBtnTitle.clear();
    // Drops the event of the priming line; the count of 1 below then belongs to the case's line
    // alone.
    m_Recorder->m_Events.clear();

    Line(c.text, c.channel);
    // Stops the test here on failure, since Last dereferences the list.
    ASSERT_EQ(Chat().GetMsgCount(c.channel), 1);
    const ChatMessage& line = Last(c.channel);
    EXPECT_EQ(line.msgType, c.type);
    EXPECT_EQ(line.roomNum, c.room);
    EXPECT_EQ(line.cardGroupIndex, c.deck);
    EXPECT_EQ(line.message, c.message);
    EXPECT_EQ(line.playerID, kOther);
    EXPECT_EQ(line.serverID, 3u);
    // Activity lines go to the loop-boss title, world and social lines to the other two. An
    // advertisement shows its room number there, because its message is empty.
    EXPECT_EQ(std::vector<std::string>(
                  {lobby->m_ChatBtnTitle, room->m_ChatBtnTitle, boss->m_ChatBtnTitle}),
              c.previews);
    ASSERT_EQ(m_Recorder->Count(EVENT_TYPE_W_OnReceiveNewChatMsg), 1);
    EXPECT_EQ(EventManager::Inst().m_Arg1, static_cast<int32_t>(c.channel));
}

// Lacks the closing quote and brace. It stands before the table that copies it, as globals of one
// source file are initialized in order of definition.
const std::string kOpenOnly = "{newRoom='8|4711|2";
// The three numbers are type, room and deck: "8|4711|2" gives RoomBoss1, room 4711, deck 2, and
// type 0 gives Room1V1. Words around a valid mark are discarded, as in "join ... now". Type 5 is
// well formed but unknown, so the whole text stays a plain message.
const MarkupCase kMarkupCases[] = {
    {"a loop boss room on activity",
     CHAT_TYPE::Activity,
     "{newRoom='8|4711|2'}",
     MSG_TYPE::RoomBoss1,
     4711,
     2,
     "",
     {"", "", "4711"}},
    {"a 1v1 room on social",
     CHAT_TYPE::Social,
     "join {newRoom='0|12|0'} now",
     MSG_TYPE::Room1V1,
     12,
     0,
     "",
     {"12", "12", ""}},
    {"two numbers",
     CHAT_TYPE::Activity,
     "{newRoom='8|4711'}",
     MSG_TYPE::Msg,
     0,
     0,
     "{newRoom='8|4711'}",
     {"", "", "{newRoom='8|4711'}"}},
    {"no closing mark",
     CHAT_TYPE::World,
     kOpenOnly,
     MSG_TYPE::Msg,
     0,
     0,
     kOpenOnly,
     {kOpenOnly, kOpenOnly, ""}},
    {"not numbers",
     CHAT_TYPE::World,
     "{newRoom='8|x|2'}",
     MSG_TYPE::Msg,
     0,
     0,
     "{newRoom='8|x|2'}",
     {"{newRoom='8|x|2'}", "{newRoom='8|x|2'}", ""}},
    {"an unknown type in a reused record",
     CHAT_TYPE::Social,
     "{newRoom='5|77|1'}",
     MSG_TYPE::Msg,
     0,
     0,
     "{newRoom='5|77|1'}",
     {"{newRoom='5|77|1'}", "{newRoom='5|77|1'}", ""}},
    {"a format place is only text",
     CHAT_TYPE::World,
     "{0} %s %n",
     MSG_TYPE::Msg,
     0,
     0,
     "{0} %s %n",
     {"{0} %s %n", "{0} %s %n", ""}},
};
INSTANTIATE_TEST_SUITE_P(Lines, ChatMarkupTest, ::testing::ValuesIn(kMarkupCases), CaseName{});

// The first line leaves type RoomBoss1 and deck 2 in the record. The second has an unknown type,
// so it sets neither from its markup, and anything not reset would show through.
TEST_F(ChatDataTest, AReusedRecordIsWrittenInFull) {
    Line("{newRoom='8|4711|2'}", CHAT_TYPE::Activity);
    const ChatMessage* first = Chat().GetMsgList(CHAT_TYPE::Activity)->back().get();
    Chat().ClearData();
    EXPECT_EQ(ZvObjectPool<ChatMessage>::GetCount(), 1);
    Line("{newRoom='5|77|1'}", CHAT_TYPE::Activity);
    // Only the address is compared; the record itself was handed back when the store was cleared.
    // Equal addresses prove that the second line really ran on the used record.
    EXPECT_EQ(Chat().GetMsgList(CHAT_TYPE::Activity)->back().get(), first) << "the pool's record";
    EXPECT_EQ(ZvObjectPool<ChatMessage>::GetCount(), 0);
    EXPECT_EQ(Last(CHAT_TYPE::Activity).msgType, MSG_TYPE::Msg);
    EXPECT_EQ(Last(CHAT_TYPE::Activity).cardGroupIndex, 0);
}

TEST_F(ChatDataTest, AWithdrawalTimesOutItsRoomInItsChannelOnly) {
    Line("{newRoom='8|4711|2'}", CHAT_TYPE::Activity);
    Line("{newRoom='9|4711|1'}", CHAT_TYPE::Activity);
    Line("{newRoom='8|4712|2'}", CHAT_TYPE::Activity);
    Line("plain", CHAT_TYPE::Activity);
    Line("{newRoom='8|4711|2'}", CHAT_TYPE::Social);
    // Forgets the five stored lines, so that the later count of 3 is the three withdrawals only.
    m_Recorder->m_Events.clear();
    // The first withdrawal is valid, the second has no number and the third has no closing mark.
    // None is stored as a line, which is why the list stays at four, and the unclosed one leaves
    // room 4712 alone.
    Line("{delRoom='4711'}", CHAT_TYPE::Activity);
    Line("{delRoom='x'}", CHAT_TYPE::Activity);
    Line("{delRoom='4712", CHAT_TYPE::Activity);

    const ChatMessageList& activity = *Chat().GetMsgList(CHAT_TYPE::Activity);
    ASSERT_EQ(activity.size(), 4u);
    // The match is by room number within the channel, and each type has its own timed-out form: 8
    // becomes RoomBoss1TimeOut, 9 becomes RoomBoss2TimeOut.
    EXPECT_EQ(activity[0]->msgType, MSG_TYPE::RoomBoss1TimeOut);
    EXPECT_EQ(activity[1]->msgType, MSG_TYPE::RoomBoss2TimeOut);
    EXPECT_EQ(activity[2]->msgType, MSG_TYPE::RoomBoss1) << "another room";
    EXPECT_EQ(activity[3]->msgType, MSG_TYPE::Msg);
    EXPECT_EQ(Last(CHAT_TYPE::Social).msgType, MSG_TYPE::RoomBoss1) << "another channel";
    EXPECT_EQ(Chat().GetMsgCount(CHAT_TYPE::Activity), 4);
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_W_OnReceiveNewChatMsg), 3) << "each still fires";
    // Repeating the withdrawal must not shift the type a second time, so an already timed-out line
    // has to be passed over.
    Line("{delRoom='4711'}", CHAT_TYPE::Activity);
    EXPECT_EQ(activity[0]->msgType, MSG_TYPE::RoomBoss1TimeOut) << "timed out once";

    // Empty text and sender 0 are rejected before a list is made for the channel, so the result is
    // null and not an empty list.
    Line("", CHAT_TYPE::World);
    Line("from nobody", CHAT_TYPE::World, 0);
    EXPECT_EQ(Chat().GetMsgList(CHAT_TYPE::World), nullptr);
}

// A case performs its own steps through act, then states the notices in order of appearance. The
// two send counts are separate because a text refused by the content check still reports to the
// server but never reaches the group.
struct SendCase {
    const char* name;
    std::function<void(ChatDataTest&)> act;
    std::vector<std::string> notices;
    // c2s 33 sent, and texts handed to the group.
    int worldSuc;
    int groupSends;
};

class ChatSendTest : public ChatDataTest, public ::testing::WithParamInterface<SendCase> {};

TEST_P(ChatSendTest, CoolDownDailyLimitAndContentCheck) {
    const SendCase& c = GetParam();
    // GroupSends counts log lines, so whatever was logged during set-up has to be dropped first.
    platform::engine::EngineLog::Instance().ClearRecent();
    c.act(*this);
    EXPECT_EQ(Notices(), c.notices);
    const std::vector<uint16_t> sent = m_Client->SentIds();
    EXPECT_EQ(static_cast<int>(std::count(sent.begin(), sent.end(), c2s_chat_world_suc)),
              c.worldSuc);
    EXPECT_EQ(GroupSends(), c.groupSends);
}

const SendCase kSendCases[] = {
    {"19 s apart",
     [](ChatDataTest& t) {
         // Sending "one" closes the channel for 20 seconds. At 19 the second text is refused with
         // a notice, and neither send count moves.
         t.Chat().SendWorldMsg(CHAT_TYPE::World, "one", false);
         AdvanceSeconds(19);
         t.Chat().SendWorldMsg(CHAT_TYPE::World, "two", false);
     },
     {"wait a moment"},
     1,
     1},
    {"20 s apart",
     [](ChatDataTest& t) {
         t.Chat().SendWorldMsg(CHAT_TYPE::World, "one", false);
         // The limit is inclusive: exactly 20 seconds later the text goes out.
         AdvanceSeconds(20);
         t.Chat().SendWorldMsg(CHAT_TYPE::World, "two", false);
     },
     {},
     2,
     2},
    {"ignodeCD moves the cool-down",
     [](ChatDataTest& t) {
         t.Chat().SendWorldMsg(CHAT_TYPE::World, "one", false);
         AdvanceSeconds(19);
         // The flag skips the check but still restarts the wait. "two" goes out at 19 s and moves
         // the next time to 39 s, so "three" at 21 s is refused although 20 s have passed since
         // "one".
         t.Chat().SendWorldMsg(CHAT_TYPE::World, "two", true);
         EXPECT_EQ(t.Chat().m_NextSendWorldTime, NowSeconds() + 20);
         AdvanceSeconds(2);
         t.Chat().SendWorldMsg(CHAT_TYPE::World, "three", false);
     },
     {"wait a moment"},
     2,
     2},
    {"the day's 100",
     [](ChatDataTest& t) {
         t.SetDailyCount(100);
         t.Chat().SendWorldMsg(CHAT_TYPE::World, "one", false);
         // Skipping the cool-down does not skip the daily limit, so both texts are refused at 100.
         // At 99 the third one passes.
         t.Chat().SendWorldMsg(CHAT_TYPE::World, "two", true);
         t.SetDailyCount(99);
         t.Chat().SendWorldMsg(CHAT_TYPE::World, "three", true);
     },
     {"no more today", "no more today"},
     1,
     1},
    {"refused content is still counted",
     [](ChatDataTest&) {
         // A non-zero result means refused. The case expects one report to the server and no text
         // to the group, so a refused text still uses up a send.
         platform::sdk::ChatService::Instance().SetContentCheck(
             [](const std::string& text) { return text == "bad" ? 1 : 0; });
         DataManager::Inst->m_Chat.SendWorldMsg(CHAT_TYPE::Social, "bad", false);
     },
     {Config::CS1002},
     1,
     0},
    {"a shared room, then another",
     [](ChatDataTest& t) {
         t.SetDailyCount(100);
         // The limit of 100 keeps the advertisement from going out, yet room 31 is recorded. Room
         // 32 is then turned down for the recorded room before the limit is looked at, hence only
         // one limit notice.
         t.Chat().ShareCreateRoom(CHAT_TYPE::Social, 0, 31, 0);
         EXPECT_EQ(t.Chat().m_ShareRoomNum, 31) << "recorded whether or not it went out";
         t.Chat().ShareCreateRoom(CHAT_TYPE::Social, 1, 32, 0);
         EXPECT_EQ(t.Chat().m_ShareRoomNum, 31);
     },
     {"no more today", "a room is shared"},
     0,
     0},
    {"a room shared and withdrawn inside the cool-down",
     [](ChatDataTest& t) {
         t.Chat().SendWorldMsg(CHAT_TYPE::World, "one", false);
         // Sharing and withdrawing both ignore the cool-down started by "one", which gives three
         // sends. The second withdrawal finds no recorded room and sends nothing.
         t.Chat().ShareCreateRoom(CHAT_TYPE::Activity, 8, 4711, 2);
         t.Chat().ShareDelRoom(CHAT_TYPE::Activity);
         EXPECT_EQ(t.Chat().m_ShareRoomNum, 0);
         t.Chat().ShareDelRoom(CHAT_TYPE::Activity);
     },
     {},
     3,
     3},
};
INSTANTIATE_TEST_SUITE_P(Sends, ChatSendTest, ::testing::ValuesIn(kSendCases), CaseName{});

TEST_F(ChatDataTest, PrivateTextsPassTheContentCheckAndNoCoolDown) {
    platform::sdk::ChatService::Instance().SetContentCheck(
        [](const std::string& text) { return text == "bad" ? 1 : 0; });
    platform::engine::EngineLog::Instance().ClearRecent();
    // Three texts go in at the same moment, so a cool-down would have produced a second notice.
    // Only "bad" raises one.
    Chat().SendSingleMsg(kOther, 3, "bad");
    Chat().SendSingleMsg(kOther, 3, "hi");
    Chat().SendSingleMsg(kOther, 3, "hi again");
    EXPECT_EQ(Notices(), std::vector<std::string>{Config::CS1002});
    // The service is not logged in and logs one line per text handed to it, which makes the log
    // the measure of what got through.
    EXPECT_EQ(CountLines("im sdk not log."), 2) << "both good texts went to the chat service";
    EXPECT_TRUE(m_Client->SentIds().empty());
}

TEST_F(ChatDataTest, TrimmingKeepsTheNewestAndTheCounts) {
    for (int i = 0; i < 130; ++i) {
        Line("line " + std::to_string(i));
    }
    for (int i = 0; i < 25; ++i) {
        Chat().AddSingleMsg(kOther, 3, kSelf, 1, 0, "p" + std::to_string(i));
    }
    // The show index counts against the total received, so trimming must leave it at 40 although
    // the first 30 lines are gone.
    Chat().SetMsgShowIndex(CHAT_TYPE::World, 40);
    Chat().ResizeMsgList();
    const ChatMessageList& world = *Chat().GetMsgList(CHAT_TYPE::World);
    ASSERT_EQ(world.size(), 100u);
    EXPECT_EQ(world.front()->message, "line 30");
    EXPECT_EQ(world.back()->message, "line 129");
    EXPECT_EQ(Chat().GetMsgCount(CHAT_TYPE::World), 130);
    EXPECT_EQ(Chat().GetMsgShowIndex(CHAT_TYPE::World), 40);
    const SingleChatData& single = Chat().m_SingleChatDatas.at(kOther);
    ASSERT_EQ(single.msgList.size(), 20u);
    EXPECT_EQ(single.msgList.front()->message, "p5");
    EXPECT_EQ(single.msgCount, 25);
    EXPECT_EQ(ZvObjectPool<ChatMessage>::GetCount(), 35) << "the trimmed lines are pooled";
    // A channel without a list answers 0 to both questions instead of failing.
    EXPECT_EQ(Chat().GetMsgCount(CHAT_TYPE::Social), 0);
    EXPECT_EQ(Chat().GetMsgShowIndex(CHAT_TYPE::Social), 0);
}

TEST_F(ChatDataTest, PrivateConversationsByPartner) {
    // The player's own message to someone new: the receiver is the partner.
    Chat().AddSingleMsg(kSelf, 1, kOther, 3, 100, "hello");
    // Conversations are keyed by the other side. With the player as sender, the receiver's id 9
    // and server 3 are taken, while the stored line keeps the player as its author.
    ASSERT_EQ(Chat().m_SingleChatDatas.size(), 1u);
    const SingleChatData& chat = Chat().m_SingleChatDatas.at(kOther);
    EXPECT_EQ(chat.serverID, 3u);
    // A conversation begun in this run is marked as already fetched, so it will not ask for
    // history.
    EXPECT_TRUE(chat.requestHistory);
    EXPECT_EQ(chat.msgCount, 1);
    EXPECT_EQ(chat.msgList.back()->playerID, kSelf);
    EXPECT_TRUE(Chat().IsShowSingleChatRed());
    EXPECT_TRUE(Chat().IsShowSingleChatRed(kOther));
    EXPECT_FALSE(Chat().IsShowSingleChatRed(kSelf));
    // The red mark means that more messages were counted than shown: 1 against 0 before this line,
    // 1 against 1 after it.
    Chat().m_SingleChatDatas.at(kOther).showIndex = 1;
    EXPECT_FALSE(Chat().IsShowSingleChatRed());
    std::string stored;
    SDK::Ins().GetCacheString(ChatData::kSinglePlayerListKey, "", stored);
    EXPECT_EQ(stored, "9|3");

    Chat().AddSingleMsg(kOther, 3, 0, 1, 100, "to nobody");
    Chat().AddSingleMsg(kOther, 3, kSelf, 1, 100, "");
    EXPECT_EQ(chat.msgCount, 1);

    // A partner of an earlier run: its history is fetched once.
    SDK::Ins().SetCacheString(ChatData::kSinglePlayerListKey, "9|3-2002|5");
    // A second store reading the same cached string stands in for a restart of the game.
    ChatData restarted;
    restarted.LoadClientData();
    ASSERT_TRUE(restarted.m_SingleChatDatas.contains(2002));
    EXPECT_FALSE(restarted.m_SingleChatDatas.at(2002).requestHistory);
    platform::engine::EngineLog::Instance().ClearRecent();
    // The first call asks for a page and sets the flag, the second is stopped by the flag, and 77
    // has no conversation. That leaves one log line.
    restarted.RequestSingleHistory(2002);
    restarted.RequestSingleHistory(2002);
    restarted.RequestSingleHistory(77);
    EXPECT_EQ(CountLines("im sdk not log."), 1) << "one page asked of the chat service";
    EXPECT_TRUE(restarted.m_SingleChatDatas.at(2002).requestHistory);

    // Removing every conversation stores the empty list; a restart then has none.
    restarted.RemoveAllSingleMsg(9);
    restarted.RemoveAllSingleMsg(2002);
    m_Recorder->m_Events.clear();
    // The partner is already gone, and the event still fires, so listeners must cope with a
    // removal that changed nothing.
    restarted.RemoveAllSingleMsg(2002);
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_W_OnReceiveNewChatMsg), 1) << "fired in every case";
    // The fallback "x" tells a stored empty list from a missing key, which would read back as "x".
    SDK::Ins().GetCacheString(ChatData::kSinglePlayerListKey, "x", stored);
    EXPECT_EQ(stored, "");
    ChatData again;
    again.LoadClientData();
    EXPECT_TRUE(again.m_SingleChatDatas.empty());
}

TEST_F(ChatDataTest, TheStoredPartnerListSkipsWhatDoesNotRead) {
    // Entries are split at "-" and each needs exactly an id and a server around "|". The long case
    // skips empty entries, a third field, a missing half, trailing letters and 4294967296, which
    // does not fit 32 bits, but keeps 4294967295. In "-1|1" the dash is a separator, not a sign.
    struct Case {
        const char* stored;
        std::vector<std::pair<uint32_t, uint32_t>> partners;
    } cases[] = {
        {"7|2-abc|3-0|5", {{7, 2}}},
        {"1001|3-2002|5", {{1001, 3}, {2002, 5}}},
        {"--1|1--2|2|2-3|-|4-5|6x-4294967296|1-4294967295|1", {{1, 1}, {4294967295u, 1}}},
        {"", {}},
        {"-1|1", {{1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SDK::Ins().SetCacheString(ChatData::kSinglePlayerListKey, c.stored);
        // A fresh store for each string keeps partners of the previous case out of the comparison.
        ChatData chat;
        chat.LoadClientData();
        std::vector<std::pair<uint32_t, uint32_t>> partners;
        for (const auto& [id, single] : chat.m_SingleChatDatas) {
            partners.emplace_back(id, single.serverID);
        }
        EXPECT_EQ(partners, c.partners);
    }
    // Two partners are written in id order.
    ChatData chat;
    chat.BeginSingleChat(2002, 5);
    chat.BeginSingleChat(1001, 3);
    // Beginning a conversation that exists keeps its first server: 1001 stays with 3, not 9.
    chat.BeginSingleChat(1001, 9);
    std::string stored;
    SDK::Ins().GetCacheString(ChatData::kSinglePlayerListKey, "", stored);
    EXPECT_EQ(stored, "1001|3-2002|5");
}

TEST_F(ChatDataTest, SceneLinesRaiseTheNoticeOnlyWhileTheirWindowIsHidden) {
    m_UI->m_WndMgr->ShowPanel(UI_WND::WT_SceneChatPanel);
    // Scene lines arrive without a time of their own, so the store stamps them with the server
    // time set here.
    m_World->OnSyncServerTime(1767225700, 0);
    Chat().AddSceneMsg(5, 0, "shown");
    EXPECT_FALSE(Chat().m_IsShowSceneChatNotice);
    EXPECT_EQ(Last(CHAT_TYPE::Scene).sendTime, m_World->GetServerTime());
    m_UI->m_WndMgr->HidePanel(UI_WND::WT_SceneChatPanel);
    Chat().AddSceneMsg(5, 0, "hidden");
    EXPECT_TRUE(Chat().m_IsShowSceneChatNotice);
    EXPECT_EQ(Chat().GetMsgCount(CHAT_TYPE::Scene), 2);
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_W_OnReceiveNewSceneMsg), 2);
    EXPECT_EQ(EventManager::Inst().m_Arg1, 1);

    // The emoji fires its own event and is not kept as a line. The two calls after it are dropped,
    // for sender 0 and for empty text, so the count stays at 2.
    Chat().AddSceneMsg(5, 0, "{emoji='4'}");
    Chat().AddSceneMsg(0, 0, "from nobody");
    Chat().AddSceneMsg(5, 0, "");
    EXPECT_EQ(Chat().GetMsgCount(CHAT_TYPE::Scene), 2) << "an emoji stores nothing";
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_W_OnReceiveNewSceneEmoji), 1);

    Chat().SetMsgShowIndex(CHAT_TYPE::Scene, 2);
    // Unlike trimming, this resets the count and the show index as well. The list stays in place,
    // empty, and its two records return to the pool.
    Chat().ClearSceneMsgList();
    EXPECT_TRUE(Chat().GetMsgList(CHAT_TYPE::Scene)->empty());
    EXPECT_EQ(Chat().GetMsgCount(CHAT_TYPE::Scene), 0);
    EXPECT_EQ(Chat().GetMsgShowIndex(CHAT_TYPE::Scene), 0);
    EXPECT_EQ(ZvObjectPool<ChatMessage>::GetCount(), 2);
}

}  // namespace

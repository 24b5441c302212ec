// The profile group: the name request's cap, the debug console's command, the gift code's
// limit, the server's numbered notices and the mailbox's answers.
#include "msg/ProfileMsg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/CaseName.h"
#include "tests/support/NetClientTestSupport.h"
#include "tests/support/StoreMsgTestSupport.h"

using namespace game;
using namespace zvtest;

namespace {

class ProfileMsgTest : public SenderTest {};

TEST_F(ProfileMsgTest, ANameRequestCarriesAtMostFiftyRoles) {
    std::vector<uint32_t> many(60, 7);
    // The request still reports success when it cuts the list from 60 to 50. A caller with more
    // roles gets no sign of it and has to split the list itself.
    EXPECT_TRUE(ProfileMsg::DoRequestGetPlayerName(m_Client, 1, many));
    Bytes body = SentBody();
    // One type byte, one count byte and 50 roles of 4 bytes make 202. The count must be the capped
    // number, as the server reads that many roles.
    ASSERT_EQ(body.size(), 2u + 50 * 4);
    EXPECT_EQ(body[0], 1);
    EXPECT_EQ(body[1], 50);
    // An empty list is refused before anything is sent, which the count of one message below
    // confirms.
    EXPECT_FALSE(ProfileMsg::DoRequestGetPlayerName(m_Client, 1, {}));
    EXPECT_EQ(m_Client.Conn().m_Sent.size(), 1u);
}

TEST_F(ProfileMsgTest, ACommandCarriesTheClientPlayerAndIsRefusedFrom8191Bytes) {
    // The command is given no world, yet it carries this one's client player id, so the world has
    // to exist for as long as commands are sent.
    World world;
    world.m_ClientPlayerID = 9;
    EXPECT_TRUE(ProfileMsg::DoCommand(m_Client, "go"));
    EXPECT_EQ(m_Client.SentIds(), std::vector<uint16_t>{c2s_gm_command});
    // The player id comes first, then the text with a closing 0 byte.
    EXPECT_EQ(SentBody(), Cat({U32(9), {'g', 'o', 0}}));

    platform::engine::EngineLog::Instance().ClearRecent();
    // The limit counts the text without its closing 0: 8190 bytes pass and become 8191 with it,
    // while 8191 are refused and logged with their length.
    EXPECT_FALSE(ProfileMsg::DoCommand(m_Client, std::string(8191, 'c')));
    EXPECT_EQ(CountLines("do commond error length: 8191"), 1);
    EXPECT_TRUE(ProfileMsg::DoCommand(m_Client, std::string(8190, 'c')));
    ASSERT_EQ(m_Client.Conn().m_Sent.size(), 2u);
    const Bytes& sent = m_Client.Conn().m_Sent.back();
    Bytes text(8190, 'c');
    text.push_back(0);
    EXPECT_EQ(Bytes(sent.begin() + 6, sent.end()), Cat({U32(9), text}));
}

class ProfileHandlerTest : public StoreMsgTest {
protected:
    // The server sends a bare number, and the text is looked up under a prefix joined with that
    // number. Code 5 has a text for both guild and relation, code 6 has none, and the cases below
    // use both.
    ConfigManager::TextMap UITexts() const override {
        return {{"tongerrcode5", "the guild is full"},
                {"relationerrcode5", "that player blocked you"},
                {"activecodeerror2", "the code is too long"}};
    }
};

TEST_F(ProfileHandlerTest, AGiftCodeOfMoreThan32BytesShowsItsNoticeAndIsNotSent) {
    // The limit is inclusive: 32 bytes go out and 33 are refused with a notice. An empty code is
    // refused too, but silently, which is why a single notice is expected at the end.
    EXPECT_TRUE(ProfileMsg::DoRequestActiveCode(*m_Client, std::string(32, 'a'), true));
    EXPECT_FALSE(ProfileMsg::DoRequestActiveCode(*m_Client, std::string(33, 'a'), true));
    EXPECT_FALSE(ProfileMsg::DoRequestActiveCode(*m_Client, "", true));
    ASSERT_EQ(Conn().m_Sent.size(), 1u);
    EXPECT_EQ(Bytes(Conn().m_Sent[0].begin() + 6, Conn().m_Sent[0].end()), Bytes(32, 'a'))
        << "a full code carries no 0 byte";
    EXPECT_EQ(Notices(), std::vector<std::string>{"the code is too long"});
}

// The three numbers come first, then type, code and a one-byte text length. The extra length
// raises just that byte, while the message's own length stays true: "abc" with 20 extra claims 23
// bytes where 3 follow.
Bytes Notify(uint8_t type, uint8_t code, const std::string& text, int extraLength = 0) {
    return VarMsg(s2c_message_notify, Cat({U32(11),
                                           U32(22),
                                           U32(33),
                                           {type, code},
                                           {static_cast<uint8_t>(text.size() + extraLength)},
                                           Bytes(text.begin(), text.end())}));
}

// One or more messages received in a single read, and what may be seen afterwards.
struct NotifyCase {
    const char* name;
    Bytes message;
    std::vector<std::string> notices;
    bool onMsg;           // N_OnMsg with (3, 9, 11, 22, 33)
    bool blackRequested;  // c2s 86 sent
};

class MessageNotifyTest : public ProfileHandlerTest,
                          public ::testing::WithParamInterface<NotifyCase> {};

TEST_P(MessageNotifyTest, ShowsItsTextOrFiresTheEvent) {
    const NotifyCase& c = GetParam();
    // Inside the blacklist's cool-down: the relation notice asks anyway.
    m_Data->m_Friend._requestBlackTime = static_cast<int32_t>(Now()) + 100;
    // Shown in advance so that its state tells the two paths apart: firing the event hides it, and
    // a notice leaves it alone.
    m_UI->m_WndMgr->ShowPanel(UI_WND::WT_LoadingPanel);
    // Read as the event is delivered: hiding the loading window fires an event of its own.
    std::vector<int32_t> args;
    m_Recorder->m_OnEvent = [&args](int32_t evt) {
        if (evt == EVENT_TYPE_N_OnMsg) {
            const EventManager& bus = EventManager::Inst();
            args = {bus.m_Arg1, bus.m_Arg2, bus.m_Arg3, bus.m_Arg4, bus.m_Arg5};
        }
    };
    m_Client->Receive(c.message);
    // The callback refers to a local variable, so it has to be removed before that variable goes
    // out of scope.
    m_Recorder->m_OnEvent = nullptr;
    EXPECT_EQ(Notices(), c.notices);
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnMsg), c.onMsg ? 1 : 0);
    if (c.onMsg) {
        // Type and code come first, followed by the message's three numbers in wire order.
        EXPECT_EQ(args, std::vector<int32_t>({3, 9, 11, 22, 33}));
        EXPECT_FALSE(Shown(UI_WND::WT_LoadingPanel));
    } else {
        EXPECT_TRUE(Shown(UI_WND::WT_LoadingPanel));
    }
    // Just a relation code asks for the blacklist, message 86; the other cases must send nothing
    // at all.
    EXPECT_EQ(m_Client->SentIds(),
              c.blackRequested ? std::vector<uint16_t>{86} : std::vector<uint16_t>{});
}

// Type 8 looks up guild texts and type 7 relation texts, and a code without a text shows nothing.
// In the last case the inflated text length does not touch the message's own length, so the reader
// still knows where the next message begins.
const NotifyCase kNotifyCases[] = {
    // The server's own text is never shown.
    {"guild code with a text", Notify(8, 5, "server text"), {"the guild is full"}, false, false},
    {"guild code without a text", Notify(8, 6, ""), {}, false, false},
    {"relation code", Notify(7, 5, "x"), {"that player blocked you"}, false, true},
    {"switch map", Notify(3, 9, "ab"), {}, true, false},
    // A text said to run past its message fails that message alone: the next one is read.
    {"text past the message", Cat({Notify(8, 5, "abc", 20), Notify(3, 9, "")}), {}, true, false},
};
INSTANTIATE_TEST_SUITE_P(Types, MessageNotifyTest, ::testing::ValuesIn(kNotifyCases), CaseName{});

TEST_F(ProfileHandlerTest, ClaimsReSortAndARemovalAsksForTheListAgain) {
    PrizeData& prize = m_Data->m_Prize;
    // Added with the higher id first and with equal send times, so 4 can come to the front just by
    // the sort's tie-break on the id.
    for (uint32_t id : {9u, 4u}) {
        auto mail = std::make_unique<PrizeData::PrizeInfo>();
        mail->m_PrizeID = id;
        mail->m_SendTime = 1000;
        prize.m_PrizeArray.push_back(std::move(mail));
    }
    // The getter is what sorts; the array itself keeps its order until then. The claim below has
    // to make the next call sort again, which moves the claimed mail 4 behind 9.
    ASSERT_EQ(prize.GetPrizeArray()[0]->m_PrizeID, 4u);
    m_Client->Receive(Cat({U16(s2c_get_prize_present_respond), U32(4)}));
    EXPECT_EQ(prize.GetPrizeArray()[0]->m_PrizeID, 9u);

    m_Client->Receive(Cat({U16(s2c_remove_prize_respond), {0}}));
    EXPECT_EQ(prize.m_PrizeArray.size(), 2u) << "result 0 leaves the mailbox";
    EXPECT_TRUE(m_Client->SentIds().empty());
    // Result 1 empties the whole mailbox rather than taking out one mail, and the list request
    // brings back what the server still holds.
    m_Client->Receive(Cat({U16(s2c_remove_prize_respond), {1}}));
    EXPECT_TRUE(prize.m_PrizeArray.empty());
    EXPECT_EQ(m_Client->SentIds(), std::vector<uint16_t>{c2s_get_prize_info_request});
}

TEST_F(ProfileHandlerTest, AMailMessageReachesTheMailbox) {
    // The id is followed by a 32-byte field and three numbers, the third being the send time.
    // Finding 3 there shows that the fields before it were read at their right widths.
    Bytes body = Cat({U32(7), Bytes(32, 0), U32(1), U32(2), U32(3), {0}, U16(0), {0}});
    m_Client->Receive(VarMsg(s2c_get_prize_info_respond, body));
    ASSERT_NE(m_Data->m_Prize.GetPrize(7), nullptr);
    EXPECT_EQ(m_Data->m_Prize.GetPrize(7)->m_SendTime, 3);
}

TEST_F(ProfileHandlerTest, UnusedMessagesAreFinishedRatherThanPending) {
    // Four messages share one read. If one of them were taken at the wrong size, the next id would
    // be read from the wrong place.
    m_Client->Receive(Cat({U16(s2c_response_active_code),
                           {1},
                           U16(s2c_zone_chat_queue_message_notify),
                           U16(0),
                           U16(0),
                           VarMsg(s2c_broadcast_sys_announce_param, Bytes(7, 0)),
                           U16(s2c_zone_chat_check_history_info_respond),
                           {1},
                           U32(2)}));
    // The dispatcher keeps the ids it found no handler for. These messages have handlers, so they
    // count as dealt with even though they change nothing here.
    EXPECT_TRUE(m_Client->m_NetClientMsg->m_NoHandlerReported.empty());
    for (uint16_t id : {57, 60, 71, 72, 73, 74, 75, 76, 77}) {
        SCOPED_TRACE(id);
        EXPECT_NE(m_Client->m_NetClientMsg->GetMsgObj(id)->m_RecvDataCallBack, nullptr);
    }
}

}  // namespace

// The player's single battle room on a scripted session: the calls of the battle-room window and
// the guild chat, the relayed answers of the center server, and the requests, notices and chat
// withdrawal that follow each.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/BattleData.h"
#include "platform/sdk/ChatService.h"
#include "tests/support/CaseName.h"
#include "tests/support/StoreMsgTestSupport.h"

using namespace game;
using namespace zvtest;

namespace {

// Small enough for the 16-bit room number in the center's answer; the guild request carries it in
// 32 bits and the chat text in decimal.
constexpr int32_t kRoom = 4711;

// Message 78 of the center server with the sub-id and body.
Bytes Relayed(uint8_t subID, const Bytes& body) {
    return VarMsg(s2c_transfer_message, Cat({{1, subID}, body}));
}

// In these tests result 1 with a number is an accepted room, result 1 with number 0 raises error
// text 73, and result 2 raises error text 74.
Bytes RoomAnswer(uint8_t result, uint16_t room) {
    return Relayed(2, Cat({{result}, U16(room)}));
}

// A request as its id and the start of its body.
Bytes Request(uint16_t id, const Bytes& body = {}) {
    return Cat({U16(id), body});
}

// Op 1 opens a room, 2 closes it and 3 joins one. The room number matters for joining; the cases
// that open or close expect 0 there, even when the room already has a number.
Bytes OperateRoom(uint8_t op, uint8_t type, uint16_t room = 0) {
    return Request(c2s_request_operate_battle_room, Cat({{op, type}, U16(room)}));
}

// The members are public because the case table's lambdas, which stand outside the class, call
// them.
class BattleRoomTest : public StoreMsgTest {
public:
    void SetUp() override {
        StoreMsgTest::SetUp();
        m_Config->m_Languages[LAN_TYPE::Error] = {
            {"73", "no room number"}, {"74", "room refused"}, {"98", "leave your room first"}};
        platform::sdk::ChatService::Instance().Reset();
        // Records each text submitted for checking and lets it pass with 0, which is how the cases
        // see chat withdrawals. The callback holds this fixture, which the ChatService singleton
        // outlives, so TearDown resets the service.
        platform::sdk::ChatService::Instance().SetContentCheck([this](const std::string& text) {
            m_ChatTexts.push_back(text);
            return 0;
        });
    }
    void TearDown() override {
        platform::sdk::ChatService::Instance().Reset();
        StoreMsgTest::TearDown();
    }
    BattleData& B() { return m_Data->m_Battle; }
    // The guild-chat room of the type, numbered kRoom and shared in chat; nothing recorded.
    void GuildRoom(int32_t type) {
        // The room has to be open before the answer arrives, because a number that comes while no
        // room is open is ignored. The records are emptied last, so that a case sees only what its
        // own action causes.
        ASSERT_TRUE(B().CreateBattleRoom(2, type));
        m_Client->Receive(RoomAnswer(1, kRoom));
        Shared();
        TakeSent();
        m_Recorder->m_Events.clear();
    }
    void Receive(const Bytes& message) { m_Client->Receive(message); }
    // The requests so far are not the case's.
    void Forget() { TakeSent(); }
    // The room stands shared in chat.
    void Shared() { m_Data->m_Chat.m_ShareRoomNum = kRoom; }
    std::vector<std::string> m_ChatTexts;
};

// One scripted action with everything it must cause: requests in sending order, notices, chat
// texts, and the state of the room afterwards.
struct RoomCase {
    const char* name;
    std::function<void(BattleRoomTest&)> act;
    // Each sent request, compared over the bytes given.
    std::vector<Bytes> sent;
    std::vector<std::string> notices;
    std::vector<std::string> chat;
    // 1 is a room of the battle-room window, 2 one of the guild chat, and 0 none.
    int32_t uiType;
    // -1 means no room is open; 0 is a valid type, so tests for an open room must use >= 0.
    int32_t roomType;
    // Stays 0 until the center's answer brings a number.
    int32_t roomID;
};

class BattleRoomCaseTest : public BattleRoomTest, public ::testing::WithParamInterface<RoomCase> {};

TEST_P(BattleRoomCaseTest, SendsWhatTheRoomNeeds) {
    const RoomCase& c = GetParam();
    c.act(*this);
    const std::vector<Bytes> sent = TakeSent();
    ASSERT_EQ(sent.size(), c.sent.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(i);
        // Guards the prefix copy below against running past the end of a shorter message. Bytes
        // beyond the expected ones are not compared, so a Request without a body checks the id
        // alone.
        ASSERT_GE(sent[i].size(), c.sent[i].size());
        EXPECT_EQ(Bytes(sent[i].begin(), sent[i].begin() + c.sent[i].size()), c.sent[i]);
    }
    EXPECT_EQ(TakeNotices(), c.notices);
    EXPECT_EQ(m_ChatTexts, c.chat);
    EXPECT_EQ(B().m_CreateRoomUIType, c.uiType);
    EXPECT_EQ(B().m_CreateRoomType, c.roomType);
    EXPECT_EQ(B().m_CreateRoomID, c.roomID);
    // The creation time is set exactly while a room is open.
    EXPECT_EQ(B().m_CreateRoomTime != 0, c.roomType >= 0);
}

const RoomCase kRoomCases[] = {
    {"created twice",
     [](BattleRoomTest& t) {
         EXPECT_TRUE(t.B().CreateBattleRoom(1, 1));
         // The refused second call sends nothing and leaves window type 1 and room type 1 in
         // place.
         EXPECT_FALSE(t.B().CreateBattleRoom(2, 0));
     },
     {OperateRoom(1, 1)},
     {},
     {},
     1,
     1,
     0},
    {"closed with none open",
     [](BattleRoomTest& t) { t.B().DeleteBattleRoom(); },
     {},
     {},
     {},
     0,
     -1,
     0},
    {"joined while none is open",
     [](BattleRoomTest& t) { t.B().JoinBattleRoom(7, 55); },
     {OperateRoom(3, 7, 55)},
     {},
     {},
     0,
     -1,
     0},
    {"joined while the own room is open",
     [](BattleRoomTest& t) {
         t.B().CreateBattleRoom(1, 7);
         t.Forget();
         t.B().JoinBattleRoom(7, 55);
     },
     {},
     {"leave your room first"},
     {},
     1,
     7,
     0},
    {"a guild-chat room numbered by the center",
     [](BattleRoomTest& t) {
         // A guild-chat room is announced to the guild only once the center has numbered it,
         // followed by a request for the guild's history.
         t.B().CreateBattleRoom(2, 0);
         t.Receive(RoomAnswer(1, kRoom));
     },
     {OperateRoom(1, 0), Request(c2s_request_create_tong_room, Cat({{0}, U32(kRoom)})),
      Request(c2s_request_tong_history)},
     {},
     {},
     2,
     0,
     kRoom},
    {"a window's room numbered without the guild",
     [](BattleRoomTest& t) {
         t.B().CreateBattleRoom(1, 1);
         t.Receive(RoomAnswer(1, kRoom));
     },
     {OperateRoom(1, 1)},
     {},
     {},
     1,
     1,
     kRoom},
    {"an answer without a room number",
     [](BattleRoomTest& t) {
         t.B().CreateBattleRoom(2, 0);
         // The room stays open without a number, so the expected type is still 0 and not -1.
         t.Receive(RoomAnswer(1, 0));
     },
     {OperateRoom(1, 0)},
     {"no room number"},
     {},
     2,
     0,
     0},
    {"the center's refusal",
     [](BattleRoomTest& t) {
         t.B().CreateBattleRoom(2, 0);
         // The refusal brings a notice but does not close the room either.
         t.Receive(RoomAnswer(2, 0));
     },
     {OperateRoom(1, 0)},
     {"room refused"},
     {},
     2,
     0,
     0},
    {"a number while no room is open",
     [](BattleRoomTest& t) { t.Receive(RoomAnswer(1, kRoom)); },
     {},
     {},
     {},
     0,
     -1,
     0},
    {"a guild co-op room closed",
     [](BattleRoomTest& t) {
         // Closing undoes each place the room was made known: the chat share, the center and the
         // guild, in that order.
         t.GuildRoom(1);
         t.B().DeleteBattleRoom();
     },
     {Request(c2s_chat_world_suc), OperateRoom(2, 1), Request(c2s_request_delete_tong_room),
      Request(c2s_request_tong_history)},
     {},
     {"{delRoom='4711'}"},
     0,
     -1,
     0},
    {"a loop-boss room of the window closed",
     [](BattleRoomTest& t) {
         t.B().CreateBattleRoom(1, 8);
         // No answer from the center came, so the room's own number is still 0; the 4711 in the
         // withdrawal text is the number shared in chat.
         t.Shared();
         t.Forget();
         t.B().DeleteBattleRoom();
     },
     {Request(c2s_chat_world_suc), OperateRoom(2, 8)},
     {},
     {"{delRoom='4711'}"},
     0,
     -1,
     0},
    {"the match queue's answer closes the room",
     [](BattleRoomTest& t) {
         t.B().CreateBattleRoom(1, 1);
         t.Forget();
         // Sub-id 1 is the match queue's answer; with result 1 it closes the open room without a
         // DeleteBattleRoom call from the test.
         t.Receive(Relayed(1, {1}));
     },
     {OperateRoom(2, 1)},
     {},
     {},
     0,
     -1,
     0},
    {"clearing the battle closes the room",
     [](BattleRoomTest& t) {
         t.B().CreateBattleRoom(1, 0);
         t.Forget();
         // Clearing the store also tells the center, so the room does not stay open there.
         t.B().ClearData();
     },
     {OperateRoom(2, 0)},
     {},
     {},
     0,
     -1,
     0},
};
INSTANTIATE_TEST_SUITE_P(Calls, BattleRoomCaseTest, ::testing::ValuesIn(kRoomCases), CaseName{});

TEST_F(BattleRoomTest, EveryRoomAnswerFiresItsEventAndTheQueueAnswerCarriesItsResult) {
    // Four messages arrive in one piece and each fires the event. No room is open, so the first is
    // ignored apart from that; the second and third bring the two notices, and result 3 brings
    // none.
    m_Client->Receive(
        Cat({RoomAnswer(1, kRoom), RoomAnswer(1, 0), RoomAnswer(2, 0), RoomAnswer(3, kRoom)}));
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnResponseOperateBattleRoom), 4);
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"no room number", "room refused"}));

    m_Client->Receive(Relayed(1, {2}));
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnJoinMatchQueueResponse), 1);
    // The queue's result, here 2, reaches listeners as the event's first argument.
    EXPECT_EQ(EventManager::Inst().m_Arg1, 2);
    EXPECT_TRUE(TakeSent().empty()) << "no room to close";
}

}  // namespace

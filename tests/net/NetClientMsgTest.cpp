// The game server's message table: every id of both directions with its size, reader, sender,
// cache column and body layout, and the bodies the generic sender writes.
#include "net/NetClientMsg.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "tests/support/NetClientTestSupport.h"

using namespace game;
using namespace zvtest;

namespace {

TEST(NetClientMsgTable, RegistersTheServersIdsOneToOneHundredSeventyFive) {
    TestClient client;
    ASSERT_TRUE(client.Init());
    const NetClientMsg& msg = *client.m_NetClientMsg;
    EXPECT_EQ(msg.m_RecvDataCallback.size(), 175u);
    // The ids just outside both ends of the table give null instead of a neighbouring entry.
    EXPECT_EQ(msg.GetMsgObj(0), nullptr);
    EXPECT_EQ(msg.GetMsgObj(176), nullptr);
    int fixed = 0;
    int variable = 0;
    std::vector<uint16_t> handled;
    for (uint16_t id = 1; id <= 175; ++id) {
        const NetClientMsgObj* obj = msg.GetMsgObj(id);
        ASSERT_NE(obj, nullptr) << id;
        if (obj->m_RecvDataCallBack != nullptr) {
            handled.push_back(id);
        }
        (obj->m_Size == 0 ? variable : fixed)++;
        // Size 0 marks a message that carries its own length. A fixed size includes the two id
        // bytes, so anything from 1 up to but not including 2 would be impossible.
        if (obj->m_Size != 0) {
            EXPECT_GE(obj->m_Size, 2u) << id;
        }
    }
    // Together the two counts make up the 175 ids. Changing a message between fixed and variable
    // size shifts both numbers.
    EXPECT_EQ(fixed, 124);
    EXPECT_EQ(variable, 51);
    // The session's ten messages, the scene objects' sixteen, the player state, the card and
    // battle messages, the profile group's, the relay, the pre-pay answer, the awards, the reward
    // state, the passes, boxes and shop, the quests, the activities, the matchmaking answers, the
    // role notices, the guild messages with the guild battle's, the name cache's, the friends',
    // the leaderboards', the competitions' and the skill and combat messages are read.
    EXPECT_EQ(handled,
              (std::vector<uint16_t>{
                  1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,
                  17,  18,  19,  20,  21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  32,
                  33,  34,  35,  36,  37,  38,  39,  40,  41,  42,  43,  44,  45,  46,  47,  48,
                  49,  50,  51,  52,  53,  54,  55,  56,  57,  58,  59,  60,  61,  62,  63,  64,
                  65,  66,  67,  68,  69,  70,  71,  72,  73,  74,  75,  76,  77,  78,  79,  80,
                  81,  82,  83,  84,  85,  86,  87,  88,  89,  90,  91,  92,  93,  94,  95,  96,
                  97,  98,  99,  100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112,
                  113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128,
                  129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144,
                  145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 160,
                  161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175}));
    // A few sizes the session and its neighbours rely on.
    EXPECT_EQ(msg.GetMsgObj(1)->m_Size, 19u);
    EXPECT_EQ(msg.GetMsgObj(7)->m_Size, 156u);
    EXPECT_EQ(msg.GetMsgObj(58)->m_Size, 587u);
    EXPECT_EQ(msg.GetMsgObj(175)->m_Size, 0u);
    client.UnInit();
    // UnInit empties the table but keeps the object that holds it, so the pointer can still be
    // followed here.
    EXPECT_TRUE(client.m_NetClientMsg->m_RecvDataCallback.empty());
}

TEST(NetClientMsgTable, AHandlerIsRegisteredOnlyForAListedId) {
    // The refused registration below writes a log line on purpose; the echo is switched off for it
    // and back on at the end.
    platform::engine::EngineLog::Instance().SetEcho(false);
    TestClient client;
    ASSERT_TRUE(client.Init());
    NetClientMsg& msg = *client.m_NetClientMsg;
    EXPECT_TRUE(msg.RegisterRecvDataCallBack(s2c_sync_new_player, &TestClient::Record));
    EXPECT_EQ(msg.GetMsgObj(11)->m_RecvDataCallBack, &TestClient::Record);
    // This id has no entry in the table. The registration must fail and must not create one
    // either, which the null lookup after it confirms.
    EXPECT_FALSE(msg.RegisterRecvDataCallBack(gs_client_connection_end, &TestClient::Record));
    EXPECT_EQ(msg.GetMsgObj(gs_client_connection_end), nullptr);
    EXPECT_EQ(CountLines("register unknown protocol : " + std::to_string(gs_client_connection_end)),
              1);
    client.UnInit();
    platform::engine::EngineLog::Instance().SetEcho(true);
}

TEST(NetClientMsgTable, EveryClientIdHasItsRowAndEveryLayoutReads) {
    auto rows = NetClientMsg::ClientMessages();
    ASSERT_EQ(rows.size(), 133u);
    std::set<int> stored;
    std::set<int> notReplayed;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        // The rows are dense and start at id 1, so row 0 is id 1 and row 132 is id 133. A new
        // message therefore belongs at the place its id gives it.
        EXPECT_EQ(row.m_ID, i + 1);
        // Compares addresses, not contents: the lookup has to hand out the row of the table
        // itself.
        EXPECT_EQ(NetClientMsg::GetClientMessage(row.m_ID), &row);
        // A message without a sender must not have a layout, and by the check below a message with
        // a sender must have one.
        if (row.m_Cache == NetClientMsg::CacheColumn::kNoSender) {
            EXPECT_EQ(row.m_Body, nullptr) << row.m_ID;
            continue;
        }
        ASSERT_NE(row.m_Body, nullptr) << row.m_ID;
        std::string body = row.m_Body;
        std::vector<NetClientMsg::BodyField> fields;
        // These two words are markers rather than field lists, so they are not given to ParseBody.
        if (body != "custom" && body != "nothing") {
            EXPECT_TRUE(NetClientMsg::ParseBody(body, fields)) << row.m_ID << " " << body;
        }
        if (row.m_Cache == NetClientMsg::CacheColumn::kStored) {
            stored.insert(row.m_ID);
        }
        if (row.m_Cache == NetClientMsg::CacheColumn::kStoredNotReplayed) {
            notReplayed.insert(row.m_ID);
        }
    }
    // Only rows that are both stored and replayed are counted here. The stored ones that are never
    // replayed are compared by id in the next check.
    EXPECT_EQ(stored.size(), 88u);
    EXPECT_EQ(notReplayed, (std::set<int>{45, 82, 83, 84, 133}));
    for (int id = 89; id <= 93; ++id) {
        EXPECT_EQ(NetClientMsg::GetClientMessage(id)->m_Cache,
                  NetClientMsg::CacheColumn::kNoSender);
    }
    EXPECT_EQ(NetClientMsg::GetClientMessage(0), nullptr);
    EXPECT_EQ(NetClientMsg::GetClientMessage(134), nullptr);
}

TEST(NetClientMsgTable, UnknownLayoutsAreRefused) {
    std::vector<NetClientMsg::BodyField> fields;
    // Covers a type without a parameter index, indexes outside the range on both sides (5 and -1),
    // an unknown type, incomplete or non-numeric fixed fields and a bare word.
    for (const char* bad : {"u8", "u8:5", "u64:0", "fix:0", "fix:x", "u8:-1", "text"}) {
        EXPECT_FALSE(NetClientMsg::ParseBody(bad, fields)) << bad;
    }
    // An empty layout is valid and describes a body without fields, unlike the broken ones above.
    EXPECT_TRUE(NetClientMsg::ParseBody("", fields));
    EXPECT_TRUE(fields.empty());
}

// Adds nothing to SenderTest; it only gives these tests a suite name of their own.
class GenericSenderTest : public SenderTest {};

TEST_F(GenericSenderTest, WritesEachBodyInItsWireOrder) {
    struct Case {
        SCLIENT_SERVER_PROTOCOL id;
        std::vector<int32_t> params;
        std::string text;
        Bytes body;
    };
    // The order of the parameters is not the order on the wire. For {0x0102, 1} the second
    // parameter is written first as one byte, then the first as 16 bits with the low byte ahead:
    // 01 02 01. A negative parameter keeps its bit pattern, so -1 becomes four FF bytes. The name
    // "deck" is filled up with five zeros to a field of nine bytes, while the chat text "hi" is
    // sent at its own length with one closing zero.
    const std::vector<Case> cases = {
        {c2s_apply_enter_scene, {}, "", {}},
        {c2s_sync_new_character_respond, {0x0102, 1}, "", Cat({{1}, U16(0x0102)})},
        {c2s_request_redeem, {7}, "", Cat({U32(0), U16(7), {0}})},
        {c2s_zone_chat_apply_get_history_info_list_request, {3, 9}, "", Cat({U32(9), {3}})},
        {c2s_reuqest_process_friend_apply, {0x0A0B0C0D, 1}, "", Cat({{1}, U32(0x0A0B0C0D)})},
        {c2s_add_relationship_request, {77}, "", Cat({U32(77), {2}})},
        {c2s_request_gamecircle_get_present, {4, 0x0506}, "", Cat({U16(0x0506), {4}})},
        {c2s_request_log_ad_action, {1, 0, 1, 2, 300}, "", Cat({U16(300), {1, 0, 1, 2}})},
        {c2s_request_tong_history,
         {-1, 2, 3, 4},
         "",
         Cat({U32(0xFFFFFFFF), U32(2), U32(3), U32(4)})},
        {c2s_change_battle_card_name_request,
         {2},
         "deck",
         Cat({{2}, {'d', 'e', 'c', 'k', 0, 0, 0, 0, 0}})},
        {c2s_chitchat, {2, 0}, "hi", Cat({{2}, U32(0), {'h', 'i', 0}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.id));
        // Drops the previous case's message, so that SentBody is compared for this request alone.
        m_Client.Conn().m_Sent.clear();
        EXPECT_TRUE(m_Client.DoRequest(c.id, c.params, c.text, true));
        EXPECT_EQ(SentBody(), c.body);
    }
}

TEST_F(GenericSenderTest, RefusesTextsOutsideTheirLimitsAndSendsNothingForTheSilentSenders) {
    struct Case {
        SCLIENT_SERVER_PROTOCOL id;
        std::string text;
    };
    // Most of these lie exactly one past the longest text allowed. The code of 33 characters is
    // refused where 32 pass, and the chat text of 41 where 40 pass. A card name of nine would fill
    // its nine-byte field without leaving a closing zero. The empty texts cover the lower limit.
    const Case refused[] = {
        {c2s_request_modify_nick_name, ""},
        {c2s_request_modify_nick_name, std::string(32, 'n')},
        {c2s_change_battle_card_name_request, std::string(9, 'd')},
        {c2s_chitchat, std::string(320, 'c')},
        {c2s_apply_zone_chat, ""},
        {c2s_request_tong_chat, std::string(41, 't')},
        {c2s_request_active_code, std::string(33, 'a')},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(int(c.id));
        EXPECT_FALSE(m_Client.DoRequest(c.id, {0, 0}, c.text, true));
    }
    // 40 characters of three bytes each are still 40 characters.
    std::string wide;
    // The loop builds 120 bytes of UTF-8 that are 40 characters. A limit counted in bytes would
    // refuse this text.
    for (int i = 0; i < 40; ++i) {
        wide += "\xE5\x92\x8C";
    }
    EXPECT_TRUE(m_Client.DoRequest(c2s_request_tong_chat, {}, wide, true));
    EXPECT_EQ(m_Client.Conn().m_Sent.size(), 1u);
    // The successful chat message has to go, or the check for an empty list at the end would fail.
    m_Client.Conn().m_Sent.clear();
    // The result does not tell whether anything was sent: the first of these senders reports
    // success, the second failure, and neither writes a message.
    EXPECT_TRUE(m_Client.DoRequest(c2s_request_target, {1, 2}, true));
    EXPECT_FALSE(m_Client.DoRequest(c2s_add_relationship_group_request, {}, true));
    EXPECT_TRUE(m_Client.Conn().m_Sent.empty());
}

}  // namespace

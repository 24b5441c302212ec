// The relay to the center and zone-scene servers: the envelopes of the six requests, the
// new-mail notice inside message 78, the lines of unregistered sub-ids, and requests made
// without a session, which are thrown away.
#include "msg/NetTransferMsg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/CaseName.h"
#include "tests/support/NetClientTestSupport.h"
#include "tests/support/StoreMsgTestSupport.h"

using namespace game;
using namespace zvtest;

namespace {

// One request and the bytes it must put after the header. The callable takes the client alone, so
// requests with no further argument go into the table as plain function names, and those with
// arguments are wrapped in a lambda that binds them.
struct EnvelopeCase {
    const char* name;
    std::function<void(NetClient&)> request;
    Bytes body;  // after the 6-byte header of message 46
};

// The sender fixture supplies the client whose outgoing messages are kept for inspection; the
// parameter supplies one row of the table below.
class RelayEnvelopeTest : public SenderTest, public ::testing::WithParamInterface<EnvelopeCase> {};

TEST_P(RelayEnvelopeTest, FollowsTheHeaderOfMessage46) {
    GetParam().request(m_Client);
    // The id list is compared whole, so a request that also sent a second message would fail here
    // even if its body were right.
    EXPECT_EQ(m_Client.SentIds(), std::vector<uint16_t>{c2s_transfer_message});
    EXPECT_EQ(SentBody(), GetParam().body);
}

// The first byte names the server, 1 for the center and 2 for the zone scene, and the second is
// the sub-id within it. Arguments follow little-endian: the zone test's 7 takes four bytes, 7 0 0
// 0, while the rank page's 1 and 2 take one byte each.
const EnvelopeCase kEnvelopes[] = {
    {"last rank top three", NetTransferMsg::DoRequestLastRankTop3, {1, 1}},
    {"invited roles", NetTransferMsg::DoRequestInviteRoleList, {1, 2}},
    {"leave the battle royale room", NetTransferMsg::DoRequestLeaveChickenRoom, {1, 3}},
    {"battle royale ranking", NetTransferMsg::DoRequestGetChickenRoomRankRole, {1, 4}},
    {"zone test 7",
     [](NetClient& c) { NetTransferMsg::DoZoneSceneTest(c, 7); },
     {2, 1, 7, 0, 0, 0}},
    {"remote rank page",
     [](NetClient& c) { NetTransferMsg::DoGetRemoteRankData(c, 1, 2); },
     {2, 2, 1, 2}},
};
// The test framework accepts just letters, digits and underscores in a parameter's name, and the
// case names hold spaces, so a name generator is passed along.
INSTANTIATE_TEST_SUITE_P(Requests, RelayEnvelopeTest, ::testing::ValuesIn(kEnvelopes), CaseName{});

class RelayOfflineTest : public SenderTest {};

TEST_F(RelayOfflineTest, ARequestWithoutASessionIsNeitherSentParkedNorCarriedOn) {
    m_Client.m_SocketConnectState = NetClient::SOCKET_STATE::Invalid;
    NetTransferMsg::DoGetRemoteRankData(m_Client, 1, 2);
    EXPECT_TRUE(m_Client.Conn().m_Sent.empty());
    // The cached id still has its resting value, so nothing waits to be sent once the session is
    // up.
    EXPECT_EQ(m_Client.m_NetClientMsg->m_CacheProtoID, client_gs_connection_begin) << "parked";

    m_Client.m_SocketConnectState = NetClient::SOCKET_STATE::ConnectSuccess;
    // A request with an empty body goes first because leftovers would show in it: the four bytes 2
    // 2 1 2 of the dropped request would make it 10 bytes long instead of the bare 6-byte header.
    EXPECT_TRUE(m_Client.DoRequest(c2s_get_prize_info_request, {}, true));
    NetTransferMsg::DoRequestLastRankTop3(m_Client);
    const auto& sent = m_Client.Conn().m_Sent;
    // Fatal on purpose, as the next checks index both messages.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].size(), 6u) << "the list request carries nothing of the relayed one";
    EXPECT_EQ(Bytes(sent[1].begin() + 6, sent[1].end()), (Bytes{1, 1}));
}

class RelayAnswerTest : public StoreMsgTest {
protected:
    // Message 78 of the type and sub-id with the body.
    static Bytes Relayed(uint8_t type, uint8_t subID, const Bytes& body = {}) {
        // The length field is filled in by VarMsg and counts the whole message, id and length
        // included.
        return VarMsg(s2c_transfer_message, Cat({{type, subID}, body}));
    }
};

TEST_F(RelayAnswerTest, NewMailSetsTheFlagAndAnErrorShowsItsNotice) {
    // Written out by hand: id 78, total length 7, type 1, sub-id 3 and result 1. Comparing it with
    // the helper's output first lets the later cases build their messages with the helper.
    const Bytes newMail{0x4E, 0x00, 0x07, 0x00, 0x01, 0x03, 0x01};
    ASSERT_EQ(newMail, Relayed(1, 3, {1}));
    m_Client->Receive(newMail);
    EXPECT_TRUE(m_Data->m_Prize.m_HaveNewMsg);
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnNewMessageResponse), 1);
    EXPECT_EQ(EventManager::Inst().m_Arg1, 1);
    EXPECT_TRUE(Notices().empty());

    // Cleared by hand so that the second answer would be caught if it set the flag again.
    m_Data->m_Prize.m_HaveNewMsg = false;
    m_Client->Receive(Relayed(1, 3, {2}));
    EXPECT_FALSE(m_Data->m_Prize.m_HaveNewMsg);
    EXPECT_EQ(Notices(), std::vector<std::string>{"mailbox error"});
    // The count runs on from the first answer, so 2 means the error fired the event as well, with
    // its result code as the argument.
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnNewMessageResponse), 2);
    EXPECT_EQ(EventManager::Inst().m_Arg1, 2);
}

TEST_F(RelayAnswerTest, UnregisteredSubIdsLogTheirLineAndOtherTypesAreSilent) {
    platform::engine::EngineLog::Instance().ClearRecent();
    // All five arrive in one read. Sub-ids 0 and 10 lie just outside the center's 1 to 9, and 3
    // lies just past the zone scene's two. The type 3 message repeats the sub-id and body of a
    // successful new-mail notice, so a relay that ignored the type would set the mail flag.
    m_Client->Receive(Cat({Relayed(1, 0), Relayed(1, 10), Relayed(2, 3, U32(1)), Relayed(3, 3, {1}),
                           Relayed(2, 1, U32(7))}));
    EXPECT_EQ(CountLines("UnRegister Center Transfer Protocol: 0"), 1);
    EXPECT_EQ(CountLines("UnRegister Center Transfer Protocol: 10"), 1);
    EXPECT_EQ(CountLines("UnRegister ZoneScene Transfer Protocol: 3"), 1);
    // The text shared by both wordings, so the total is the two center lines plus the one zone
    // line.
    EXPECT_EQ(CountLines("Transfer Protocol: "), 3) << "type 3 and the zone test log nothing";
    EXPECT_EQ(m_Recorder->Count(EVENT_TYPE_N_OnNewMessageResponse), 0);
    EXPECT_FALSE(m_Data->m_Prize.m_HaveNewMsg);
}

TEST_F(RelayAnswerTest, EveryCenterAndZoneSubIdIsRegistered) {
    const NetTransferMsg* relay = NetTransferMsg::Inst();
    ASSERT_NE(relay, nullptr);
    // Nine distinct whole-number keys that start at 1 and end at 9 leave no room for a gap, so
    // these three checks cover every sub-id in between.
    EXPECT_EQ(relay->m_CenterProtol.size(), 9u);
    EXPECT_EQ(relay->m_CenterProtol.begin()->first, 1);
    EXPECT_EQ(relay->m_CenterProtol.rbegin()->first, 9);
    EXPECT_EQ(relay->m_ZonesceneProtol.size(), 2u);
}

}  // namespace

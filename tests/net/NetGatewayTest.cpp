// The gateway client's messages: the bytes of every request, nothing sent before the key frame,
// the ping period, and each answer's length gate and event, fed to the dispatcher directly.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "net/GatewayResultCode.h"
#include "net/NetUpdate.h"
#include "platform/sdk/PublisherBridge.h"
#include "testpeer/FramePeer.h"
#include "testpeer/GatewayPeer.h"
#include "tests/support/FakeConnection.h"
#include "tests/support/GatewayTestSupport.h"

using namespace game;
using namespace zvtest;
using testpeer::GatewayPeer;

namespace {

// The eight bytes of the two values all differ, so swapping the values or reversing the bytes of
// either one gives different numbers. Both the wire fixture and the late-key-frame test pass them
// in this order, receive value first.
constexpr uint32_t kRecvValue = 0x01020304u;
constexpr uint32_t kSendValue = 0xA0B0C0D0u;

// Adds no terminating 0. Where a request carries one, the expected bytes append it themselves, or
// Resized fills the rest of a fixed field with zeros.
Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}
// The first part is taken by value and grown, so a named buffer passed in stays as it was. Nested
// calls join three parts, as in Cat(Cat({0x05}, Text(name31)), {0x00}).
Bytes Cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// Lowest byte first, whatever the byte order of the machine: 513 is 0x00000201 and gives 01 02 00
// 00.
Bytes LE32(uint32_t v) {
    return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
            static_cast<uint8_t>(v >> 24)};
}
// Pads with zeros up to the size, and would cut a longer buffer. For the default role name, the id
// byte and the 5 letters of "dgame" make 6 bytes, and 27 zeros bring them to 33.
Bytes Resized(Bytes bytes, std::size_t size) {
    bytes.resize(size, 0);
    return bytes;
}

// Only the id and the name vary; the other fields are fixed, and later checks rely on them, such
// as server "s1" with number 7. A test that needs other values changes the returned copy before
// building a message from it.
GatewayPeer::Role MakeRole(uint32_t id, const std::string& name) {
    GatewayPeer::Role role;
    role.m_RoleID = id;
    role.m_Account = "acc";
    role.m_RoleName = name;
    role.m_CanRename = true;
    role.m_ServerName = "s1";
    role.m_ServerID = 7;
    return role;
}

// A gateway connected to a frame peer that sends the key frame and answers nothing, so every
// request can be read back as bytes.
class GatewayWireTest : public GatewayTest {
protected:
    // Leaves a session with two payloads already received, the handshake at index 0 and the first
    // ping at index 1, so the first request of a test lands at index 2. The tests take the current
    // count as their starting point instead of writing 2.
    void SetUp() override {
        GatewayTest::SetUp();
        // Set before the peer starts, so that the first accepted connection already gets the key
        // frame. Without it the gateway sends nothing and the wait for two payloads at the end
        // fails.
        m_Peer.SetKeyFrameOnAccept(kRecvValue, kSendValue);
        ASSERT_TRUE(m_Peer.Start());
        m_Gateway->m_Account = "ab";
        m_Gateway->m_ServerName = "s1";
        // 65537 is 0x00010001, one more than 16 bits can hold. The verify requests below carry 01
        // 00 after the id byte, which is its low 16 bits.
        m_Gateway->m_ServerID = 65537;
        // The port is known once the peer has started, so this has to follow Start. Account and
        // server are filled in first because Login reads them from the gateway.
        m_Gateway->StartConnect("127.0.0.1", m_Peer.Port());
        m_Link = m_Peer.WaitLink(0, kWait);
        ASSERT_NE(m_Link, nullptr);
        // The handshake, then the first ping in the same pump.
        ASSERT_TRUE(PumpUntil([&] { return m_Link->Payloads().size() >= 2; }));
    }
    // gtest runs this even when an ASSERT in SetUp has failed, so it must not count on a link:
    // m_Link can still be null here. The gateway is shut down first, while its peer is still
    // running.
    void TearDown() override {
        m_Gateway->UnInit();
        m_Peer.Stop();
        GatewayTest::TearDown();
    }
    // The payloads received after the first n.
    Bytes NextPayload(std::size_t n) {
        // Despite the plural above, this returns a single payload, the one at zero-based index n:
        // for n = 2 it waits until three have arrived. A timeout gives an empty buffer, so the
        // caller's comparison fails instead of reading past the end. Nothing here pumps the
        // gateway.
        if (!m_Link->WaitPayloads(n + 1, kWait)) {
            return {};
        }
        return m_Link->Payloads()[n];
    }

    testpeer::FramePeer m_Peer;
    // Null until SetUp has seen the first connection arrive. The tests read what the gateway sent,
    // and send frames back to it, through this link.
    std::shared_ptr<testpeer::PeerLink> m_Link;
};

TEST_F(GatewayWireTest, HandshakeGoesFirstThenThePing) {
    auto payloads = m_Link->Payloads();
    EXPECT_EQ(payloads[0], Bytes{0x02});
    // The ping is the id byte followed by the Unix time cut to 32 bits. The time is read again
    // here, so the clock must give the same number as when the ping was built.
    EXPECT_EQ(payloads[1], Cat({0x01}, LE32(static_cast<uint32_t>(ZvTime::GetNowUnixTime()))));
}

// Sends the requests one after another over a single session and compares each with the next
// payload. The cases share the gateway, so a field set by one, such as the token, stays set for
// those after it.
TEST_F(GatewayWireTest, RequestBytes) {
    struct Case {
        const char* name;
        std::function<bool(NetGateway&)> send;
        Bytes bytes;
    };
    // The longest name accepted: 31 letters and a 0 fill 32 bytes, which makes 33 with the id. One
    // case captures this string by reference, so it has to outlive the loop.
    const std::string name31(31, 'n');
    // In the verify requests, three length bytes follow the server number, and each counts the
    // terminating 0: "ab" gives 3, an empty token 1, "s1" 3. Login's arguments do not show up in
    // the bytes; the account comes from m_Account. Rename likewise sends 4 for "neo". The second
    // argument of the create request, 1, does not appear either.
    const Case cases[] = {
        {"AccountVerify",
         [](NetGateway& g) { return g.Login("unused", "unused"); },
         {0x04, 0x01, 0x00, 0x03, 0x01, 0x03, 0x61, 0x62, 0x00, 0x00, 0x73, 0x31, 0x00}},
        {"AccountVerifyWithToken",
         [](NetGateway& g) {
             // m_Password travels as the token, between account and server name. Two letters and
             // the 0 raise its length byte from 1 to 3 compared with the case before.
             g.m_Password = "tk";
             return g.DoAccountVerifyRequest();
         },
         {0x04, 0x01, 0x00, 0x03, 0x03, 0x03, 'a', 'b', 0, 't', 'k', 0, 's', '1', 0}},
        {"CreateRoleDefaultName", [](NetGateway& g) { return g.DoCreateRoleRequest("dgame", 1); },
         Resized(Cat({0x05}, Text("dgame")), 33)},
        {"CreateRoleLongestName", [&](NetGateway& g) { return g.DoCreateRoleRequest(name31, 1); },
         Cat(Cat({0x05}, Text(name31)), {0x00})},
        {"Rename",
         [](NetGateway& g) { return g.DoRenameRequest(0x01020304u, "neo"); },
         {0x09, 0x04, 0x03, 0x02, 0x01, 0x04, 'n', 'e', 'o', 0x00}},
        {"DeleteRole",
         [](NetGateway& g) { return g.DoDeleteRoleRequest(513); },
         {0x06, 0x01, 0x02, 0x00, 0x00}},
        {"LoginGame",
         [](NetGateway& g) { return g.DoLoginGameRequest(0xAABBCCDDu); },
         {0x07, 0xDD, 0xCC, 0xBB, 0xAA}},
        {"GiveupQueue", [](NetGateway& g) { return g.DoGiveupQueueRequest(); }, {0x08}},
        {"Handshake", [](NetGateway& g) { return g.DoHandshakeRequest(); }, {0x02}},
    };
    std::size_t received = m_Link->Payloads().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fatal check, because a request that was not sent would shift the index of the payloads
        // after it, and each later case would be compared with the wrong one.
        ASSERT_TRUE(c.send(*m_Gateway));
        EXPECT_EQ(NextPayload(received), c.bytes);
        ++received;
    }
}

// A refusal has to show in four ways: the call returns false, the log holds exactly the expected
// error, the login-error event fires just for the login cases, and no bytes reach the peer. The
// last is checked once, after the loop.
TEST_F(GatewayWireTest, RefusedRequestsSendNothing) {
    struct Case {
        const char* name;
        std::function<bool(NetGateway&)> send;
        std::string error;  // "" when none is logged
        bool loginError;
    };
    // The lengths sit at or past the limit once the terminating 0 is counted: a 32-byte role name
    // needs 33 bytes, while the 31-byte one in RequestBytes goes through. An empty role name is
    // refused without a log line or an event; an empty account or server name fires the event but
    // logs nothing.
    const Case cases[] = {
        {"RoleNameOf32Bytes",
         [](NetGateway& g) { return g.DoCreateRoleRequest(std::string(32, 'x'), 1); },
         "create role name length error : .32", false},
        {"EmptyRoleName", [](NetGateway& g) { return g.DoCreateRoleRequest("", 1); }, "", false},
        {"RenameOf40Bytes",
         [](NetGateway& g) { return g.DoRenameRequest(1, std::string(40, 'x')); },
         "rename role length error : .40", false},
        {"EmptyAccount",
         [](NetGateway& g) {
             g.m_Account.clear();
             return g.Login("", "");
         },
         "", true},
        {"EmptyServerName",
         [](NetGateway& g) {
             g.m_ServerName.clear();
             return g.Login("", "");
         },
         "", true},
        {"TokenOf64Bytes",
         [](NetGateway& g) {
             g.m_Password = std::string(64, 't');
             return g.Login("", "");
         },
         "account verify length error.", true},
        {"ServerNameOf32Bytes",
         [](NetGateway& g) {
             g.m_ServerName = std::string(32, 's');
             return g.Login("", "");
         },
         "account verify length error.", true},
    };
    const std::size_t received = m_Link->Payloads().size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases clear or overfill these fields, so they are put back to valid values each
        // time. Otherwise a later case could be refused for the fault left by an earlier one.
        m_Gateway->m_Account = "ab";
        m_Gateway->m_Password.clear();
        m_Gateway->m_ServerName = "s1";
        // Events and log lines pile up across cases, so both are emptied before the call; the
        // comparisons below then see this case alone.
        m_Listener->seen.clear();
        platform::engine::EngineLog::Instance().ClearRecent();
        EXPECT_FALSE(c.send(*m_Gateway));
        EXPECT_EQ(NonEmptyErrorLines(),
                  c.error.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.error});
        EXPECT_EQ(m_Listener->Events(), c.loginError ? std::vector<int32_t>{EVENT_TYPE_G_LoginError}
                                                     : std::vector<int32_t>{});
    }
    // A handshake marks the point after which nothing more was sent.
    ASSERT_TRUE(m_Gateway->DoHandshakeRequest());
    // Payloads arrive in the order they were sent. Had a refused request slipped out, it would sit
    // at this index with its own id, 0x04, 0x05 or 0x09, in place of the handshake's 0x02.
    EXPECT_EQ(NextPayload(received), Bytes{0x02});
}

// The period runs from the first ping, sent during SetUp, and follows the advanced clock. Pumping
// for 30 real milliseconds after 14999 would pass 15000 if real time counted, yet no ping is
// expected until the clock moves by 1 more.
TEST_F(GatewayWireTest, PingsEvery15000MsOfTick) {
    auto& clock = platform::engine::Clock::Instance();
    const std::size_t afterFirst = m_Link->Payloads().size();
    clock.AdvanceMs(14999);
    PumpFor(30ms);
    EXPECT_EQ(m_Link->Payloads().size(), afterFirst);
    clock.AdvanceMs(1);
    ASSERT_TRUE(PumpUntil([&] { return m_Link->Payloads().size() == afterFirst + 1; }));
    EXPECT_EQ(m_Link->Payloads().back()[0], 0x01);
}

TEST_F(GatewayWireTest, PingAnswerGivesTheRoundTrip) {
    // The echoed time is subtracted from the present one, so now - 3 gives 3. For now + 10 an
    // unsigned difference would wrap to 4294967286; the expected result is 0. Waiting for the 3
    // first makes the later 0 a real change and not the starting value.
    const uint32_t now = static_cast<uint32_t>(ZvTime::GetNowUnixTime());
    ASSERT_TRUE(m_Link->SendFrame(Cat({0x01}, LE32(now - 3))));
    ASSERT_TRUE(PumpUntil([&] { return m_Gateway->m_PingTime == 3; }));
    // An echo from the future gives no round trip.
    ASSERT_TRUE(m_Link->SendFrame(Cat({0x01}, LE32(now + 10))));
    EXPECT_TRUE(PumpUntil([&] { return m_Gateway->m_PingTime == 0; }));
}

// The key frame is late: neither ping nor any request goes out before it.
TEST_F(GatewayTest, NothingIsSentBeforeTheKeyFrame) {
    testpeer::FramePeer peer;
    ASSERT_TRUE(peer.Start());
    m_Gateway->m_Account = "ab";
    m_Gateway->m_ServerName = "s1";
    m_Gateway->StartConnect("127.0.0.1", peer.Port());
    auto link = peer.WaitLink(0, kWait);
    ASSERT_NE(link, nullptr);
    PumpFor(50ms);
    EXPECT_FALSE(m_Gateway->DoLoginGameRequest(1));
    EXPECT_FALSE(m_Gateway->Login("", ""));
    PumpFor(20ms);
    // Looks at the raw bytes, not at decoded payloads, so that even a partial or undecodable frame
    // would be noticed.
    EXPECT_TRUE(link->RawReceived().empty());

    ASSERT_TRUE(link->SendKeyFrame(kRecvValue, kSendValue));
    ASSERT_TRUE(PumpUntil([&] { return link->Payloads().size() >= 2; }));
    // The session opens with handshake and ping just as it does with a prompt key frame. The two
    // refused requests were therefore not held back and sent ahead of them.
    EXPECT_EQ(link->Payloads()[0], Bytes{0x02});
    EXPECT_EQ(link->Payloads()[1][0], 0x01);
    m_Gateway->UnInit();
    peer.Stop();
}

// Each refused call must log exactly one error and store no address, even when the address was
// good and just the port was bad. The last case depends on this: ReConnect has nothing to use
// because the calls before it left nothing behind.
TEST_F(GatewayTest, ConnectRefusals) {
    struct Case {
        const char* name;
        std::function<void(NetGateway&)> call;
        const char* error;
    } cases[] = {
        {"StartConnectNoAddress", [](NetGateway& g) { g.StartConnect("", 4000); },
         "gateway start connect error"},
        {"StartConnectNoPort", [](NetGateway& g) { g.StartConnect("127.0.0.1", 0); },
         "gateway start connect error"},
        {"ConnectNoAddress", [](NetGateway& g) { g.Connect("", 4000); }, "gateway connect error"},
        {"ConnectNegativePort", [](NetGateway& g) { g.Connect("127.0.0.1", -1); },
         "gateway connect error"},
        {"ReConnectNothingStored", [](NetGateway& g) { g.ReConnect(); }, "gateway reconnect error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::engine::EngineLog::Instance().ClearRecent();
        c.call(*m_Gateway);
        EXPECT_EQ(ErrorLines(), std::vector<std::string>{c.error});
        EXPECT_TRUE(m_Gateway->m_ConnectAddress.empty());
    }
}

TEST_F(GatewayTest, StartConnectTakesTheGatewayTheVersionServerNamed) {
    // A gateway that listens: the start connects at once, and a refused connect would log its
    // error on the connection's thread whenever that thread got to run.
    testpeer::FramePeer listening;
    ASSERT_TRUE(listening.Start());
    // The object is not handed to the gateway, yet its address and port are what StartConnect
    // picks up, so it has to be alive when that call is made.
    NetUpdate update;
    update.m_GetURLSuccess = true;
    update.m_GatewayAddress = "127.0.0.1";
    update.m_GatewayPort = listening.Port();
    // The same empty address and zero port are what makes StartConnect give up in the refusal
    // test; here they make it fall back on the version server's answer.
    m_Gateway->StartConnect("", 0);
    EXPECT_EQ(m_Gateway->m_ConnectAddress, "127.0.0.1");
    EXPECT_EQ(m_Gateway->m_ConnectPort, listening.Port());
    // Once the connect is in, whatever it logs has been logged.
    ASSERT_NE(listening.WaitLink(0, std::chrono::seconds(30)), nullptr);
    EXPECT_TRUE(ErrorLines().empty());
}

// Each answer against its layout: what it fires, what it logs, and what it leaves in the list.
// Where the login step logs the failure it shows, the nested log event has replaced the
// arguments before the windows read them, so they read 0.
struct AnswerCase {
    // Also becomes the name of the generated test, so it must be unique within the suite and hold
    // just letters, digits and underscores, as gtest requires.
    const char* name;
    Bytes payload;
    std::vector<Seen> events;  // roles: the count when the event arrived
    std::vector<std::string> errors;
    // Counted with the one role listed beforehand: 1 means the answer left the list's size alone,
    // 2 that a role was added, 0 that the list was reset.
    int32_t rolesAfter;
};

class GatewayAnswerTest : public GatewayTest, public ::testing::WithParamInterface<AnswerCase> {};

const GatewayPeer::Role kListed = MakeRole(77, "listed");

TEST_P(GatewayAnswerTest, GatesAndFires) {
    const AnswerCase& c = GetParam();
    // One role listed beforehand, so that resets and updates show.
    Deliver(GatewayPeer::RoleListMessage(2, 1, &kListed));
    // Listing the first role fires events of its own, so they are dropped here, and the log with
    // them, before the answer under test is delivered.
    m_Listener->seen.clear();
    platform::engine::EngineLog::Instance().ClearRecent();
    Deliver(c.payload);
    // Compares order, arguments and the role count at the moment of each event. That count shows
    // whether the list changed before or after the event: for the error code it is already 0 when
    // the event arrives.
    EXPECT_EQ(m_Listener->seen, c.events);
    EXPECT_EQ(NonEmptyErrorLines(), c.errors);
    EXPECT_EQ(m_Gateway->GetRoleCount(), c.rolesAfter);
}

// These constants are built in the order they are written, and the messages below copy from the
// roles by address, so the roles have to stay above them.
const GatewayPeer::Role kNew = MakeRole(88, "fresh");
const GatewayPeer::Role kRenamed = MakeRole(77, "renamed");
const Bytes kRoleList236 = GatewayPeer::RoleListMessage(1, 1, &kNew);
const Bytes kCreated =
    GatewayPeer::CreateRoleAnswer(GATEWAY_CREATE_ROLE_RESULT_CODE_SUCCESS, &kNew);
const Bytes kRenameFull = GatewayPeer::RenameAnswer(4, 77, &kRenamed);

// An answer of the wrong length is dropped without event, log or change: a delete answer of 9
// bytes is ignored, one of 10 is read. A damaged role record is reported instead: 235 bytes of
// role list fire the role-data error, 236 list the role. Account verify looks at the first of its
// four result bytes, so 3 followed by FF FF FF is still success. A successful rename needs its
// record when the role is listed, as 77 is, but not for the unlisted 99.
INSTANTIATE_TEST_SUITE_P(
    Answers, GatewayAnswerTest,
    ::testing::Values(
        AnswerCase{"Empty", {}, {}, {}, 1}, AnswerCase{"PingTooShort", {0x01, 0, 0, 0}, {}, {}, 1},
        AnswerCase{"HandshakeTooLong", {0x02, 1, 0}, {}, {}, 1},
        AnswerCase{"HandshakeRefused", {0x02, 1}, {{EVENT_TYPE_G_HandshakeResult, 0, 0, 1}}, {}, 1},
        AnswerCase{"VerifyTooShort", {0x04, 3, 0, 0}, {}, {}, 1},
        AnswerCase{"VerifySuccessHighBytesSet",
                   {0x04, 3, 0xFF, 0xFF, 0xFF},
                   {{EVENT_TYPE_G_LoginSuccess, 0, 0, 0}},
                   {},
                   0},
        AnswerCase{"VerifyPasswordError",
                   {0x04, 1, 0, 0, 0},
                   {{EVENT_TYPE_G_AccountVerifyResult, 1, 0, 1}},
                   {},
                   1},
        AnswerCase{"VerifyUnknownCode",
                   {0x04, 7, 0, 0, 0},
                   {{EVENT_TYPE_G_AccountVerifyResult, 7, 0, 1}},
                   {"Invalid Account Verify Respond Code : 7."},
                   1},
        AnswerCase{"AccountLocked", {0x05}, {{EVENT_TYPE_G_AccountAlready, 0, 0, 1}}, {}, 1},
        AnswerCase{"CreateTooShort", {0x06}, {}, {}, 1},
        AnswerCase{"CreateNameTaken",
                   {0x06, 3},
                   {{EVENT_TYPE_G_CreateRoleNameAlreadyExist, 0, 0, 1}},
                   {},
                   1},
        AnswerCase{
            "CreateNameTooLong", {0x06, 1}, {{EVENT_TYPE_G_CreateRoleNameTooLong, 0, 0, 1}}, {}, 1},
        AnswerCase{"CreateUnknownCode",
                   {0x06, 9},
                   {{EVENT_TYPE_G_CreateRoleResult, 9, 0, 1}},
                   {"Invalid Create Role Respond Code : 9 ."},
                   1},
        AnswerCase{"CreateSuccessRecordCut",
                   Bytes(kCreated.begin(), kCreated.end() - 1),
                   {{EVENT_TYPE_G_RoleDataError, 0, 0, 1}},
                   {"Invalid Role Data Created."},
                   1},
        AnswerCase{"CreateSuccess", kCreated, {{EVENT_TYPE_G_CreateRoleSuccess, 88, 0, 2}}, {}, 2},
        AnswerCase{"DeleteTooShort", {0x07, 1, 77, 0, 0, 0, 0, 0, 0}, {}, {}, 1},
        AnswerCase{"DeleteSuccess",
                   {0x07, 1, 77, 0, 0, 0, 0, 0, 0, 0},
                   {{EVENT_TYPE_G_SuccessDeleteRole, 77, 0, 1}},
                   {},
                   1},
        AnswerCase{"DeleteDelayed",
                   {0x07, 0, 77, 0, 0, 0, 9, 0, 0, 0},
                   {{EVENT_TYPE_G_DelayDeleteRole, 77, 9, 1}},
                   {},
                   1},
        AnswerCase{"DeleteRefused",
                   {0x07, 3, 77, 0, 0, 0, 0, 0, 0, 0},
                   {{EVENT_TYPE_G_DeleteRoleFailed, 0, 0, 1}},
                   {"Invalid Delete Role Respond Code : 3 ."},
                   1},
        AnswerCase{"GiveupTooLong", {0x08, 0}, {}, {}, 1},
        AnswerCase{"Giveup", {0x08}, {{EVENT_TYPE_G_GiveupQueueSuccess, 0, 0, 1}}, {}, 1},
        AnswerCase{"KickTooLong", {0x0A, 0}, {}, {}, 1},
        AnswerCase{"Kick", {0x0A}, {{EVENT_TYPE_G_KickAccount, 0, 0, 1}}, {}, 1},
        AnswerCase{"RoleListOf8Bytes", {0x0B, 1, 0, 0, 0, 1, 0, 0}, {}, {}, 1},
        AnswerCase{"RoleListOf235Bytes",
                   Bytes(kRoleList236.begin(), kRoleList236.end() - 1),
                   {{EVENT_TYPE_G_RoleDataError, 0, 0, 1}},
                   {"Invalid Role Data Sync."},
                   1},
        AnswerCase{
            "RoleListOf236Bytes",
            kRoleList236,
            {{EVENT_TYPE_G_SyncRoleData, 88, 0, 2}, {EVENT_TYPE_G_SyncRoleDataFinished, 0, 0, 2}},
            {},
            2},
        AnswerCase{
            "RoleListSameIdUpdatedInPlace",
            GatewayPeer::RoleListMessage(2, 2, &kRenamed),
            {{EVENT_TYPE_G_SyncRoleData, 77, 0, 1}, {EVENT_TYPE_G_SyncRoleDataFinished, 0, 0, 1}},
            {},
            1},
        AnswerCase{"QueueTooLong", {0x0C, 5, 0, 0, 0, 0}, {}, {}, 1},
        AnswerCase{"ErrorCodeTooLong", {0x0D, 5, 0}, {}, {}, 1},
        AnswerCase{"ErrorCodeResetsFirst", {0x0D, 5}, {{EVENT_TYPE_G_ErrorCode, 0, 0, 0}}, {}, 0},
        AnswerCase{"RenameTooShort", {0x0E, 4, 77, 0, 0}, {}, {}, 1},
        AnswerCase{"RenameRefused",
                   {0x0E, 1, 77, 0, 0, 0},
                   {{EVENT_TYPE_G_RenameRoleResult, 77, 1, 1}},
                   {},
                   1},
        AnswerCase{"RenameSuccessUnlistedRole",
                   {0x0E, 4, 99, 0, 0, 0},
                   {{EVENT_TYPE_G_RenameRoleResult, 99, 4, 1}},
                   {},
                   1},
        AnswerCase{"RenameSuccessRecordMissing",
                   {0x0E, 4, 77, 0, 0, 0},
                   {{EVENT_TYPE_G_RoleDataError, 0, 0, 1}},
                   {},
                   1},
        AnswerCase{
            "RenameSuccess", kRenameFull, {{EVENT_TYPE_G_RenameRoleResult, 77, 4, 1}}, {}, 1},
        AnswerCase{"GetValidAccountResets", {0x03, 0}, {}, {}, 0},
        AnswerCase{"UnknownIdResets", {0x63}, {}, {}, 0},
        AnswerCase{
            "LoginGame413Ignored", Bytes(gateway::kLoginGameRespondSize - 1, 0x09), {}, {}, 1}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

TEST_F(GatewayTest, RoleRecordFieldsAndUpdateInPlace) {
    GatewayPeer::Role role = MakeRole(0x01020304u, "first");
    role.m_Account = std::string(64, 'a');  // the whole width, no 0 byte
    role.m_CanRename = false;
    Deliver(GatewayPeer::RoleListMessage(1, 1, &role));
    ASSERT_EQ(m_Gateway->GetRoleCount(), 1);
    // Points at the gateway's own entry, so it is not used again after the next delivery; the
    // later checks fetch the role anew.
    const RoleData* read = m_Gateway->GetRoleByID(0x01020304u);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->m_Account, std::string(64, 'a'));
    EXPECT_EQ(read->m_RoleName, "first");
    EXPECT_FALSE(read->m_CanRename);
    EXPECT_EQ(read->m_ServerName, "s1");
    EXPECT_EQ(read->m_ServerID, 7u);
    EXPECT_FALSE(read->m_IsCreate);

    role.m_RoleName = "second";
    role.m_CanRename = true;
    // The rename answer carries a whole record, so more than the name is replaced: m_CanRename
    // goes from false to true as well, while the count stays at 1.
    Deliver(
        GatewayPeer::RenameAnswer(GATEWAY_RENAME_ROLE_RESULT_CODE_SUCCESS, role.m_RoleID, &role));
    ASSERT_EQ(m_Gateway->GetRoleCount(), 1);
    EXPECT_EQ(m_Gateway->GetRoleByIndex(0)->m_RoleName, "second");
    EXPECT_TRUE(m_Gateway->GetRoleByIndex(0)->m_CanRename);
    EXPECT_EQ(m_Gateway->GetRoleByIndex(1), nullptr);
    EXPECT_EQ(m_Gateway->GetRoleByID(0), nullptr);

    GatewayPeer::Role created = MakeRole(9, "made");
    Deliver(GatewayPeer::CreateRoleAnswer(GATEWAY_CREATE_ROLE_RESULT_CODE_SUCCESS, &created));
    ASSERT_NE(m_Gateway->GetRoleByID(9), nullptr);
    // The create answer marks the role as newly made, and the client too. The role that came by
    // list above has this mark off.
    EXPECT_TRUE(m_Gateway->GetRoleByID(9)->m_IsCreate);
    EXPECT_TRUE(m_Client->m_IsCreateRole);
}

TEST_F(GatewayTest, QueuePositionIsKept) {
    // A value above 16 bits: cut to its low half it would read 2.
    Deliver(GatewayPeer::QueueStateMessage(0x00010002u));
    EXPECT_EQ(m_Gateway->m_QueuePosition, 0x00010002u);
    EXPECT_EQ(m_Listener->Events(), std::vector<int32_t>{EVENT_TYPE_G_SyncQueuePos});
}

// The game-login answer, with the game server named by address or by IPv4 number.
struct LoginCase {
    const char* name;
    uint8_t result;
    std::string address;
    uint32_t ip;
    uint32_t port;
    std::vector<int32_t> events;
    std::vector<std::string> errors;
    // Separate from the result, since a grant can still fail to start a session when the address
    // or the port is missing.
    std::string connectedTo;  // "" when no game-server session started
};

class GatewayLoginGameTest : public GatewayTest, public ::testing::WithParamInterface<LoginCase> {
protected:
    void SetUp() override {
        GatewayTest::SetUp();
        // The game-server session that a grant starts runs over a transport that goes nowhere,
        // so that no refused connection writes its error line among the answer's.
        m_Client->m_ConnectionFactory = zvtest::FakeConnectionFactory();
        ASSERT_TRUE(m_Client->Init());
    }
};

// The role is listed first because the answer carries its id but not its server; the 31 and
// "north" expected in the client, the report and the chat login come from that list entry.
TEST_P(GatewayLoginGameTest, Answer) {
    const LoginCase& c = GetParam();
    GatewayPeer::Role role = MakeRole(4242, "hero");
    role.m_ServerID = 31;
    role.m_ServerName = "north";
    Deliver(GatewayPeer::RoleListMessage(1, 1, &role));
    m_Listener->seen.clear();
    platform::engine::EngineLog::Instance().ClearRecent();

    GatewayPeer::GameServer server;
    server.m_Address = c.address;
    server.m_IP = c.ip;
    server.m_Port = c.port;
    server.m_UserSig = "sig-of-the-chat-user";
    platform::sdk::PublisherBridge::Instance().Reset();
    Bytes answer = GatewayPeer::LoginGameAnswer(c.result, 4242, server);
    // One byte less, 413, is ignored by the dispatcher, as the answer suite shows, so the size is
    // checked before anything is read into the result.
    ASSERT_EQ(answer.size(), 414u);
    Deliver(answer);

    EXPECT_EQ(m_Listener->Events(), c.events);
    EXPECT_EQ(NonEmptyErrorLines(), c.errors);
    EXPECT_EQ(m_Client->m_StartConn, !c.connectedTo.empty());
    const bool granted = c.result == GATEWAY_LOGIN_GAME_RESULT_CODE_SUCCESS;
    if (!c.connectedTo.empty()) {
        EXPECT_EQ(m_Client->m_ConnectAddress, c.connectedTo);
        EXPECT_EQ(m_Client->m_ConnectPort, static_cast<int32_t>(c.port));
        EXPECT_EQ(m_Client->m_RoleID, 4242u);
    }
    // Applies to each success code, including the two cases where no game-server session starts:
    // key, server, service report and chat login are all in place even then.
    if (granted) {
        EXPECT_EQ(KeyBytes(), Bytes(server.m_Key.begin(), server.m_Key.end()));
        EXPECT_EQ(m_Client->m_ServerID, 31u);
        EXPECT_EQ(m_Client->m_ServerName, "north");
        using platform::sdk::BridgeValue;
        auto reports = platform::sdk::PublisherBridge::Instance().Calls("initServiceLog");
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].m_Args,
                  (std::vector<BridgeValue>{std::string("4242"), std::string("4242"), int32_t{1},
                                            std::string("31"), std::string("north")}));
        EXPECT_EQ(platform::sdk::CrashReporter::Instance().GetUserId(), "4242_31");
        EXPECT_TRUE(SDK::Ins().m_ChatWrapper.m_IsIMSDKLogin);
        EXPECT_EQ(SDK::Ins().m_ChatWrapper.m_LoginUserRoleID, 4242u);
        EXPECT_EQ(SDK::Ins().m_ChatWrapper.m_LoginUserServerID, 31u);
        // The session ended: the listed roles went with it.
        EXPECT_EQ(m_Gateway->GetRoleCount(), 0);
    } else {
        EXPECT_EQ(KeyBytes(), Bytes(16, 0));
        EXPECT_FALSE(SDK::Ins().m_ChatWrapper.m_IsIMSDKLogin);
        EXPECT_EQ(platform::sdk::PublisherBridge::Instance().CallCount("initServiceLog"), 0u);
        // Result 4, queued, keeps the role list, since the player is still waiting to enter. The
        // other refusals here, 2 and 8, empty it.
        EXPECT_EQ(m_Gateway->GetRoleCount(), c.result == 4 ? 1 : 0);
    }
    // Checked for each result, granted or refused, because the signature is in the answer either
    // way.
    EXPECT_FALSE(LogMentions("sig-of-the-chat-user"));
}

constexpr uint32_t kLoopbackIP = 0x0100007Fu;  // bytes 7F 00 00 01

// A textual address wins over the number: with both given, the client connects to "localhost".
// With neither, the gateway logs the error and does not start the client. With an address but port
// 0, the client is asked to start and refuses, which adds its own log line and a second event.
INSTANTIATE_TEST_SUITE_P(
    LoginGame, GatewayLoginGameTest,
    ::testing::Values(LoginCase{"SuccessByIPv4Number",
                                6,
                                "",
                                kLoopbackIP,
                                7001,
                                {EVENT_TYPE_G_LoginGameSuccess},
                                {},
                                "127.0.0.1"},
                      LoginCase{"SuccessByAddress",
                                6,
                                "localhost",
                                kLoopbackIP,
                                7001,
                                {EVENT_TYPE_G_LoginGameSuccess},
                                {},
                                "localhost"},
                      LoginCase{"SuccessWithoutAnyAddress",
                                6,
                                "",
                                0,
                                7001,
                                {EVENT_TYPE_G_LoginGameSuccess},
                                {"Invalid Login Game ip error."},
                                ""},
                      LoginCase{"SuccessWithoutPort",
                                6,
                                "",
                                kLoopbackIP,
                                0,
                                {EVENT_TYPE_G_LoginGameSuccess, EVENT_TYPE_G_ConnectServerError},
                                {"client start connect error"},
                                ""},
                      LoginCase{"Queued", 4, "", 0, 0, {EVENT_TYPE_G_LoginGameResult}, {}, ""},
                      LoginCase{"RoleFrozen", 2, "", 0, 0, {EVENT_TYPE_G_LoginGameResult}, {}, ""},
                      LoginCase{"UnknownCode",
                                8,
                                "",
                                0,
                                0,
                                {EVENT_TYPE_G_LoginGameResult},
                                {"Invalid Login Game Respond Code : 8 ."},
                                ""}),
    [](const ::testing::TestParamInfo<LoginCase>& info) { return info.param.name; });

TEST_F(GatewayTest, GrantedLoginLeavesNoSecretBehind) {
    GatewayPeer::GameServer server;
    server.m_Port = 7001;
    server.m_UserSig = "chat-signature-0123";
    Deliver(GatewayPeer::LoginGameAnswer(GATEWAY_LOGIN_GAME_RESULT_CODE_SUCCESS, 5, server));
    // Makes sure the grant was carried through to a session; otherwise the checks on the buffers
    // below could pass without the answer having been used.
    ASSERT_TRUE(m_Client->m_StartConn);
    NetUtil* util = NetUtil::GetInstance();
    EXPECT_EQ(util->m_ReadMs.Length(), 0);
    // The search is for the start of the signature, not the whole of it, so a remainder that lost
    // its tail would still be found.
    const std::string leftover(util->m_ReadBytesTrimList.begin(), util->m_ReadBytesTrimList.end());
    EXPECT_EQ(leftover.find("chat-signature"), std::string::npos);

    // The token is a second secret with a longer life: it stays on the gateway until UnInit, which
    // must empty it.
    m_Gateway->m_Password = "publisher-token";
    m_Gateway->UnInit();
    EXPECT_TRUE(m_Gateway->m_Password.empty());
}

}  // namespace

// The login through the loopback gateway, driven by the event bus's login steps: accounts with
// no, one and three roles, the queue, refusals, error codes, kicks, malformed answers and the
// reconnection.
#include <gtest/gtest.h>

#include <algorithm>

#include <functional>
#include <string>
#include <vector>

#include "net/GatewayResultCode.h"
#include "testpeer/FramePeer.h"
#include "testpeer/GatewayPeer.h"
#include "tests/support/GatewayTestSupport.h"
#include "ui/core/UIMessageBox.h"

using namespace game;
using namespace zvtest;
using testpeer::GatewayPeer;

namespace {

// Stands in for the account's password during the login, and the new-account test afterwards
// searches the log for this exact text. Keep it distinctive enough that no ordinary log line could
// contain it by chance.
constexpr char kToken[] = "publisher-token-5f2a";
constexpr char kUserSig[] = "chat-user-signature-91c3";
constexpr uint32_t kGamePort = 7777;

GatewayPeer::Role MakeRole(uint32_t id, const std::string& name) {
    GatewayPeer::Role role;
    role.m_RoleID = id;
    role.m_Account = "acc-1";
    role.m_RoleName = name;
    role.m_ServerName = "s1";
    role.m_ServerID = 7;
    return role;
}

// Reduces the requests to their id bytes in arrival order, so a whole chain can be compared in one
// assertion. In these tests 2 is the handshake, 4 the account verification, 5 the role creation
// and 7 the game login.
std::vector<uint8_t> Ids(const std::vector<GatewayPeer::Request>& requests) {
    std::vector<uint8_t> ids;
    for (const auto& request : requests) {
        ids.push_back(request.m_Id);
    }
    return ids;
}

// The requests apart from the pings, which must be exactly one: it goes out in the first pump
// after the key frame, before or after the verification as the handshake answer happens to arrive.
std::vector<GatewayPeer::Request> WithoutThePing(std::vector<GatewayPeer::Request> requests) {
    // Counted before the erase, since afterwards there would be nothing left to count. It has to
    // be EXPECT: the ASSERT macros return without a value, which does not compile in a function
    // that returns a vector.
    EXPECT_EQ(std::count_if(
                  requests.begin(), requests.end(),
                  [](const auto& r) { return r.m_Id == CLIENT_TO_GATEWAY_PROTOCOL_PING_REQUEST; }),
              1);
    std::erase_if(requests,
                  [](const auto& r) { return r.m_Id == CLIENT_TO_GATEWAY_PROTOCOL_PING_REQUEST; });
    return requests;
}

// Runs a peer that plays the gateway and a client whose account fields are filled in but which has
// not connected yet. A test first scripts m_Peer, then calls StartLogin, then pumps until the
// event or state it waits for appears.
class GatewayChainTest : public GatewayTest {
protected:
    void SetUp() override {
        GatewayTest::SetUp();
        // ErrorCodeResetsTheSessionThenFires expects this text in the message box, so the two
        // literals must stay equal.
        m_Config->m_Languages[LAN_TYPE::Login]["Error_Gateway5"] = "account state unknown";
        GatewayPeer::GameServer server;
        server.m_Port = kGamePort;
        server.m_UserSig = kUserSig;
        m_Peer.SetGameServer(server);
        // The peer listens from here on, yet the tests go on setting roles, queue and game server.
        // That works because nothing connects before StartLogin.
        ASSERT_TRUE(m_Peer.Start());
        m_Gateway->m_Account = "acc-1";
        m_Gateway->m_Password = kToken;
        m_Gateway->m_ServerID = 7;
        m_Gateway->m_ServerName = "s1";
    }
    void TearDown() override {
        // The client lets go of its session before the peer it talks to stops, and the base
        // fixture is torn down last, in the reverse order of SetUp.
        m_Gateway->UnInit();
        m_Peer.Stop();
        GatewayTest::TearDown();
    }

    // Keeps link 0, the first connection the peer accepted; a reconnection shows up as link 1. A
    // failed ASSERT in here leaves only this helper, so the calling test still runs on to its next
    // statement.
    void StartLogin() {
        m_Gateway->StartConnect("127.0.0.1", m_Peer.Port());
        m_Link = m_Peer.Peer().WaitLink(0, kWait);
        ASSERT_NE(m_Link, nullptr);
    }
    // Looks at what the listener has recorded since its list was last cleared and asks for at
    // least the given number, not exactly that number. Each comparison adds 0 or 1: with two queue
    // events recorded, times 2 holds and times 3 does not.
    bool Saw(int32_t evt, std::size_t times = 1) const {
        std::size_t n = 0;
        for (int32_t e : m_Listener->Events()) {
            n += e == evt;
        }
        return n >= times;
    }
    // The cast is unchecked and the result is dereferenced, so the panel has to exist and be a
    // UIMessageBox when this is called.
    UIMessageBox& Box() {
        return *static_cast<UIMessageBox*>(m_UI->m_WndMgr->GetPanel(UI_WND::WT_MessageBox));
    }
    // The game-server session was started (the gateway session is over by then).
    bool GameStarted() const { return m_Client->m_StartConn; }

    GatewayPeer m_Peer;
    std::shared_ptr<testpeer::PeerLink> m_Link;
};

TEST_F(GatewayChainTest, NewAccountCreatesDgameAndEntersTheGame) {
    StartLogin();
    ASSERT_TRUE(PumpUntil([&] { return GameStarted(); }));

    auto requests = WithoutThePing(m_Peer.Requests());
    // Without roles the verification is followed by a creation, and the role created there is the
    // one that logs in to the game.
    ASSERT_EQ(Ids(requests), (std::vector<uint8_t>{2, 4, 5, 7}));
    EXPECT_EQ(requests[1].m_Account, "acc-1");
    EXPECT_EQ(requests[1].m_Password, kToken);
    EXPECT_EQ(requests[1].m_ServerName, "s1");
    EXPECT_EQ(requests[1].m_ServerID, 7);
    // The message is 33 bytes long: the id byte, five letters of the name and 27 zeros that fill
    // the name field up to 32.
    Bytes create{0x05, 'd', 'g', 'a', 'm', 'e'};
    create.resize(33, 0);
    // The raw payloads still contain the ping. Whether it came before or after the verification,
    // three payloads precede the creation, so index 3 holds in both orders.
    EXPECT_EQ(m_Link->Payloads()[3], create);
    EXPECT_EQ(requests[3].m_RoleID, GatewayPeer::kFirstCreatedRoleID);

    EXPECT_EQ(
        m_Listener->Events(),
        (std::vector<int32_t>{EVENT_TYPE_G_HandshakeResult, EVENT_TYPE_G_LoginSuccess,
                              EVENT_TYPE_G_SyncRoleDataFinished, EVENT_TYPE_G_CreateRoleSuccess,
                              EVENT_TYPE_G_LoginGameSuccess}));
    EXPECT_TRUE(m_Client->m_IsCreateRole);
    EXPECT_EQ(m_Client->m_RoleID, GatewayPeer::kFirstCreatedRoleID);
    EXPECT_EQ(m_Client->m_ConnectAddress, "127.0.0.1");
    EXPECT_EQ(m_Client->m_ConnectPort, static_cast<int32_t>(kGamePort));
    EXPECT_EQ(m_Client->m_ServerID, 7u);
    EXPECT_EQ(m_Client->m_ServerName, "s1");
    GatewayPeer::GameServer server;
    // SetUp leaves m_Key as constructed, so a fresh GameServer holds the same key that the peer
    // handed out.
    EXPECT_EQ(KeyBytes(), Bytes(server.m_Key.begin(), server.m_Key.end()));
    EXPECT_TRUE(m_Link->WaitClientClosed(kWait));
    EXPECT_FALSE(LogMentions(kToken));
    EXPECT_FALSE(LogMentions(kUserSig));
}

TEST_F(GatewayChainTest, OneRoleEntersTheGameWithIt) {
    m_Peer.SetRoles({MakeRole(301, "solo")});
    StartLogin();
    ASSERT_TRUE(PumpUntil([&] { return GameStarted(); }));

    auto requests = WithoutThePing(m_Peer.Requests());
    ASSERT_EQ(Ids(requests), (std::vector<uint8_t>{2, 4, 7}));
    EXPECT_EQ(requests[2].m_RoleID, 301u);
    EXPECT_EQ(m_Listener->Events(),
              (std::vector<int32_t>{EVENT_TYPE_G_HandshakeResult, EVENT_TYPE_G_LoginSuccess,
                                    EVENT_TYPE_G_SyncRoleData, EVENT_TYPE_G_SyncRoleDataFinished,
                                    EVENT_TYPE_G_LoginGameSuccess}));
    // The indexes follow the event list above: 2 is the role record and 4 the successful game
    // login, and both carry the role id as their first argument.
    EXPECT_EQ(m_Listener->seen[2].arg1, 301);
    EXPECT_EQ(m_Listener->seen[4].arg1, 301);
    EXPECT_FALSE(m_Client->m_IsCreateRole);
    EXPECT_EQ(m_Client->m_RoleID, 301u);
    // The crash reporter's user id is the role id and the server id joined by an underscore.
    EXPECT_EQ(platform::sdk::CrashReporter::Instance().GetUserId(), "301_7");
    EXPECT_TRUE(SDK::Ins().m_ChatWrapper.m_IsIMSDKLogin);
    EXPECT_EQ(SDK::Ins().m_ChatWrapper.m_LoginUserRoleID, 301u);
    EXPECT_TRUE(m_Link->WaitClientClosed(kWait));
}

TEST_F(GatewayChainTest, GameServerHandshakePresentsTheKeyVerbatim) {
    testpeer::FramePeer game;
    // Set before Start so that the very first accepted connection already gets its key frame; the
    // client sends its handshake only after one.
    game.SetKeyFrameOnAccept(0x0BADCAFEu, 0x00C0FFEEu);
    ASSERT_TRUE(game.Start());
    GatewayPeer::GameServer server;
    // The port is known only once the peer has started, so the gateway's answer replaces the one
    // from SetUp here, still ahead of the login.
    server.m_Port = game.Port();
    server.m_UserSig = kUserSig;
    m_Peer.SetGameServer(server);
    // Four different bytes make the byte order visible: the role has to appear as 03 02 01 00 in
    // the handshake.
    m_Peer.SetRoles({MakeRole(0x00010203u, "solo")});
    StartLogin();
    ASSERT_TRUE(PumpUntil([&] { return GameStarted(); }));
    auto link = game.WaitLink(0, kWait);
    ASSERT_NE(link, nullptr);
    auto deadline = std::chrono::steady_clock::now() + kWait;
    while (link->Payloads().empty() && std::chrono::steady_clock::now() < deadline) {
        m_Client->Update();
        // The handshake is on its way to the game server (kWait ends a hang).
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_FALSE(link->Payloads().empty());
    // Message id 1, the logic frame (no world: 0), the role, then the key as the gateway sent it.
    Bytes handshake{0x01, 0x00, 0, 0, 0, 0, 0x03, 0x02, 0x01, 0x00};
    handshake.insert(handshake.end(), server.m_Key.begin(), server.m_Key.end());
    EXPECT_EQ(link->Payloads()[0], handshake);
    // The game peer is a local that is gone before TearDown runs, so the client ends its session
    // with it here, ahead of the stop.
    m_Client->UnInit();
    game.Stop();
}

TEST_F(GatewayChainTest, ThreeRolesWaitForThePlayersChoice) {
    m_Peer.SetRoles({MakeRole(11, "one"), MakeRole(12, "two"), MakeRole(13, "three")});
    StartLogin();
    ASSERT_TRUE(PumpUntil([&] { return Saw(EVENT_TYPE_G_SyncRoleDataFinished); }));
    // The extra pumping gives an unwanted automatic game login time to show up; without it the
    // checks for its absence would prove little.
    PumpFor(30ms);

    // The last number of each entry is the role count when the event fired. It grows from 1 to 3,
    // so a role is already stored when its event goes out.
    const std::vector<Seen> expected{
        {EVENT_TYPE_G_HandshakeResult, 2, 0, 0}, {EVENT_TYPE_G_LoginSuccess, 0, 0, 0},
        {EVENT_TYPE_G_SyncRoleData, 11, 0, 1},   {EVENT_TYPE_G_SyncRoleData, 12, 0, 2},
        {EVENT_TYPE_G_SyncRoleData, 13, 0, 3},   {EVENT_TYPE_G_SyncRoleDataFinished, 0, 0, 3},
    };
    EXPECT_EQ(m_Listener->seen, expected);
    EXPECT_EQ(m_Peer.CountRequests(CLIENT_TO_GATEWAY_PROTOCOL_LOGIN_GAME_REQUEST), 0u);
    EXPECT_FALSE(GameStarted());
    EXPECT_EQ(m_Gateway->GetRoleByIndex(1)->m_RoleName, "two");

    // The player picks the second role.
    ASSERT_TRUE(m_Gateway->DoLoginGameRequest(12));
    ASSERT_TRUE(PumpUntil([&] { return GameStarted(); }));
    EXPECT_EQ(m_Client->m_RoleID, 12u);
}

TEST_F(GatewayChainTest, QueuePositionsThenGivingUp) {
    m_Peer.SetRoles({MakeRole(301, "solo")});
    m_Peer.SetQueue({12, 4});
    StartLogin();
    // Both scripted positions must have arrived before the checks. Position 12 comes first and is
    // replaced by 4, in the member as well as in the notice.
    ASSERT_TRUE(PumpUntil([&] { return Saw(EVENT_TYPE_G_SyncQueuePos, 2); }));
    EXPECT_EQ(m_Gateway->m_QueuePosition, 4u);
    ASSERT_TRUE(Box().IsShow());
    EXPECT_EQ(Box().m_Content, "queue position 4");
    EXPECT_FALSE(GameStarted());

    // The queue notice's cancel button gives up the queue.
    Box().OnClickBtn1();
    ASSERT_TRUE(PumpUntil([&] { return Saw(EVENT_TYPE_G_GiveupQueueSuccess); }));
    EXPECT_EQ(m_Peer.CountRequests(CLIENT_TO_GATEWAY_PROTOCOL_GIVEUP_QUEUE_REQUEST), 1u);
    EXPECT_FALSE(GameStarted());
    const std::vector<int32_t> events = m_Listener->Events();
    // Only the queue's part of the chain is compared; the login steps before it are left to the
    // tests that enter the game directly.
    const std::vector<int32_t> tail(events.end() - 4, events.end());
    EXPECT_EQ(tail,
              (std::vector<int32_t>{EVENT_TYPE_G_LoginGameResult, EVENT_TYPE_G_SyncQueuePos,
                                    EVENT_TYPE_G_SyncQueuePos, EVENT_TYPE_G_GiveupQueueSuccess}));
}

TEST_F(GatewayChainTest, QueueEndsInTheGame) {
    m_Peer.SetRoles({MakeRole(301, "solo")});
    m_Peer.SetQueue({1});
    StartLogin();
    // Waiting for the position first proves that the login really stood in the queue before the
    // peer lets it through.
    ASSERT_TRUE(PumpUntil([&] { return Saw(EVENT_TYPE_G_SyncQueuePos); }));
    ASSERT_TRUE(m_Peer.ReleaseQueue());
    ASSERT_TRUE(PumpUntil([&] { return GameStarted(); }));
    EXPECT_EQ(m_Client->m_RoleID, 301u);
}

TEST_F(GatewayChainTest, ErrorCodeResetsTheSessionThenFires) {
    m_Peer.SetRoles({MakeRole(11, "one"), MakeRole(12, "two"), MakeRole(13, "three")});
    StartLogin();
    ASSERT_TRUE(PumpUntil([&] { return Saw(EVENT_TYPE_G_SyncRoleDataFinished); }));
    // Forgets the login's events, so that the list below can be compared as a whole.
    m_Listener->seen.clear();

    // The error code and a role record in one write: what follows the reset is not handled.
    GatewayPeer::Role late = MakeRole(14, "late");
    Bytes both =
        m_Link->Frame(GatewayPeer::ErrorCodeMessage(GATEWAY_ERROR_CODE_QUERY_ACCOUNT_STATE_FAILED));
    Bytes second = m_Link->Frame(GatewayPeer::RoleListMessage(4, 4, &late));
    both.insert(both.end(), second.begin(), second.end());
    ASSERT_TRUE(m_Link->SendRaw(both));
    ASSERT_TRUE(PumpUntil([&] { return Saw(EVENT_TYPE_G_ErrorCode); }));
    PumpFor(30ms);

    // If the role record behind the error code were still handled, a role event would stand here
    // too.
    ASSERT_EQ(m_Listener->Events(), std::vector<int32_t>{EVENT_TYPE_G_ErrorCode});
    // No roles are left at the moment the event fires, which shows that the reset comes before the
    // notification.
    EXPECT_EQ(m_Listener->seen[0].roles, 0);
    EXPECT_EQ(m_Gateway->GetRoleCount(), 0);
    EXPECT_EQ(Box().m_Content, "account state unknown");
    EXPECT_TRUE(m_Link->WaitClientClosed(kWait));
}

TEST_F(GatewayChainTest, RefusalsStopTheChain) {
    // One refusal per step of the chain: the script prepares the peer, evt is the event that
    // reports the refusal, and requests are the ids sent up to that point, with nothing after
    // them.
    struct Case {
        const char* name;
        std::function<void(GatewayPeer&)> script;
        int32_t evt;
        // Apart from the ping.
        std::vector<uint8_t> requests;
    } cases[] = {
        {"HandshakeRefused",
         [](GatewayPeer& p) { p.SetHandshakeResult(1); },
         EVENT_TYPE_G_HandshakeResult,
         {2}},
        {"AccountRefused",
         [](GatewayPeer& p) { p.SetVerifyResult(1); },
         EVENT_TYPE_G_AccountVerifyResult,
         {2, 4}},
        {"NameTaken",
         [](GatewayPeer& p) { p.SetCreateResult(3); },
         EVENT_TYPE_G_CreateRoleNameAlreadyExist,
         {2, 4, 5}},
        {"LoginGameRefused",
         [](GatewayPeer& p) {
             p.SetRoles({MakeRole(301, "solo")});
             p.SetLoginResult(GATEWAY_LOGIN_GAME_RESULT_CODE_SYSTEM_MAINTENANCE);
         },
         EVENT_TYPE_G_LoginGameResult,
         {2, 4, 7}},
        {"MalformedRoleList",
         [](GatewayPeer& p) {
             GatewayPeer::Role role = MakeRole(301, "solo");
             Bytes cut = GatewayPeer::RoleListMessage(1, 1, &role);
             // One byte short, so the role record cannot be read to its end and the client has to
             // report a data error.
             cut.pop_back();
             p.SetLiteralAnswer(CLIENT_TO_GATEWAY_PROTOCOL_ACCOUNT_VERIFY_REQUEST,
                                {{0x04, 3, 0, 0, 0}, cut});
         },
         EVENT_TYPE_G_RoleDataError,
         {2, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own peer, because a scripted answer would otherwise carry over into
        // the cases after it. The fixture's m_Peer stays idle here.
        GatewayPeer peer;
        c.script(peer);
        ASSERT_TRUE(peer.Start());
        // Saw searches the whole list, so an event left over from an earlier case could end the
        // wait below too soon.
        m_Listener->seen.clear();
        m_Gateway->StartConnect("127.0.0.1", peer.Port());
        ASSERT_TRUE(PumpUntil([&] { return Saw(c.evt); }));
        // Leaves time for a request that should not follow the refusal to reach the peer before
        // the ids are compared.
        PumpFor(30ms);
        EXPECT_EQ(Ids(WithoutThePing(peer.Requests())), c.requests);
        EXPECT_FALSE(GameStarted());
        if (c.evt == EVENT_TYPE_G_RoleDataError) {
            EXPECT_FALSE(Saw(EVENT_TYPE_G_SyncRoleDataFinished));
        }
        // Ends the session before its peer goes away at the end of the round and before the next
        // StartConnect.
        m_Gateway->Reset();
        peer.Stop();
    }
}

TEST_F(GatewayChainTest, KickNotice) {
    // Two roles make the chain halt at the player's choice, so the gateway session is still open
    // when the kick arrives. With a single role the client would move on to the game server.
    m_Peer.SetRoles({MakeRole(11, "one"), MakeRole(12, "two")});
    StartLogin();
    ASSERT_TRUE(PumpUntil([&] { return Saw(EVENT_TYPE_G_SyncRoleDataFinished); }));
    ASSERT_TRUE(m_Peer.PushKick());
    EXPECT_TRUE(PumpUntil([&] { return Saw(EVENT_TYPE_G_KickAccount); }));
}

TEST_F(GatewayChainTest, ReConnectRunsTheLoginAgain) {
    m_Peer.SetRoles({MakeRole(11, "one"), MakeRole(12, "two"), MakeRole(13, "three")});
    StartLogin();
    ASSERT_TRUE(PumpUntil([&] { return Saw(EVENT_TYPE_G_SyncRoleDataFinished); }));
    m_Listener->seen.clear();

    m_Gateway->ReConnect();
    // Checked before any pumping: ReConnect itself drops the old roles instead of waiting for the
    // new list.
    EXPECT_EQ(m_Gateway->GetRoleCount(), 0);
    EXPECT_TRUE(m_Link->WaitClientClosed(kWait));
    auto second = m_Peer.Peer().WaitLink(1, kWait);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return Saw(EVENT_TYPE_G_SyncRoleDataFinished); }));
    EXPECT_EQ(m_Gateway->GetRoleCount(), 3);
    // The peer counts over both connections, so 2 means one handshake for each, and likewise for
    // the verification.
    EXPECT_EQ(m_Peer.CountRequests(CLIENT_TO_GATEWAY_PROTOCOL_HANDSHAKE_REQUEST), 2u);
    EXPECT_EQ(m_Peer.CountRequests(CLIENT_TO_GATEWAY_PROTOCOL_ACCOUNT_VERIFY_REQUEST), 2u);
    EXPECT_EQ(second->Payloads().front(), Bytes{0x02});
}

}  // namespace

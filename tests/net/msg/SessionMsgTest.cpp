// The session's own messages from the game server, from literal bytes through the dispatch of
// a session over a scripted transport: the handshake answer, the server time, the entered scene,
// the kick-out, the switch of server and the remote reconnect notice.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "tests/support/NetClientTestSupport.h"
#include "ui/core/UICommonFun.h"

using namespace game;
using namespace zvtest;
using platform::engine::Clock;

namespace {

class SessionMsgTest : public NetClientTest {};

// Sends every state from 1 to 8 to a freshly opened session. States 1 and 3 make it valid and take
// the new key, 2, 6 and 7 close it, and 4, 5 and 8 do neither.
TEST_F(SessionMsgTest, HandshakeAnswersSetTheStateAndTheKey) {
    struct Case {
        uint8_t state;
        bool valid;
        bool closed;
        bool newKey;
    };
    const Case cases[] = {
        {1, true, false, true},   {2, false, true, false},  {3, true, false, true},
        {4, false, false, false}, {5, false, false, false}, {6, false, true, false},
        {7, false, true, false},  {8, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.state));
        // Each round starts again from the old key and an open session, since the round before may
        // have replaced the one and closed the other.
        UtilManager::GetInstance()->m_Guid = KeyOf(0xA1);
        m_Client->Open(State::Invalid);
        Conn().m_Closes.clear();
        // The message is a two-byte id, 1, followed by the state byte and the key.
        m_Client->Receive(Cat({U16(1), {c.state}, KeyBytes(0xB2)}));
        EXPECT_EQ(m_Client->CheckSocketValid(), c.valid);
        EXPECT_EQ(!Conn().m_Closes.empty(), c.closed);
        EXPECT_EQ(UtilManager::GetInstance()->m_Guid == KeyOf(0xB2), c.newKey);
        // A closing answer leaves the state Invalid instead of the number received. The others
        // keep their number: after a 4 the state is 4, although the session is not valid.
        EXPECT_EQ(m_Client->m_SocketConnectState,
                  c.closed ? State::Invalid : static_cast<State>(c.state));
    }
}

// Both answers make the session valid, but only state 3 is a reconnect. The empty list after state
// 1 shows that a first login does not fire the event.
TEST_F(SessionMsgTest, AReconnectSuccessFiresTheReconnectEvent) {
    m_Client->Open(State::Invalid);
    m_Client->Receive(Cat({U16(1), {1}, KeyBytes(0xB2)}));
    EXPECT_TRUE(m_Listener->m_Events.empty());
    m_Client->Receive(Cat({U16(1), {3}, KeyBytes(0xB3)}));
    EXPECT_EQ(m_Listener->m_Events, std::vector<int32_t>{EVENT_TYPE_N_OnReconnectSuc});
}

TEST_F(SessionMsgTest, TheServerTimeSetsTheLogicFrameClock) {
    Clock::Instance().SetTickMs(5000);
    // The fields are the frame number, the server's time and its zone. The frame number 1234 goes
    // into both loop counters, and a server time 60 ahead of Now() is kept as the difference 60.
    m_Client->Receive(Cat({U16(3), U32(1234), U32(static_cast<uint32_t>(Now()) + 60), U32(3600)}));
    EXPECT_EQ(m_World->m_GameLoop, 1234);
    EXPECT_EQ(m_World->m_StartLoop, 1234);
    EXPECT_EQ(m_World->m_StartTime, ZvTime::GetTickCount());
    EXPECT_EQ(m_World->m_ServerTimeDiff, 60);
    EXPECT_EQ(m_World->m_ServerZone, 3600);
}

TEST_F(SessionMsgTest, EnterSceneCompletedFiresItsEventAndAsksForTheLoginData) {
    m_Client->Open(State::ConnectSuccess);
    DataManager data;
    data.Init();
    m_Client->Receive(Cat({U16(5)}));
    EXPECT_EQ(m_Listener->m_Events, std::vector<int32_t>{EVENT_TYPE_N_EnterSceneCompleted});
    // The request for the login data is the only message sent, with id 18.
    EXPECT_EQ(m_Client->SentIds(), std::vector<uint16_t>{18});
}

TEST_F(SessionMsgTest, AKickOutClosesTheSessionAndFiresItsEvent) {
    m_World->m_ClientScene = std::make_unique<Scene>();
    m_Client->Open(State::ConnectSuccess);
    m_Client->Receive(Cat({U16(2)}));
    EXPECT_FALSE(m_Client->CheckSocketValid());
    EXPECT_EQ(Conn().m_Closes, std::vector<std::string>{"client_reset"});
    // Only the first event is compared, so that events fired after the kick-out do not matter
    // here.
    EXPECT_EQ(m_Listener->m_Events.front(), EVENT_TYPE_N_OnKickAccount);
    EXPECT_TRUE(UICommonFun::m_IsKickOutAccount);
    // The flag is static and outlives the fixture, so it is put back by hand for the tests that
    // follow.
    UICommonFun::m_IsKickOutAccount = false;
}

// The body holds the role, the key, 128 bytes of address, four of IP and two of port. With address
// and IP all zero there is nowhere to connect to, yet the old session is already closed, the new
// key taken and the player id cleared.
TEST_F(SessionMsgTest, ASwitchWithNeitherAddressNorIpLeavesTheSessionClosed) {
    m_World->m_ClientScene = std::make_unique<Scene>();
    m_World->m_ClientPlayerID = 9;
    m_Client->Open(State::ConnectSuccess);
    Bytes body = Cat({U32(42), KeyBytes(0xC3), Bytes(128, 0), U32(0), U16(7001)});
    m_Client->Receive(Cat({U16(7), body}));
    EXPECT_EQ(CountLines("Invalid switch server ip error."), 1);
    EXPECT_FALSE(m_Client->IsConnected());
    EXPECT_EQ(Conn().m_Connects.size(), 1u);  // only the first StartConnect
    EXPECT_EQ(UtilManager::GetInstance()->m_Guid, KeyOf(0xC3));
    EXPECT_EQ(m_World->m_ClientPlayerID, 0u);
    EXPECT_TRUE(m_World->m_FrameLoopUpdate);
}

TEST_F(SessionMsgTest, ASwitchToAnIpConnectsThereWithAFreshLogin) {
    m_World->m_ClientScene = std::make_unique<Scene>();
    m_Client->Open(State::ConnectSuccess);
    Bytes body = Cat({U32(42), KeyBytes(0xC3), Bytes(128, 0), {127, 0, 0, 2}, U16(7001)});
    m_Client->Receive(Cat({U16(7), body}));
    ASSERT_EQ(Conn().m_Connects.size(), 2u);
    EXPECT_EQ(Conn().m_Connects[1], (std::pair<std::string, int32_t>{"127.0.0.2", 7001}));
    EXPECT_TRUE(m_Client->m_StartConn);
    EXPECT_EQ(m_Client->m_SocketConnectState, State::Invalid);
}

// The 150 zero bytes fill key, address, IP and port: 16 + 128 + 4 + 2. Role 0 is turned away
// first; role 42 passes that check and fails because the world has no scene. The session survives
// both, so the second message still gets through.
TEST_F(SessionMsgTest, ASwitchOfRoleZeroOrWithoutASceneChangesNothing) {
    m_Client->Open(State::ConnectSuccess);
    m_Client->Receive(Cat({U16(7), U32(0), Bytes(150, 0)}));
    EXPECT_EQ(CountLines("switch server the player id :0 error 01."), 1);
    m_Client->Receive(Cat({U16(7), U32(42), Bytes(150, 0)}));
    EXPECT_EQ(CountLines("switch server get scene error."), 1);
    EXPECT_TRUE(m_Client->CheckSocketValid());
}

TEST_F(SessionMsgTest, TheRemoteReconnectNoticeRestartsTheLoginAndEmptiesTheCache) {
    m_World->m_ClientScene = std::make_unique<Scene>();
    // The player id and the frame number start away from zero, so that their reset can be seen.
    m_World->m_ClientPlayerID = 9;
    m_World->m_GameLoop = 50;
    // Puts a purchase into the cache; the notice must replace its message id with
    // client_gs_connection_begin.
    m_Client->m_NetClientMsg->CacheSend(c2s_request_buy_shop_goods, 1, 2, 3, 0, 0, "");
    m_Client->Open(State::ConnectSuccess);
    m_Client->Receive(Cat({U16(9)}));
    EXPECT_FALSE(m_Client->IsConnected());
    EXPECT_EQ(m_Client->m_NetClientMsg->m_CacheProtoID, client_gs_connection_begin);
    EXPECT_EQ(m_World->m_ClientPlayerID, 0u);
    EXPECT_EQ(m_World->m_GameLoop, 0);
    EXPECT_EQ(m_World->GetScene(), nullptr);
}

}  // namespace

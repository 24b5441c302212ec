// The game-server session against the loopback game server: a held session with keep-alives,
// the reconnect after the server drops the connection, and a switch to a second server.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "app/WindowTable.h"
#include "core/ZvTime.h"
#include "msg/NetClientMsgGroups.h"
#include "net/NetClientMsg.h"
#include "net/UtilManager.h"
#include "platform/engine/Clock.h"
#include "platform/engine/MainThread.h"
#include "testpeer/GameServerPeer.h"
#include "tests/support/NetClientTestSupport.h"
#include "ui/lobby/UIConnectServerPanel.h"

using namespace game;
using namespace zvtest;
using namespace std::chrono_literals;
using platform::engine::Clock;
using platform::engine::EngineLog;
using testpeer::GameServerPeer;

namespace {

constexpr auto kWait = 5s;

GameServerPeer::Key KeyOf(uint8_t first) {
    GameServerPeer::Key key{};
    key.fill(first);
    return key;
}

Bytes KeyBytes(const GameServerPeer::Key& key) {
    return Bytes(key.begin(), key.end());
}

class GameServerSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        EngineLog::Instance().SetEcho(false);
        platform::engine::MainThread::Instance().BindToCurrentThread();
        Clock::Instance().UseManual(0);
        RegisterWindows();
        NetClientMsg::SetGroupRegistrar(&RegisterNetClientMsgGroups);
        m_UI = std::make_unique<UIManager>();
        ASSERT_TRUE(m_UI->Init());
        m_World.m_ClientScene = std::make_unique<Scene>();
        ASSERT_TRUE(m_Client.Init());
        UtilManager::GetInstance()->m_Guid.Clear();
        m_PeerA.SetSessionKey(KeyOf(0xA0));
        ASSERT_TRUE(m_PeerA.Start());
    }
    void TearDown() override {
        m_Client.UnInit();
        m_PeerA.Stop();
        m_PeerB.Stop();
        m_UI->UnInit();
        UtilManager::GetInstance()->m_Guid.Clear();
        Clock::Instance().UseReal();
        platform::engine::MainThread::Instance().Clear();
        EngineLog::Instance().SetEcho(true);
    }

    // Pumps the client (and the shown windows) until done holds, for at most kWait.
    bool PumpUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + kWait;
        while (std::chrono::steady_clock::now() < end) {
            m_Client.Update();
            m_UI->m_WndMgr->FrameLoop(0.1f);
            if (done()) {
                return true;
            }
            // The session's bytes are on their way over a real socket; this test's server answers
            // at once and pushes nothing on a timer (kWait ends a hang).
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }
    bool Login(GameServerPeer& peer) {
        return m_Client.StartConnect("127.0.0.1", peer.Port(), 42) &&
               PumpUntil([&] { return m_Client.CheckSocketValid(); });
    }

    std::unique_ptr<UIManager> m_UI;
    World m_World;
    NetClient m_Client;
    GameServerPeer m_PeerA;
    GameServerPeer m_PeerB;
};

TEST_F(GameServerSessionTest, AHeldSessionSendsItsKeepAlivesWithTheLogicFrame) {
    const int32_t now = ZvTime::GetNowUnixTime();
    m_PeerA.SetAfterHandshake({GameServerPeer::ServerTime(500, now, 0)});
    ASSERT_TRUE(Login(m_PeerA));
    auto handshakes = m_PeerA.Requests(1);
    ASSERT_EQ(handshakes.size(), 1u);
    EXPECT_EQ(handshakes[0].m_Body, Cat({U32(42), Bytes(16, 0)}));
    EXPECT_EQ(UtilManager::GetInstance()->m_Guid.m_Data1, 0xA0A0A0A0u);
    ASSERT_TRUE(PumpUntil([&] { return m_World.m_GameLoop == 500; }));

    // A ping carries the second it was sent. The first may go out at once, when the handshake's
    // answer arrives within the pump that sent the handshake; after it, one every 7 s.
    auto pingsAt = [&](int32_t second) {
        std::vector<GameServerPeer::Request> at;
        for (const auto& ping : m_PeerA.Requests(5)) {
            if (ping.m_Body == U32(static_cast<uint32_t>(now + second))) {
                at.push_back(ping);
            }
        }
        return at;
    };
    for (int32_t second : {7, 14}) {
        Clock::Instance().AdvanceMs(7000);
        ASSERT_TRUE(PumpUntil([&] { return pingsAt(second).size() == 1; })) << second;
    }
    EXPECT_EQ(pingsAt(7)[0].m_Frame, 500u);
    const std::size_t early = pingsAt(0).size();
    EXPECT_LE(early, 1u);
    EXPECT_EQ(m_PeerA.Requests(5).size(), early + 2);
    EXPECT_TRUE(m_Client.CheckSocketValid());
}

TEST_F(GameServerSessionTest, ADroppedSessionReconnectsInTheGameAndSendsTheParkedRequest) {
    ASSERT_TRUE(Login(m_PeerA));
    // The player entered the scene.
    m_World.m_ClientPlayerID = 9;
    m_PeerA.Drop(0);
    ASSERT_TRUE(PumpUntil([&] { return !m_Client.IsConnected(); }));

    // A request made while the session is down is parked; the check behind it opens the
    // reconnect window and reconnects, and the reconnect handshake presents the key.
    EXPECT_FALSE(m_Client.DoRequest(c2s_request_buy_shop_goods, {1, 2, 3}, true));
    auto* panel =
        static_cast<UIConnectServerPanel*>(m_UI->m_WndMgr->GetPanel(UI_WND::WT_ConnectServerPanel));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsShow());
    ASSERT_TRUE(PumpUntil([&] { return m_PeerA.Requests(47).size() == 1; }));

    auto reconnects = m_PeerA.Requests(2);
    ASSERT_EQ(reconnects.size(), 1u);
    EXPECT_EQ(reconnects[0].m_Link, 1u);
    EXPECT_EQ(Bytes(reconnects[0].m_Body.begin(), reconnects[0].m_Body.begin() + 20),
              Cat({U32(42), KeyBytes(KeyOf(0xA0))}));
    EXPECT_EQ(m_Client.m_SocketConnectState, NetClient::SOCKET_STATE::ReconnectSuccess);
    EXPECT_EQ(m_PeerA.Requests(47)[0].m_Body, (Bytes{1, 2, 3}));
    EXPECT_FALSE(panel->IsShow());
}

TEST_F(GameServerSessionTest, ASwitchServerMovesTheSessionToTheSecondServerWithTheNewKey) {
    m_PeerB.SetSessionKey(KeyOf(0xB0));
    ASSERT_TRUE(m_PeerB.Start());
    ASSERT_TRUE(Login(m_PeerA));

    ASSERT_TRUE(m_PeerA.SendPayload(
        0, GameServerPeer::SwitchServer(42, KeyOf(0xC0), "127.0.0.1", 0, m_PeerB.Port())));
    ASSERT_TRUE(PumpUntil([&] { return m_PeerB.Requests(1).size() == 1; }));
    EXPECT_EQ(m_PeerB.Requests(1)[0].m_Body, Cat({U32(42), KeyBytes(KeyOf(0xC0))}));
    ASSERT_TRUE(PumpUntil([&] { return m_Client.CheckSocketValid(); }));
    EXPECT_EQ(UtilManager::GetInstance()->m_Guid.m_Data1, 0xB0B0B0B0u);
    EXPECT_TRUE(m_PeerA.WaitLink(0, 0ms)->WaitClientClosed(kWait));
}

}  // namespace

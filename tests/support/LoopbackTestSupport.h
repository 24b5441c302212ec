#pragma once
// The whole client in one process against the loopback servers: the engine's host running Main
// frame by frame on a manual clock, the version server, the HTTPS server list, the gateway and
// the game server, set up as the bundled run sets them up. The game server's schedule follows the
// host's clock (ServerClock), so its pushes and its drop come at the same frame on every run.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/App.h"
#include "app/Main.h"
#include "core/Config.h"
#include "net/NetClient.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Player.h"
#include "platform/sdk/PublisherBridge.h"
#include "testpeer/BundledGameServer.h"
#include "testpeer/BundledServers.h"
#include "testpeer/GameServerPeer.h"
#include "testpeer/GatewayPeer.h"
#include "testpeer/ServerListServer.h"
#include "testpeer/VersionServer.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/ServerClock.h"
#include "tests/support/ServiceTestSupport.h"

namespace zvtest {

// The bundled game server's rules, without its scripted drop, on the given peer.
inline void ApplyBundledGameServer(testpeer::GameServerPeer& peer) {
    testpeer::BundledGameServer bundled;
    ASSERT_TRUE(bundled.Load(std::string(ZV_SOURCE_DIR) + "/data"));
    bundled.Apply(peer);
    peer.ClearDrop();
}

// From the game-server session on (its first successful handshake), no line is an error: neither
// a drop nor a reconnection is one.
inline void ExpectNoErrorInTheSession() {
    bool inSession = false;
    for (const auto& line : platform::engine::EngineLog::Instance().Recent()) {
        inSession =
            inSession || line.text.find("respond code: ConnectSuccess") != std::string::npos;
        if (inSession) {
            EXPECT_NE(line.severity, platform::engine::EngineLog::Severity::Error) << line.text;
        }
    }
}

class LoopbackTest : public ::testing::Test {
protected:
    // The engine's host, not the world's player.
    using Host = platform::engine::Player;

    void SetUp() override {
        PrepareEnvironment(m_Script);
        auto& application = platform::engine::Application::Instance();
        application.SetDataPath(std::string(ZV_SOURCE_DIR) + "/data");
        application.SetPersistentDataPath(m_UserData.Path());
        // The phone's publisher SDK logs in with its own account, as in the bundled run.
        platform::sdk::PublisherBridge::Instance().Reset();
        platform::sdk::PublisherBridge::Instance().SetAccount("zv-e2e", "tok/e2e");

        ASSERT_TRUE(m_Bundled.Load(std::string(ZV_SOURCE_DIR) + "/data"));
        ScriptGameServer(m_GameServer);
        m_ServerClock.Restart();
        ASSERT_TRUE(m_GameServer.Start());
        testpeer::GatewayPeer::GameServer granted;
        granted.m_Port = m_GameServer.Port();
        m_GameServer.SetSessionKey(granted.m_Key);
        m_Gateway.SetGameServer(granted);
        ASSERT_TRUE(m_Gateway.Start());
        m_Bundled.m_ProductInfo.m_GatewayPort = m_Gateway.Port();
        ASSERT_TRUE(m_Version.Start());
        ASSERT_TRUE(m_List.Start(m_CertDir.Path()));
        m_Bundled.Apply(m_Version, m_List);
        ASSERT_TRUE(
            game::Config::SetSetting("UPDATE_SERVER_PORT", std::to_string(m_Version.Port())));
        ASSERT_TRUE(game::Config::SetSetting("SERVER_LIST_URL", m_List.Url()));
        ASSERT_TRUE(game::Config::SetSetting("SERVER_LIST_CA_FILE", m_List.CertificateFile()));

        m_Host = std::make_unique<Host>(Host::Mode::Manual);
        m_ServerClock.Restart();
        auto main = std::make_unique<game::Main>();
        m_Main = main.get();
        m_Host->AddBehaviour(std::move(main));
    }
    void TearDown() override {
        m_Host->Shutdown();
        m_Host.reset();
        m_List.Stop();
        m_Version.Stop();
        m_Gateway.Stop();
        m_GameServer.Stop();
        platform::sdk::PublisherBridge::Instance().Reset();
        RestoreEnvironment();
    }

    // What the game server answers besides the handshakes; nothing more by default.
    virtual void ScriptGameServer(testpeer::GameServerPeer&) {}

    // Rendered frames until the condition holds; false once the host's clock has moved by the
    // timeout (the test's time, not real time).
    bool RunUntil(const std::function<bool()>& done,
                  std::chrono::seconds timeout = std::chrono::seconds(15)) {
        const double until = m_Host->GetTime() + static_cast<double>(timeout.count());
        while (!done()) {
            if (m_Host->GetTime() >= until) {
                return false;
            }
            m_Host->RunFrames(1);
            m_ServerClock.Step();
            if (!InGameSession()) {
                // The version server, the HTTPS server list and the gateway answer on threads of
                // their own, on real time; until the game-server session starts the frames leave
                // their bytes on the way a millisecond each. From then on ServerClock brings the
                // game server's bytes in after every frame.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return true;
    }

    // The client's game-server client, once the application has made it.
    game::NetClient* GameClient() const {
        return m_Main != nullptr && m_Main->m_App != nullptr ? m_Main->m_App->m_NetClient.get()
                                                             : nullptr;
    }
    // Brings in the bytes on their way; true when the game server then holds at least count
    // requests of the id.
    bool ServerHolds(uint16_t id, std::size_t count) {
        return m_ServerClock.Settle() && m_GameServer.Requests(id).size() >= count;
    }
    // The game server has answered a handshake.
    bool InGameSession() const {
        return !m_GameServer.Requests(1).empty() || !m_GameServer.Requests(2).empty();
    }

    Script m_Script;
    TempDir m_UserData;
    TempDir m_CertDir;
    testpeer::BundledServers m_Bundled;
    testpeer::VersionServer m_Version;
    testpeer::ServerListServer m_List;
    testpeer::GatewayPeer m_Gateway;
    testpeer::GameServerPeer m_GameServer;
    ServerClock m_ServerClock{m_GameServer, [this] { return GameClient(); }};
    std::unique_ptr<Host> m_Host;
    game::Main* m_Main = nullptr;
};

}  // namespace zvtest

// The client's whole start-up against the loopback servers in one process: the host's first
// frame, the version check, the publisher login through the bridge, the server list over HTTPS,
// the version server's answer naming the chosen server's gateway, the gateway's login and the
// game server's handshake, with the cover screen's status lines in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/App.h"
#include "core/Config.h"
#include "net/GatewayProtocol.h"
#include "net/NetClient.h"
#include "net/NetGateway.h"
#include "platform/sdk/PublisherBridge.h"
#include "platform/ui/TestDriver.h"
#include "tests/support/LoopbackTestSupport.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/lobby/UIFirstPanel.h"

using namespace game;
using platform::sdk::PublisherBridge;

namespace {

class LoginChainTest : public zvtest::LoopbackTest {
protected:
    // The status line on the screen: the cover's status field, read through the test driver.
    std::string Status() const {
        if (UIFirstPanel::Inst == nullptr || !UIFirstPanel::Inst->m_View) {
            return "<no cover screen>";
        }
        platform::ui::TestDriver driver(platform::ui::Toolkit::Of(*m_Host));
        return driver.Text("FirstPanel.desc");
    }
    static std::vector<std::string> StatusLines() {
        const std::string prefix = "cover screen: ";
        std::vector<std::string> lines;
        for (const std::string& message : zvtest::LoggedMessages()) {
            if (message.starts_with(prefix)) {
                lines.push_back(message.substr(prefix.size()));
            }
        }
        return lines;
    }
};

TEST_F(LoginChainTest, StartUpRunsFromTheFirstFrameToTheGatewayRequest) {
    ASSERT_TRUE(RunUntil([] {
        return NetGateway::Ins() != nullptr && !NetGateway::Ins()->m_ConnectAddress.empty();
    })) << Status();

    EXPECT_EQ(StatusLines(),
              (std::vector<std::string>{Config::CS1, Config::CS3, Config::CS8, Config::CS13,
                                        Config::CS21, Config::CS22, Config::CS23}));
    EXPECT_EQ(Status(), Config::CS23);
    EXPECT_EQ(PublisherBridge::Instance().CallCount("login"), 1u);

    auto queries = m_List.Queries();
    ASSERT_EQ(queries.size(), 1u);
    EXPECT_EQ(queries[0].m_Target, "/api/serverlist?ac=zv-e2e&tk=tok%2Fe2e");

    // The version server was asked for the suggested server's gateway, and the gateway client
    // holds the account and the address it named.
    auto requests = m_Version.Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().m_ServerID, static_cast<uint32_t>(m_Bundled.m_DefaultServer));
    NetGateway& gateway = *NetGateway::Ins();
    EXPECT_EQ(gateway.m_Account, "zv-e2e");
    EXPECT_EQ(gateway.m_Password, "tok/e2e");
    EXPECT_EQ(gateway.m_ServerID, static_cast<uint32_t>(m_Bundled.m_DefaultServer));
    EXPECT_EQ(gateway.m_ConnectAddress, m_Bundled.m_ProductInfo.m_GatewayAddress);
    EXPECT_EQ(gateway.m_ConnectPort, m_Bundled.m_ProductInfo.m_GatewayPort);
    EXPECT_FALSE(zvtest::LogMentions("tok/e2e"));
    EXPECT_FALSE(zvtest::LogMentions("tok%2Fe2e"));
}

TEST_F(LoginChainTest, StartUpRunsOnThroughTheGatewayToAHeldGameServerSession) {
    ASSERT_TRUE(RunUntil([] {
        return NetClient::Ins() != nullptr && NetClient::Ins()->CheckSocketValid();
    })) << Status();

    // The new account got its role and logged in with it; the game server saw the session key the
    // gateway handed out.
    std::vector<uint8_t> ids;
    for (const auto& request : m_Gateway.Requests()) {
        if (request.m_Id != CLIENT_TO_GATEWAY_PROTOCOL_PING_REQUEST) {
            ids.push_back(request.m_Id);
        }
    }
    EXPECT_EQ(ids, (std::vector<uint8_t>{CLIENT_TO_GATEWAY_PROTOCOL_HANDSHAKE_REQUEST,
                                         CLIENT_TO_GATEWAY_PROTOCOL_ACCOUNT_VERIFY_REQUEST,
                                         CLIENT_TO_GATEWAY_PROTOCOL_CREATE_ROLE_REQUEST,
                                         CLIENT_TO_GATEWAY_PROTOCOL_LOGIN_GAME_REQUEST}));
    EXPECT_EQ(m_GameServer.Requests(1).size(), 1u) << "one plain handshake";
    EXPECT_EQ(NetClient::Ins()->m_ServerID, static_cast<uint32_t>(m_Bundled.m_DefaultServer));
    EXPECT_FALSE(zvtest::LogMentions("tok/e2e"));
    EXPECT_FALSE(zvtest::LogMentions("loopback-user-signature"));
}

TEST_F(LoginChainTest, RefusedProductEndsTheStartUpWithItsStep) {
    std::vector<std::string> steps;
    App::s_OnStartFailed = [&steps](const std::string& step) { steps.push_back(step); };
    m_Version.SetCheckAnswer(testpeer::VersionServer::CheckAnswer::Refuse);
    const bool stopped = RunUntil([&steps] { return !steps.empty(); });
    App::s_OnStartFailed = nullptr;
    ASSERT_TRUE(stopped) << Status();
    EXPECT_EQ(Status(), Config::CS4);
    EXPECT_EQ(steps, std::vector<std::string>{"the version check: product or version refused"});
    EXPECT_TRUE(zvtest::LogMentions("start-up stopped at the version check"));
}

// Against the bundled game server, which puts the player into the lobby.
class LoginIntoTheLobbyTest : public LoginChainTest {
protected:
    void ScriptGameServer(testpeer::GameServerPeer& peer) override {
        zvtest::ApplyBundledGameServer(peer);
    }
};

TEST_F(LoginIntoTheLobbyTest, EnteringTheSceneDisposesTheCoverAndHidesTheLoginWindow) {
    // The server is chosen by itself: the cover shows the login's last line until the scene.
    ASSERT_TRUE(RunUntil([] {
        return NetClient::Ins() != nullptr && NetClient::Ins()->CheckSocketValid();
    })) << Status();
    EXPECT_EQ(Status(), Config::CS23);
    // Had the player been choosing a server, the login window would stand over the cover.
    ASSERT_NE(UIManager::Inst, nullptr);
    const bool entered = zvtest::LogMentions("enter scene completed");
    if (!entered) {
        UIManager::Inst->ShowLoginPanel();
        EXPECT_TRUE(UIManager::Inst->m_WndMgr->IsPanelShow(UI_WND::WT_Login));
    }
    ASSERT_TRUE(RunUntil([] { return zvtest::LogMentions("enter scene completed"); })) << Status();
    EXPECT_EQ(Status(), "<no cover screen>");
    ASSERT_NE(UIFirstPanel::Inst, nullptr);
    EXPECT_FALSE(UIFirstPanel::Inst->m_InitSuc);
    platform::ui::TestDriver driver(platform::ui::Toolkit::Of(*m_Host));
    EXPECT_EQ(driver.Find("FirstPanel"), nullptr);
    EXPECT_FALSE(UIManager::Inst->m_WndMgr->IsPanelShow(UI_WND::WT_Login));
}

}  // namespace

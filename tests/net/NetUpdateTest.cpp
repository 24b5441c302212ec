// The version-server client against the loopback version server, inside the start-up chain run
// by the host object: the request bytes, every answer with its status line, the safe reading of
// lengths, and the gateway-address request of a chosen server.
// The settings first: the socket headers below bring <termios.h>, whose CS5 and CS8 macros
// would otherwise rewrite the status-line constants of the same names.
#include "core/Config.h"
#include "net/NetUpdate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Main.h"
#include "data/LoginServerManager.h"
#include "net/NetGateway.h"
#include "net/TcpEnDecode.h"
#include "platform/engine/Player.h"
#include "services/AddressableResURLUtil.h"
#include "services/DataAnalytics.h"
#include "testpeer/VersionServer.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/CaseName.h"
#include "tests/support/ResetGlobals.h"
#include "ui/lobby/UIFirstPanel.h"

using namespace game;
using namespace std::chrono_literals;
using testpeer::VersionServer;

namespace {

// The engine's host, not the world's player.
using platform::engine::Player;

using Bytes = std::vector<uint8_t>;

constexpr auto kWait = 5s;
const std::string kProductText = "version: 1, product: qeb";

// The chain's recording parts, but with the real version-server client.
class VersionApp : public zvtest::TestApp {
public:
    using TestApp::TestApp;

protected:
    std::unique_ptr<NetUpdate> NewNetUpdate() override { return std::make_unique<NetUpdate>(); }
};

class NetUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        zvtest::PrepareEnvironment(m_Script);
        m_Peer = std::make_unique<VersionServer>();
        ASSERT_TRUE(m_Peer->Start());
        ASSERT_TRUE(Config::SetSetting("UPDATE_SERVER_PORT", std::to_string(m_Peer->Port())));
        // Unless a test lets it go on, the chain waits for the UI descriptions after the check.
        m_Script.loadAllWaits = std::make_shared<platform::engine::Completion<bool>>();
        m_Player = std::make_unique<Player>(Player::Mode::Manual);
        auto main =
            std::make_unique<Main>([this] { return std::make_unique<VersionApp>(&m_Script); });
        m_Main = main.get();
        m_Player->AddBehaviour(std::move(main));
    }
    void TearDown() override {
        m_Player->Shutdown();
        m_Player.reset();
        m_Peer.reset();
        zvtest::RestoreEnvironment();
        m_Script = zvtest::Script{};
    }

    VersionServer& server() { return *m_Peer; }
    App& app() { return *m_Main->m_App; }
    NetUpdate& update() { return *app().m_NetUpdate; }
    std::string Status() const {
        return UIFirstPanel::Inst != nullptr ? UIFirstPanel::Inst->m_Desc : "<no cover screen>";
    }
    static bool Logged(const std::string& message) {
        auto messages = zvtest::LoggedMessages();
        return std::find(messages.begin(), messages.end(), message) != messages.end();
    }
    // Runs frames (and with them the fixed steps that pump the version client) until the
    // condition holds or the time is up.
    bool RunUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + kWait;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            m_Player->RunFrames(1);
            // The version server's answer is on its way over a real socket; the frames only
            // leave it room to come (kWait ends a hang).
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    // The index-th connection to the version server, once the client has closed it.
    std::shared_ptr<testpeer::PeerLink> ClosedLink(std::size_t index) {
        auto link = server().Peer().WaitLink(index, kWait);
        if (link == nullptr) {
            return nullptr;
        }
        EXPECT_TRUE(RunUntil([&] { return link->ClientClosed(); })) << "link " << index;
        return link;
    }
    // Starts the chain and lets the product check run to its answer.
    std::shared_ptr<testpeer::PeerLink> CheckProduct() {
        m_Player->RunFrames(1);
        return ClosedLink(0);
    }
    // The product check accepted and the chain run to its end, so that the gateway client exists.
    void AcceptProduct() {
        m_Script.loadAllWaits.reset();
        server().SetCheckAnswer(VersionServer::CheckAnswer::Accept);
        ASSERT_NE(CheckProduct(), nullptr);
        ASSERT_TRUE(RunUntil([&] { return app().m_InitSuccess; }));
        ASSERT_NE(NetGateway::Ins(), nullptr);
    }

    zvtest::Script m_Script;
    // A fresh server per run of the chain, so that its connections count from 0.
    std::unique_ptr<VersionServer> m_Peer;
    std::unique_ptr<Player> m_Player;
    Main* m_Main = nullptr;
};

TEST(NetUpdateInitTest, RefusesAMissingOrOverlongProduct) {
    zvtest::ResetGlobals();
    struct Case {
        uint32_t version;
        std::string product;
        bool accepted;
        std::string error;
    } cases[] = {
        {1, "qeb", true, ""},
        {1, std::string(64, 'p'), true, ""},
        {1, std::string(65, 'p'), false, "product config length error: 65"},
        {0, "qeb", false, "please config version or product."},
        {1, "", false, "please config version or product."},
    };
    for (const Case& c : cases) {
        platform::engine::EngineLog::Instance().ClearRecent();
        NetUpdate update;
        EXPECT_EQ(update.Init(c.version, c.product), c.accepted) << c.product.size();
        EXPECT_EQ(update.m_ConnClient != nullptr, c.accepted);
        if (!c.error.empty()) {
            auto messages = zvtest::LoggedMessages();
            EXPECT_NE(std::find(messages.begin(), messages.end(), c.error), messages.end())
                << c.error;
        }
    }
}

TEST_F(NetUpdateTest, ProductCheckRequestIsExactlyTheseBytesInItsFrame) {
    server().SetCheckAnswer(VersionServer::CheckAnswer::Silent);
    m_Player->RunFrames(1);
    auto link = server().Peer().WaitLink(0, kWait);
    ASSERT_NE(link, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !link->Payloads().empty(); }));
    const Bytes request{0x01, 0x01, 0x00, 0x00, 0x00, 0x04, 0x71, 0x65, 0x62, 0x00};
    EXPECT_EQ(link->Payloads().front(), request);
    // On the wire: the length (12, counting itself), then the request scrambled with the send
    // key that the key frame gave.
    Bytes scrambled = request;
    TcpEnDecode::Scramble(scrambled.data(), scrambled.size(),
                          TcpEnDecode::GetEncryptKey(VersionServer::kKeySendValue));
    Bytes frame{0x0C, 0x00};
    frame.insert(frame.end(), scrambled.begin(), scrambled.end());
    EXPECT_EQ(link->RawReceived(), frame);
    EXPECT_EQ(Status(), Config::CS3);
}

struct CheckCase {
    const char* name;
    VersionServer::CheckAnswer answer;
    Bytes literal;
    std::string status;
    bool checked;
    std::string error;
};

std::vector<CheckCase> CheckCases() {
    using Answer = VersionServer::CheckAnswer;
    return {
        {"Accepted", Answer::Accept, {}, Config::CS8, true, ""},
        {"Maintenance", Answer::Maintenance, {}, Config::CS5, true, ""},
        {"Refused",
         Answer::Refuse,
         {},
         Config::CS4,
         false,
         "the check product info failed, " + kProductText},
        {"FourBytes",
         Answer::Short,
         {},
         Config::CS3,
         false,
         "the check product info protocol error, " + kProductText},
        {"LengthsPastTheEnd",
         Answer::Truncated,
         {},
         Config::CS3,
         false,
         "the check product info protocol error, " + kProductText},
        {"NegativeLength",
         Answer::NegativeLength,
         {},
         Config::CS3,
         false,
         "the check product info protocol error, " + kProductText},
        {"UnknownId",
         Answer::Auto,
         {0x07, 0x00, 0x00},
         Config::CS3,
         false,
         "update process data is error: 7"},
    };
}

class ProductCheckAnswerTest : public NetUpdateTest,
                               public ::testing::WithParamInterface<CheckCase> {};

TEST_P(ProductCheckAnswerTest, ShowsItsStatusLine) {
    const CheckCase& c = GetParam();
    server().SetCheckAnswer(c.answer);
    if (!c.literal.empty()) {
        server().SetLiteralAnswer(c.literal);
    }
    ASSERT_NE(CheckProduct(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return Status() == c.status; })) << Status();
    EXPECT_EQ(update().m_CheckVersionSuccess, c.checked);
    if (!c.error.empty()) {
        EXPECT_TRUE(Logged(c.error)) << c.error;
    }
    EXPECT_EQ(server().Requests().size(), 1u);
    EXPECT_FALSE(app().m_InitSuccess);
}

INSTANTIATE_TEST_SUITE_P(Answers, ProductCheckAnswerTest, ::testing::ValuesIn(CheckCases()),
                         zvtest::CaseName{});

TEST_F(NetUpdateTest, AcceptedAnswerIsReadFieldByField) {
    // port 0x271E, accepted, root "cdn", gateway "gw", each followed by a byte passed over, then
    // open, has-update, payment and review.
    server().SetLiteralAnswer({0x01, 0x1E, 0x27, 0x01, 0x03, 0x02, 'c', 'd', 'n', 0xEE, 'g', 'w',
                               0xEE, 0x01, 0x01, 0x01, 0x01});
    ASSERT_NE(CheckProduct(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return Status() == Config::CS8; }));
    EXPECT_TRUE(update().m_CheckVersionSuccess);
    EXPECT_EQ(update().m_GatewayPort, 0x271E);
    EXPECT_EQ(update().m_BaseURL, "cdn");
    EXPECT_EQ(update().m_GatewayAddress, "gw");
    EXPECT_TRUE(update().m_Enable);
    EXPECT_TRUE(update().m_HasUpdate);
    EXPECT_TRUE(update().m_IsIOSRedeem);
    EXPECT_TRUE(update().m_IsAudit);
    EXPECT_EQ(AddressableResURLUtil::GetCDN_ROOT_URL(), "cdn");
    if (DataAnalytics::Ins().m_IsInitSuccess) {
        EXPECT_TRUE(DataAnalytics::Ins().m_IsStopReport) << "review mode stops analytics";
    }
}

TEST_F(NetUpdateTest, AcceptedAnswerWithAnEmptyRootStillPassesOverItsSeparator) {
    // Root length 0: the byte after it is still the separator, not the gateway address.
    server().SetLiteralAnswer(
        {0x01, 0x10, 0x27, 0x01, 0x00, 0x02, 0x00, 'g', 'w', 0x00, 0x01, 0x00, 0x01, 0x02});
    ASSERT_NE(CheckProduct(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return Status() == Config::CS8; }));
    EXPECT_EQ(update().m_BaseURL, "");
    EXPECT_EQ(update().m_GatewayAddress, "gw");
    EXPECT_TRUE(update().m_Enable);
    EXPECT_FALSE(update().m_HasUpdate);
    EXPECT_TRUE(update().m_IsIOSRedeem);
    EXPECT_FALSE(update().m_IsAudit) << "a flag is set only by the byte 1";
}

TEST_F(NetUpdateTest, GatewayRequestIsExactlyTheseBytes) {
    AcceptProduct();
    server().SetUrlAnswer(VersionServer::UrlAnswer::Silent);
    LoginServerManager::LoginServer(0x01020304, "s1", true);
    auto link = server().Peer().WaitLink(1, kWait);
    ASSERT_NE(link, nullptr);
    ASSERT_TRUE(RunUntil([&] { return !link->Payloads().empty(); }));
    EXPECT_EQ(link->Payloads().front(), (Bytes{0x02, 0x01, 0x00, 0x00, 0x00, 0x04, 0x03, 0x02, 0x01,
                                               0x04, 0x71, 0x65, 0x62, 0x00}));
}

struct UrlCase {
    const char* name;
    VersionServer::UrlAnswer answer;
    bool found;
    std::string error;
};

std::vector<UrlCase> UrlCases() {
    using Answer = VersionServer::UrlAnswer;
    const std::string serverText = ", product: qeb, serverID:5";
    return {
        {"Found", Answer::Auto, true, ""},
        {"UnknownServer", Answer::NotFound, false,
         "the get product url info failed, version: 1" + serverText},
        {"ThreeBytes", Answer::Short, false,
         "the get product url info protocol error, version: 1" + serverText},
        {"LengthPastTheEnd", Answer::Truncated, false,
         "the get product url info protocol error, version: 1" + serverText},
        {"NegativeLength", Answer::NegativeLength, false,
         "the get product url info protocol error, version: 1" + serverText},
    };
}

class GatewayAddressAnswerTest : public NetUpdateTest,
                                 public ::testing::WithParamInterface<UrlCase> {};

TEST_P(GatewayAddressAnswerTest, EndsTheVersionClientsTurn) {
    const UrlCase& c = GetParam();
    AcceptProduct();
    server().SetGateway(5, {"10.1.2.3", 9911});
    server().SetUrlAnswer(c.answer);
    LoginServerManager::LoginServer(5, "fifth", true);
    EXPECT_TRUE(app().m_NetUpdateToUpdate);
    EXPECT_EQ(Status(), Config::CS23);
    ASSERT_NE(ClosedLink(1), nullptr);
    ASSERT_TRUE(RunUntil([&] { return !app().m_NetUpdateToUpdate; }));
    EXPECT_EQ(update().m_GetURLSuccess, c.found);
    NetGateway& gateway = *NetGateway::Ins();
    if (c.found) {
        EXPECT_EQ(update().m_GatewayAddress, "10.1.2.3");
        EXPECT_EQ(update().m_GatewayPort, 9911);
        EXPECT_EQ(gateway.m_ServerID, 5u);
        EXPECT_EQ(gateway.m_ServerName, "fifth");
        EXPECT_EQ(gateway.m_ConnectAddress, "10.1.2.3");
        EXPECT_EQ(gateway.m_ConnectPort, 9911);
    } else {
        EXPECT_TRUE(Logged(c.error)) << c.error;
        EXPECT_EQ(gateway.m_ConnectAddress, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, GatewayAddressAnswerTest, ::testing::ValuesIn(UrlCases()),
                         zvtest::CaseName{});

TEST_F(NetUpdateTest, GatewayRequestWithoutAServerClosesWithoutSending) {
    AcceptProduct();
    app().m_NetUpdateToUpdate = true;
    update().Reset();
    update().StartConnect(Config::GetUPDATE_SERVER_URL(), Config::GetUPDATE_SERVER_PORT());
    auto link = ClosedLink(1);
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->Payloads().empty());
    EXPECT_TRUE(Logged(
        "the update version or product or serverID error, version: 1, product:qeb, serverID:0"));
}

TEST_F(NetUpdateTest, KeyFrameAfterBothAnswersClosesTheConnection) {
    AcceptProduct();
    server().SetGateway(5, {"10.1.2.3", 9911});
    LoginServerManager::LoginServer(5, "fifth", true);
    ASSERT_TRUE(RunUntil([&] { return update().m_GetURLSuccess; }));
    app().m_NetUpdateToUpdate = true;
    update().StartConnect(Config::GetUPDATE_SERVER_URL(), Config::GetUPDATE_SERVER_PORT());
    auto link = ClosedLink(2);
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->Payloads().empty());
    EXPECT_TRUE(Logged("update request protocol is error."));
}

}  // namespace

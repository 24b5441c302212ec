// The publisher bridge as the game uses it: the login and its token, the server-list request it
// starts with its retries, the re-login, purchases, rewarded videos with the sound muted around
// them, and the role reports, each checked against the calls the bridge recorded.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "app/App.h"
#include "app/LoginFlow.h"
#include "config/ConfigExport.h"
#include "config/ConfigManager.h"
#include "core/Config.h"
#include "data/DataManager.h"
#include "data/LoginData.h"
#include "net/NetClient.h"
#include "net/NetClientMsg.h"
#include "net/NetGateway.h"
#include "net/NetUpdate.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineLog.h"
#include "platform/sdk/PublisherBridge.h"
#include "services/NuvoSDK.h"
#include "services/SDK.h"
#include "services/WebRequestManager.h"
#include "testpeer/ServerListServer.h"
#include "tests/support/CaseName.h"
#include "tests/support/ServiceTestSupport.h"
#include "tests/support/SoundScene.h"
#include "ui/core/UIManager.h"
#include "ui/core/UINotifyPanel.h"
#include "ui/core/UIWndManager.h"
#include "ui/lobby/UIFirstPanel.h"
#include "world/World.h"

using namespace game;
using platform::sdk::BridgeCall;
using platform::sdk::BridgeValue;
using platform::sdk::PublisherBridge;
using Args = std::vector<BridgeValue>;

namespace {

PublisherBridge& Bridge() {
    return PublisherBridge::Instance();
}

constexpr uint32_t kRoleID = 1234;
constexpr uint32_t kServerID = 3;
// Marks a role id as a remote player's. Combined with kRoleID it gives 536870912 + 1234 =
// 536872146, the number in the expected error lines below.
constexpr uint32_t kRemoteBit = 0x20000000u;

// A loopback port that takes connections and closes them at once, so that every HTTPS request
// sent to it ends in a connection error; it counts the connections.
class ClosingListener {
public:
    // The zeroed address asks for port 0, so the system picks a free port and getsockname reads it
    // back. If a step fails, m_Port stays 0 and no thread starts, which is why the test checks the
    // port before using it.
    ClosingListener() {
        m_Socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (::bind(m_Socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(m_Socket, 8) != 0 ||
            ::getsockname(m_Socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        m_Port = ntohs(address.sin_port);
        m_Thread = std::thread([this] {
            for (;;) {
                // Blocks until a client connects or the destructor shuts the socket down; the
                // failed accept is what ends the loop.
                int peer = ::accept(m_Socket, nullptr, nullptr);
                if (peer < 0) {
                    return;
                }
                ++m_Accepted;
                ::close(peer);
            }
        });
    }
    // Shutting the socket down wakes the thread from accept, and the join keeps it from outliving
    // the members it uses. The joinable check covers a constructor that returned before starting
    // the thread.
    ~ClosingListener() {
        ::shutdown(m_Socket, SHUT_RDWR);
        ::close(m_Socket);
        if (m_Thread.joinable()) {
            m_Thread.join();
        }
    }
    uint16_t Port() const { return m_Port; }
    int Accepted() const { return m_Accepted.load(); }

private:
    int m_Socket = -1;
    uint16_t m_Port = 0;
    std::thread m_Thread;
    // Counted on the accepting thread and read on the test's thread, hence atomic.
    std::atomic<int> m_Accepted{0};
};

// Puts together the client parts that the login, purchase and video paths reach, around a
// recording bridge. Tests call SDK or NuvoSDK, let queued messages arrive by draining, then look
// at the bridge's calls, the log and the state of the parts.
class PublisherSdkTest : public zvtest::ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // The parts are made after the base fixture is set up and destroyed before it is torn
        // down, so they live entirely inside it.
        m_Parts = std::make_unique<Parts>();
        // The cover screen builds its view from the bundled package, on the UI root's toolkit.
        platform::engine::Application::Instance().SetDataPath(std::string(ZV_SOURCE_DIR) + "/data");
        ASSERT_TRUE(P().ui.Init());
        P().panel.Init();
        ASSERT_TRUE(P().ui.GameInit());
        ASSERT_TRUE(P().update.Init(Config::VERSION, Config::PRODUCT));
        ASSERT_TRUE(P().gateway.Init());
        ASSERT_TRUE(P().client.Init());
        // The text that purchases use as the product name when the pack has no description of its
        // own.
        P().config.m_Languages[LAN_TYPE::UI]["gift"] = "礼包";
        P().app.m_World = std::make_unique<World>();
        // Makes the receiver for the bridge's messages; without it a login or video result would
        // find nobody to take it.
        NuvoSDK::Init();
        m_Sound = std::make_unique<zvtest::SoundScene>();
    }
    // The receiver goes first, so that no late bridge message reaches parts that are being taken
    // down. Web requests end before the server they talk to, and the UI is shut down while the
    // other parts still exist.
    void TearDown() override {
        NuvoSDK::UnInit();
        m_Sound.reset();
        WebRequestManager::Ins().UnInit();
        m_List.reset();
        P().ui.UnInit();
        m_Parts.reset();
        ServiceTest::TearDown();
    }

    // The client player of this session's server, with the session's server.
    Player* AddClientPlayer(uint32_t id = kRoleID, int32_t level = 7) {
        World& world = *P().app.m_World;
        Player* player = world.NewPlayer(id);
        player->m_Level = level;
        world.m_ClientPlayerID = id;
        P().client.m_ServerID = kServerID;
        P().client.m_ServerName = "s3";
        return player;
    }

    // The server-list endpoint on loopback, trusted by the client's settings.
    testpeer::ServerListServer& StartList() {
        // The server must be started before its address and certificate file can be put into the
        // settings, and both settings are in place before the request manager's Init.
        m_List = std::make_unique<testpeer::ServerListServer>();
        EXPECT_TRUE(m_List->Start(m_CertDir.Path()));
        EXPECT_TRUE(Config::SetSetting("SERVER_LIST_URL", m_List->Url()));
        EXPECT_TRUE(Config::SetSetting("SERVER_LIST_CA_FILE", m_List->CertificateFile()));
        WebRequestManager::Ins().Init();
        return *m_List;
    }

    // The cover screen's status lines since the test began, in order.
    static std::vector<std::string> StatusLines() {
        const std::string prefix = "cover screen: ";
        std::vector<std::string> lines;
        for (const auto& line : platform::engine::EngineLog::Instance().Recent()) {
            std::size_t at = line.text.find(prefix);
            if (at != std::string::npos) {
                lines.push_back(line.text.substr(at + prefix.size()));
            }
        }
        return lines;
    }

    // Collects the arguments of each recorded call of that name. An empty result means the call
    // was not made, while one empty Args inside it means that it was made once without arguments.
    static std::vector<Args> ArgsOf(const std::string& name) {
        std::vector<Args> args;
        for (const BridgeCall& call : Bridge().Calls(name)) {
            args.push_back(call.m_Args);
        }
        return args;
    }

    // Members are destroyed in reverse order of declaration, so the network parts go before the
    // app, the data and the UI, and the configuration goes last.
    struct Parts {
        ConfigManager config;
        UIFirstPanel panel;
        UIManager ui;
        DataManager data;
        App app;
        NetUpdate update;
        NetGateway gateway;
        NetClient client;
    };
    std::unique_ptr<Parts> m_Parts;
    Parts& P() { return *m_Parts; }
    zvtest::TempDir m_CertDir;
    std::unique_ptr<testpeer::ServerListServer> m_List;
    std::unique_ptr<zvtest::SoundScene> m_Sound;
};

TEST_F(PublisherSdkTest, RefusedLoginShowsTheFailureAtOnce) {
    // A non-zero answer is a refusal, so the failure text appears inside the Login call, before
    // any draining.
    Bridge().SetAnswer("login", int32_t{1});
    SDK::Ins().Login();
    EXPECT_EQ(P().panel.m_Desc, Config::CS14);
    EXPECT_EQ(StatusLines(), std::vector<std::string>{Config::CS14});
    EXPECT_EQ(ArgsOf("login"), std::vector<Args>{Args{}});
    EXPECT_EQ(P().gateway.m_Account, "");

    // Nothing retries the login; a token arriving without a pending login is dropped.
    Bridge().SendMessage(PublisherBridge::kLoginResult,
                         PublisherBridge::MakeLoginToken("late", "token"));
    zvtest::DrainAll();
    // The refusal has already used up the login's callback, so the late token is logged and the
    // account stays empty.
    EXPECT_EQ(zvtest::LogLines("nuvo sdk login result callback is null."), 1);
    EXPECT_EQ(P().gateway.m_Account, "");
}

// The uid alone is not enough: with an empty credential the flow goes straight to the failure
// text, without showing CS21 and without querying the server list.
TEST_F(PublisherSdkTest, TokenWithAnEmptyCredentialStartsNoRequest) {
    testpeer::ServerListServer& list = StartList();
    Bridge().SetAccount("u-1", "");
    SDK::Ins().Login();
    EXPECT_EQ(P().panel.m_Desc, "") << "the token comes later than the call";
    zvtest::DrainAll();
    EXPECT_EQ(StatusLines(), std::vector<std::string>{Config::CS14});
    EXPECT_EQ(P().gateway.m_Account, "");
    EXPECT_TRUE(list.Queries().empty());
}

TEST_F(PublisherSdkTest, GoodTokenAsksForTheAccountsServersWithItsCredential) {
    testpeer::ServerListServer& list = StartList();
    list.SetBody(testpeer::ServerListServer::MakeBody({{"g", {{1, "one", 3}}}}, 0, 0));
    Bridge().SetAccount("player 7", "cred&7");
    SDK::Ins().Login();
    ASSERT_TRUE(zvtest::DrainUntil([&] { return P().panel.m_Desc == Config::CS22; }));
    EXPECT_EQ(StatusLines(), (std::vector<std::string>{Config::CS21, Config::CS22}));
    EXPECT_EQ(P().gateway.m_Account, "player 7");
    EXPECT_EQ(P().gateway.m_Password, "cred&7");
    auto queries = list.Queries();
    ASSERT_EQ(queries.size(), 1u);
    // Both values are percent-encoded: the space becomes %20 and the ampersand %26. A bare
    // ampersand would end the tk value after "cred".
    EXPECT_EQ(queries[0].m_Target, "/api/serverlist?ac=player%207&tk=cred%267");
    // A request that succeeds at the first attempt leaves the retry allowance whole.
    EXPECT_EQ(P().app.m_LoginFlow->m_GetServerListInfoRetryCount,
              Config::GET_SERVER_LIST_INFO_RETRY_COUNT);
    // The log is searched for both spellings, since a logged address would hold the encoded one.
    EXPECT_FALSE(zvtest::LogMentions("cred&7"));
    EXPECT_FALSE(zvtest::LogMentions("cred%267"));
}

TEST_F(PublisherSdkTest, FourConnectionErrorsThenTheServerListFailure) {
    ClosingListener closing;
    ASSERT_NE(closing.Port(), 0);
    ASSERT_TRUE(Config::SetSetting(
        "SERVER_LIST_URL",
        "https://127.0.0.1:" + std::to_string(closing.Port()) + "/api/serverlist"));
    WebRequestManager::Ins().Init();
    // Hands the token over directly, without a bridge login, because just the request and its
    // retries matter here.
    SDK::Ins().GetLoginToken(PublisherBridge::MakeLoginToken("u-2", "r-2"));
    // The longer limit leaves room for all the attempts and for what passes between them.
    ASSERT_TRUE(zvtest::DrainUntil([&] { return P().panel.m_Desc == Config::CS15; }, 20000));
    EXPECT_EQ(closing.Accepted(), 4);
    EXPECT_EQ(P().app.m_LoginFlow->m_GetServerListInfoRetryCount, 0);
    // CS21 appears once, so the retries do not show their status again, and the failure text comes
    // only after the counter has reached 0.
    EXPECT_EQ(StatusLines(), (std::vector<std::string>{Config::CS21, Config::CS15}));
}

TEST_F(PublisherSdkTest, SecondLoginResultIsLoggedAndDropped) {
    // Both results are sent while the login call is still running, but they are queued until the
    // drain. The first takes the callback and, being "{}" without a credential, shows CS14; the
    // second finds no callback left.
    Bridge().SetHandler("login", [](const BridgeCall&) {
        Bridge().SendMessage(PublisherBridge::kLoginResult, "{}");
        Bridge().SendMessage(PublisherBridge::kLoginResult, "{}");
        return BridgeValue{int32_t{0}};
    });
    SDK::Ins().Login();
    zvtest::DrainAll();
    EXPECT_EQ(StatusLines(), std::vector<std::string>{Config::CS14});
    EXPECT_EQ(zvtest::LogLines("nuvo sdk login result callback is null."), 1);
}

TEST_F(PublisherSdkTest, LoginWithoutCallbackAsksNothing) {
    // The missing callback is noticed before the bridge is asked, so no login starts whose result
    // nobody could receive.
    NuvoSDK::Login(nullptr);
    EXPECT_EQ(zvtest::LogLines("nuvo sdk get login result callback is null."), 1);
    EXPECT_EQ(Bridge().CallCount("login"), 0u);
}

// Fakes the state of a role that is logged in, delivers a re-login result and checks that the
// session is cleared and exactly one new login begins. Each value checked afterwards is first set
// to something else, so a reset that no longer happens makes its check fail.
TEST_F(PublisherSdkTest, ReLoginEndsThePreviousAccountAndLogsInAgain) {
    ChatWrapper& chat = SDK::Ins().m_ChatWrapper;
    chat.m_IsIMSDKLogin = true;
    chat.m_ISIMSDKLoginSuccess = true;
    chat.m_IsIMSDKGroupSocialJoin = true;
    // The two literals join into one id, "40000030000001234".
    chat.m_LoginUserID =
        "4000003"
        "0000001234";
    chat.m_LoginUserRoleID = kRoleID;
    chat.m_LoginUserServerID = kServerID;
    P().ui.m_WndMgr->ShowPanel(UI_WND::WT_Main);
    P().ui.m_WndMgr->ShowPanel(UI_WND::WT_ConnectServerPanel);
    P().data.m_Login.InitExternServerList({ServerGroupInfo{}});
    P().data.m_IsReconnectDate = true;
    P().panel.SetDesc(Config::CS23);
    World& world = *P().app.m_World;
    world.m_ClientPlayerID = kRoleID;
    world.m_FrameLoopUpdate = false;
    NetClientMsg& messages = *P().client.m_NetClientMsg;
    // Parks a request that belongs to the old role. If it survived the re-login it could be sent
    // for the next role, so the cached id must return to client_gs_connection_begin and the text
    // to empty.
    messages.CacheSend(c2s_request_buy_shop_goods, 1, 2, 3, 4, 5, "parked");
    platform::engine::Application::Instance().SetBackgroundLoadingPriority(
        platform::engine::ThreadPriority::High);
    // An answer of 0 leaves the new login pending. A refusal would put the failure text over CS13,
    // which is expected on the panel below.
    Bridge().SetAnswer("login", int32_t{0});

    // The message is only queued here; the re-login work happens in the drain.
    Bridge().SendMessage(PublisherBridge::kReLoginResult, "");
    EXPECT_EQ(Bridge().CallCount("login"), 0u) << "results arrive between frames";
    zvtest::DrainAll();

    EXPECT_FALSE(chat.m_IsIMSDKLogin);
    EXPECT_FALSE(chat.m_ISIMSDKLoginSuccess);
    EXPECT_FALSE(chat.m_IsIMSDKGroupSocialJoin);
    EXPECT_EQ(chat.m_LoginUserID, "");
    EXPECT_EQ(chat.m_LoginUserRoleID, 0u);
    // The game-server session of the previous role is gone, with its parked request.
    EXPECT_EQ(world.m_ClientPlayerID, 0u);
    EXPECT_TRUE(world.m_FrameLoopUpdate);
    EXPECT_EQ(messages.m_CacheProtoID, client_gs_connection_begin);
    EXPECT_EQ(messages.m_CacheParamStr, "");
    EXPECT_FALSE(P().ui.m_WndMgr->GetPanel(UI_WND::WT_Main)->IsShow());
    EXPECT_FALSE(P().ui.m_WndMgr->GetPanel(UI_WND::WT_ConnectServerPanel)->IsShow());
    EXPECT_TRUE(P().data.m_Login.m_GroupList.empty());
    EXPECT_FALSE(P().data.m_IsReconnectDate);
    EXPECT_EQ(P().panel.m_Desc, Config::CS13);
    ASSERT_TRUE(P().panel.m_View);
    EXPECT_TRUE(P().panel.m_View->visible());
    EXPECT_EQ(platform::engine::Application::Instance().GetBackgroundLoadingPriority(),
              platform::engine::ThreadPriority::BelowNormal);
    EXPECT_EQ(Bridge().CallCount("login"), 1u);
}

// The amount is multiplied by 100, so 12 goes out as 1200, and the pack id 101 is sent as text.
// The server id is checked but is not among the arguments sent. No pack row is set up here, so the
// name is the "gift" text.
TEST_F(PublisherSdkTest, PurchaseGoesToThePublisherInHundredths) {
    AddClientPlayer();
    P().update.m_IsIOSRedeem = true;
    SDK::Ins().Pay("order-1", 12, 101, kServerID, "ext");
    EXPECT_EQ(ArgsOf("payFixed"),
              (std::vector<Args>{Args{std::string("order-1"), std::string("101"),
                                      std::string("礼包"), int32_t{1}, int32_t{1200},
                                      std::string("CNY"), std::string("ext"), false}}));
}

TEST_F(PublisherSdkTest, PurchaseNamesAListedPackByItsDescription) {
    AddClientPlayer();
    P().update.m_IsIOSRedeem = true;
    // The name is found in two steps: row 101 gives the description id 9001, and that number as
    // text is the key into the RedeemTB language table. Pack 102 has no row and falls back to the
    // "gift" text.
    P().config.m_Configs = std::make_unique<ConfigExport>();
    RedeemSetting pack;
    pack.redeemid = 101;
    pack.desc = 9001;
    ASSERT_TRUE(P().config.m_Configs->m_RedeemSettings.Insert(101, pack));
    P().config.m_Languages[LAN_TYPE::RedeemTB]["9001"] = "月卡";
    SDK::Ins().Pay("order-2", 30, 101, kServerID, "");
    SDK::Ins().Pay("order-3", 30, 102, kServerID, "");
    auto sent = ArgsOf("payFixed");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0][2], BridgeValue{std::string("月卡")});
    EXPECT_EQ(sent[1][2], BridgeValue{std::string("礼包")}) << "a pack without a row";
}

// Names each parameterised case after the name in its row.
struct PurchaseCheckCase {
    const char* name;
    bool redeem;
    // Without a value the test adds no player at all, which differs from a player with a wrong id.
    std::optional<uint32_t> playerID;  // nullopt: no client player
    int32_t level;
    std::string order;
    int32_t amount;
    uint32_t serverID;
    const char* error;   // the error line, or null
    const char* notice;  // the error notice, or null
};

// Each row changes one thing in a purchase that would otherwise go through: order "o", amount 12,
// level 7, server 3. In the last row 21474837 * 100 is 2147483700, just above the 32-bit limit of
// 2147483647, while 21474836 would still fit; that row passes the game's own checks and is stopped
// in NuvoSDK, as its error line shows.
const PurchaseCheckCase kPurchaseCheckCases[] = {
    {"PurchasesClosed", false, kRoleID, 7, "o", 12, kServerID, nullptr, Config::CS1001},
    {"NoClientPlayer", true, std::nullopt, 7, "o", 12, kServerID, "pay not found player.", nullptr},
    {"PlayerOfAnotherServer", true, kRoleID | kRemoteBit, 7, "o", 12, kServerID,
     "pay remote player id: 536872146", nullptr},
    {"PrePayForAnotherServer", true, kRoleID, 7, "o", 12, kServerID + 1, "pay server id not match.",
     nullptr},
    {"AmountZero", true, kRoleID, 7, "o", 0, kServerID, "pay param error.", nullptr},
    {"NegativeAmount", true, kRoleID, 7, "o", -12, kServerID, "pay param error.", nullptr},
    {"NoOrderId", true, kRoleID, 7, "", 12, kServerID, "pay param error.", nullptr},
    {"LevelZero", true, kRoleID, 0, "o", 12, kServerID, "pay param error.", nullptr},
    {"HundredthsBeyond32Bits", true, kRoleID, 7, "o", 21474837, kServerID,
     "nuvo sdk pay failed: param error.", nullptr},
};

class PurchaseCheckTest : public PublisherSdkTest,
                          public ::testing::WithParamInterface<PurchaseCheckCase> {};

TEST_P(PurchaseCheckTest, PurchaseStopsOnTheFailedCheck) {
    const PurchaseCheckCase& c = GetParam();
    if (c.playerID) {
        AddClientPlayer(*c.playerID, c.level);
    }
    P().update.m_IsIOSRedeem = c.redeem;
    SDK::Ins().Pay(c.order, c.amount, 101, c.serverID, "ext");
    EXPECT_EQ(Bridge().CallCount("payFixed"), 0u);
    if (c.error != nullptr) {
        EXPECT_EQ(zvtest::LogLines(c.error), 1);
    }
    auto* notify = dynamic_cast<UINotifyPanel*>(P().ui.m_WndMgr->GetPanel(UI_WND::WT_NotifyPanel));
    ASSERT_NE(notify, nullptr);
    // The notices are compared in every row, so a row without one also proves that the player is
    // shown nothing. Only closed purchases tell the player.
    EXPECT_EQ(notify->m_ErrorNotices, c.notice != nullptr ? std::vector<std::string>{c.notice}
                                                          : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Checks, PurchaseCheckTest, ::testing::ValuesIn(kPurchaseCheckCases),
                         zvtest::CaseName{});

struct VideoRefusalCase {
    const char* name;
    int32_t goodID;
    // Without a value there is no client player.
    std::optional<uint32_t> playerID;
    const char* error;
};

// Rows with a null error state no expected line, so the test checks only the result code and the
// absence of effects for them.
const VideoRefusalCase kVideoRefusalCases[] = {
    {"GoodsIdZero", 0, kRoleID, nullptr},
    {"NegativeGoodsId", -3, kRoleID, nullptr},
    {"NoClientPlayer", 9, std::nullopt, nullptr},
    {"PlayerOfAnotherServer", 9, kRoleID | kRemoteBit, "video show remote player id: 536872146"},
};

class VideoRefusalTest : public PublisherSdkTest,
                         public ::testing::WithParamInterface<VideoRefusalCase> {};

TEST_P(VideoRefusalTest, VideoRefusedByTheGameTouchesNeitherSoundNorBridge) {
    const VideoRefusalCase& c = GetParam();
    if (c.playerID) {
        AddClientPlayer(*c.playerID);
    }
    std::vector<int32_t> codes;
    SDK::Ins().ShowVideo(c.goodID, "pack", [&](int32_t code) { codes.push_back(code); });
    // The callback runs inside ShowVideo, since nothing is drained before this check. A refused
    // video still answers its caller, exactly once.
    EXPECT_EQ(codes, std::vector<int32_t>{NuvoSDK::VIDEO_REFUSED});
    // Looks at calls of any name, not just showVideo.
    EXPECT_TRUE(Bridge().Calls().empty());
    EXPECT_TRUE(m_Sound->MusicActions().empty());
    EXPECT_FALSE(ESound::GetMUTE());
    if (c.error != nullptr) {
        EXPECT_EQ(zvtest::LogLines(c.error), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Refusals, VideoRefusalTest, ::testing::ValuesIn(kVideoRefusalCases),
                         zvtest::CaseName{});

// The player and the goods id are valid here, so the missing callback alone stops the request.
TEST_F(PublisherSdkTest, VideoWithoutCallbackIsLoggedAndDropped) {
    AddClientPlayer();
    SDK::Ins().ShowVideo(9, "pack", nullptr);
    EXPECT_EQ(zvtest::LogLines("video show callback is null."), 1);
}

struct VideoAnswerCase {
    const char* name;
    std::optional<int32_t> answer;     // nullopt: the default, 0 and a later result
    std::optional<std::string> later;  // the result delivered later, if any
    int32_t code;
    const char* error;
    // The info lines of the request and of its result (nullptr: none).
    const char* asked;
    const char* ended;
};

constexpr const char* kPlays = "video: the publisher plays one";

// A non-zero answer from showVideo is already the result, whereas 0 means that a result follows as
// a message. Results that cannot be read become VIDEO_REFUSED. The value 4294967296 is 2 to the
// power of 32: cut to 32 bits it would turn into 0 and pass for a video watched to the end, so it
// has to be rejected as an error.
const VideoAnswerCase kVideoAnswerCases[] = {
    {"AnswerThreeIsTheResultNow", int32_t{3}, std::nullopt, 3, nullptr,
     "video: the publisher refused with code 3", nullptr},
    {"WatchedToTheEnd", std::nullopt, std::nullopt, 0, nullptr, kPlays,
     "video: watched to the end"},
    {"PublishersCodeLater", int32_t{0}, "-7", -7, nullptr, kPlays, "video: ended with code -7"},
    {"ResultNotANumber", int32_t{0}, "abc", NuvoSDK::VIDEO_REFUSED,
     "nuvo sdk show video result callback the code is error: abc", kPlays, nullptr},
    {"ResultBeyond32Bits", int32_t{0}, "4294967296", NuvoSDK::VIDEO_REFUSED,
     "nuvo sdk show video result callback the code is error: 4294967296", kPlays, nullptr},
    {"ResultMissing", int32_t{0}, "", NuvoSDK::VIDEO_REFUSED,
     "nuvo sdk show video result callback is null or code is null.", kPlays, nullptr},
};

class VideoAnswerTest : public PublisherSdkTest,
                        public ::testing::WithParamInterface<VideoAnswerCase> {};

// Follows one video from request to result and checks that every way of ending it calls back once,
// lifts the mute and restarts the music. A path that forgot the unmute would leave the game silent
// after the video.
TEST_P(VideoAnswerTest, VideoAnswerUnmutesTheSoundWhateverItIs) {
    const VideoAnswerCase& c = GetParam();
    const std::vector<std::string> stoppedAndPlayed = {"stop", "play"};
    AddClientPlayer();
    if (c.answer) {
        // Rows without an answer keep the bridge's default, which accepts the request and later
        // delivers the result 0 by itself.
        Bridge().SetAnswer("showVideo", *c.answer);
    }
    std::vector<int32_t> codes;
    SDK::Ins().ShowVideo(9, "pack", [&](int32_t code) { codes.push_back(code); });
    EXPECT_EQ(ArgsOf("showVideo"), std::vector<Args>{Args{true}});
    // Only the row that answers 3 is finished at this point; a missing answer and an answer of 0
    // both leave the video playing.
    bool answeredNow = c.answer.has_value() && *c.answer != 0;
    // With an immediate result the sound has been muted and unmuted again before ShowVideo
    // returns, so it is already audible here.
    EXPECT_EQ(ESound::GetMUTE(), !answeredNow) << "muted while the video plays";
    if (!answeredNow) {
        EXPECT_EQ(m_Sound->MusicActions(), std::vector<std::string>{"stop"});
        EXPECT_FALSE(m_Sound->Music().IsPlaying());
    }
    // An empty string is still delivered as a result; only a row without a value sends nothing.
    if (c.later) {
        Bridge().SendMessage(PublisherBridge::kShowVideoResult, *c.later);
    }
    zvtest::DrainAll();
    EXPECT_EQ(codes, std::vector<int32_t>{c.code});
    EXPECT_FALSE(ESound::GetMUTE());
    // The immediate result also passes through stop and play, so the same list holds for every
    // row.
    EXPECT_EQ(m_Sound->MusicActions(), stoppedAndPlayed);
    EXPECT_EQ(m_Sound->Music().GetTime(), 0.0f) << "played again from the start";
    if (c.error != nullptr) {
        EXPECT_EQ(zvtest::LogLines(c.error), 1);
    }
    // Gathers every video line, so that an unexpected extra one fails the comparison as well.
    // Searching for the text right after a colon keeps out the error lines, which merely mention a
    // video.
    std::vector<std::string> told;
    for (const auto& line : platform::engine::EngineLog::Instance().Recent()) {
        // After the time stamp.
        if (const auto at = line.text.find(": video: "); at != std::string::npos) {
            // Skips the colon and the space before the message, so the text starts with "video:".
            told.push_back(line.text.substr(at + 2));
        }
    }
    // Rows whose result could not be read expect only the request's line, because the error line
    // takes the place of the ending.
    std::vector<std::string> expected = {c.asked};
    if (c.ended != nullptr) {
        expected.emplace_back(c.ended);
    }
    EXPECT_EQ(told, expected);
}

INSTANTIATE_TEST_SUITE_P(Answers, VideoAnswerTest, ::testing::ValuesIn(kVideoAnswerCases),
                         zvtest::CaseName{});

TEST_F(PublisherSdkTest, VideoResultWithoutRequestIsLoggedAndDropped) {
    // Calls the receiver directly, with no video pending; even a well-formed "0" is dropped
    // because there is no callback to give it to.
    NuvoSDK::Ins()->ShowVideoResultCallback("0");
    EXPECT_EQ(zvtest::LogLines("nuvo sdk show video result callback is null or code is null."), 1);
    // Goes past SDK's own check to show that NuvoSDK also refuses a null callback before it
    // reaches the bridge.
    NuvoSDK::ShowVideo(true, nullptr);
    EXPECT_EQ(zvtest::LogLines("nuvo sdk show video result callback is null."), 1);
    EXPECT_EQ(Bridge().CallCount("showVideo"), 0u);
}

// The role id as text, used both as the expected id argument and as the role's name. It stands
// above the table because the rows copy it during static initialisation, which follows the order
// of definition within the file.
const std::string kRole = std::to_string(kRoleID);

struct RoleReportCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table capture nothing. They run inside the
    // test, after the fixture has set up the services.
    void (*report)();
    const char* bridgeCall;
    std::vector<Args> sent;  // empty: nothing reaches the bridge
    const char* error;
};

// Two layers check the arguments. Lines starting with "report to" come from the game's side, those
// starting with "nuvo sdk" from the wrapper behind it: a VIP level of -1 stops at the first, while
// 0 passes it and stops at the second. Server ids reach the bridge as text, 3 as "3", and the
// create-role report moves its last argument, 2, ahead of the server. The login-role report has no
// bridge call, hence its empty name.
const RoleReportCase kRoleReportCases[] = {
    {"InitService",
     [] { SDK::Ins().ReportToInitServiceLog(kRoleID, kRole, 1, kServerID, "s3"); },
     "initServiceLog",
     {Args{kRole, kRole, int32_t{1}, std::string("3"), std::string("s3")}},
     nullptr},
    {"InitServiceWithoutServerName",
     [] { SDK::Ins().ReportToInitServiceLog(kRoleID, kRole, 1, kServerID, ""); },
     "initServiceLog",
     {},
     "report to init server log: param error."},
    {"CreateRole",
     [] { SDK::Ins().ReportToCreateRoleLog(kRoleID, kRole, kServerID, "s3", 2); },
     "createRoleLog",
     {Args{kRole, kRole, int32_t{2}, std::string("3"), std::string("s3")}},
     nullptr},
    {"CreateRoleWithoutRoleId",
     [] { SDK::Ins().ReportToCreateRoleLog(0, kRole, kServerID, "s3", 2); },
     "createRoleLog",
     {},
     "report to create role log param error."},
    {"Level",
     [] { SDK::Ins().ReportToLevelLog(kRoleID, kRole, kServerID, "s3", 5); },
     "roleUpLevelLog",
     {Args{int32_t{5}}},
     nullptr},
    {"LevelZeroGoesNowhereWithoutALine",
     [] { SDK::Ins().ReportToLevelLog(kRoleID, kRole, kServerID, "s3", 0); },
     "roleUpLevelLog",
     {},
     nullptr},
    {"LevelWithoutServerId",
     [] { SDK::Ins().ReportToLevelLog(kRoleID, kRole, 0, "s3", 5); },
     "roleUpLevelLog",
     {},
     "report to level log param error."},
    {"VipLevel",
     [] { SDK::Ins().ReportToVipLevelLog(1, 2); },
     "roleUpVipLevelLog",
     {Args{int32_t{1}, int32_t{2}}},
     nullptr},
    {"VipLevelBelowZero",
     [] { SDK::Ins().ReportToVipLevelLog(-1, 2); },
     "roleUpVipLevelLog",
     {},
     "report to vip level log param error."},
    {"VipLevelZero",
     [] { SDK::Ins().ReportToVipLevelLog(0, 2); },
     "roleUpVipLevelLog",
     {},
     "nuvo sdk role up vip level log: param error."},
    {"Gate",
     [] { SDK::Ins().ReportToGateLog("g1", "first"); },
     "roleUpGateLog",
     {Args{std::string("g1"), std::string("first")}},
     nullptr},
    {"GateWithoutName",
     [] { SDK::Ins().ReportToGateLog("g1", ""); },
     "roleUpGateLog",
     {},
     "report to role up gate log: param error."},
    {"LogoutServer",
     [] { SDK::Ins().ReportToLogoutServerLog(); },
     "logoutServer",
     {Args{}},
     nullptr},
    {"LoginRoleOnlyChecks",
     [] { SDK::Ins().ReportToLoginRoleLog(kRoleID, "", kServerID, "s3", 1); },
     "",
     {},
     "report to login role log param error: 1234, , 3, s3"},
};

// Each report, once as usual and once in review mode (the flag).
class RoleReportTest : public PublisherSdkTest,
                       public ::testing::WithParamInterface<std::tuple<RoleReportCase, bool>> {};

// Runs one report with the review flag off or on. Review mode silences the bridge but not the
// game's argument checks, so a wrong argument is still logged there.
TEST_P(RoleReportTest, RoleReportChecksItsArgumentsAndStaysQuietInReviewMode) {
    const auto& [c, audit] = GetParam();
    P().update.m_IsAudit = audit;
    c.report();
    // In review mode even a valid report must leave no call; otherwise the arguments must match
    // exactly, in number and order.
    EXPECT_EQ(ArgsOf(c.bridgeCall), audit ? std::vector<Args>{} : c.sent);
    if (c.error != nullptr) {
        // The game's own check runs in review mode too; the bridge's is never reached.
        bool bridgeCheck = std::string(c.error).starts_with("nuvo sdk");
        // For example, "VipLevelZero" expects one line normally and none in review mode, because
        // the report ends before the wrapper's check, while "VipLevelBelowZero" expects one line
        // in both.
        EXPECT_EQ(zvtest::LogLines(c.error), audit && bridgeCheck ? 0 : 1);
    }
    if (audit) {
        // Also catches a report that reaches the bridge under some other name.
        EXPECT_TRUE(Bridge().Calls().empty());
    }
}

// Combine runs each row with both values of the flag.
INSTANTIATE_TEST_SUITE_P(
    Reports, RoleReportTest,
    ::testing::Combine(::testing::ValuesIn(kRoleReportCases), ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<RoleReportCase, bool>>& info) {
        // GoogleTest needs unique names within a suite, so the suffix keeps the two runs of a row
        // apart.
        return std::string(std::get<0>(info.param).name) +
               (std::get<1>(info.param) ? "_InReviewMode" : "");
    });

// Checks that each wrapper passes its request on under the right name. The returned values are the
// ones the bridge gives when a test sets no answer.
TEST_F(PublisherSdkTest, GettersAndOtherServicesCallTheBridgeByName) {
    EXPECT_EQ(NuvoSDK::GetProductID(), "zv-local");
    EXPECT_EQ(NuvoSDK::GetPlatform(), "android");
    EXPECT_EQ(NuvoSDK::GetDeviceId(), "headless-device");
    EXPECT_EQ(NuvoSDK::PostZCUnReadMessage(), 0);
    NuvoSDK::Logout();
    NuvoSDK::ChangeAccount();
    NuvoSDK::ShowFloatMenu();
    NuvoSDK::HideFloatMenu();
    NuvoSDK::UserCenter();
    NuvoSDK::ExitGame();
    NuvoSDK::Has3rdExitView();
    NuvoSDK::OpenZCChat();
    NuvoSDK::RoleEventLog("t", "n", "p");
    // The empty name stops this call before the bridge, so "roleEventLog" appears only once in the
    // list below.
    NuvoSDK::RoleEventLog("t", "", "p");
    EXPECT_EQ(zvtest::LogLines("nuvo sdk role event log: param error."), 1);
    std::vector<std::string> names;
    for (const BridgeCall& call : Bridge().Calls()) {
        names.push_back(call.m_Name);
    }
    // Compares the complete list in order, so a wrapper that called the bridge twice, or under a
    // second name, would fail here.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "getProductID", "getPlatform", "getDeviceId", "postZCUnReadMessage",
                         "logout", "changeAccount", "showFloatMenu", "hideFloatMenu", "userCenter",
                         "exitGame", "has3rdExitView", "openZCChat", "roleEventLog"}));
    EXPECT_EQ(ArgsOf("roleEventLog"),
              (std::vector<Args>{Args{std::string("t"), std::string("n"), std::string("p")}}));
}

// Init while a receiver exists keeps the existing one, and UnInit may be repeated, as the
// fixture's teardown does once more after this test.
TEST_F(PublisherSdkTest, ReceiverLivesFromInitToUnInit) {
    NuvoSDK* first = NuvoSDK::Ins();
    ASSERT_NE(first, nullptr);
    NuvoSDK::Init();
    EXPECT_EQ(NuvoSDK::Ins(), first) << "a second receiver stays away";
    NuvoSDK::UnInit();
    NuvoSDK::UnInit();
    EXPECT_EQ(NuvoSDK::Ins(), nullptr);
    EXPECT_FALSE(Bridge().HasReceiver());
    // With no receiver the message is dropped and the log names its callback. The payload must
    // stay out of that line, because a login result carries the credential.
    Bridge().SendMessage(PublisherBridge::kLoginResult, "{\"uid\":\"u\",\"rd\":\"secret\"}");
    zvtest::DrainAll();
    EXPECT_TRUE(zvtest::LogMentions("publisher bridge: no receiver for LoginResultCallback"));
    EXPECT_FALSE(zvtest::LogMentions("secret"));
}

}  // namespace

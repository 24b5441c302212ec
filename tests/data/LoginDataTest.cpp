// The login store: the selection over the groups, the login of a publish and of a test build,
// and what a test build keeps on the device.
#include "data/LoginData.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Config.h"
#include "core/EventManager.h"
#include "core/LoginHooks.h"
#include "core/WindowSink.h"
#include "net/NetGateway.h"
#include "platform/engine/Application.h"
#include "platform/engine/StoredSettings.h"
#include "services/SDK.h"
#include "tests/support/ServiceTestSupport.h"

using namespace game;
using platform::engine::StoredSettings;

namespace {

// Always answers that this is no publish build. A test hands its address to SetIsPublish to reach
// the store's test-build branches; with nullptr in place, as in the tests that never call it, the
// store acts as a publish build.
bool TestBuild() {
    return false;
}

// The window side: writes down the events and the windows hidden.
class RecordingWindows : public WindowSink {
public:
    // Registers on construction, so as a fixture member it already listens before SetUp runs; the
    // destructor takes the pointer back out before the object is gone.
    RecordingWindows() { Register(this); }
    ~RecordingWindows() override { Unregister(this); }
    void OnNotifyUI(int32_t evt) override { m_Events.push_back(evt); }
    void ShowPanel(UI_WND, int32_t, int32_t) override {}
    void HidePanel(UI_WND wnd) override { m_Hidden.push_back(wnd); }
    std::vector<int32_t> m_Events;
    std::vector<UI_WND> m_Hidden;
};

// The login flow's view of a login through the version server.
class RecordingLoginHooks : public LoginHooks {
public:
    RecordingLoginHooks() { Register(this); }
    ~RecordingLoginHooks() override { Unregister(this); }
    void GetLoginToken(const std::string&) override {}
    void GetWebRequestResultCallback(const std::string&, const std::string&, int32_t,
                                     const std::string&) override {}
    void ReLogin() override {}
    void CheckProductInfoSuccess() override {}
    void CheckProductInfoFailed() override {}
    void SetNetUpdateToUpdate(bool) override {}
    // Appends each call instead of keeping the last one, so a login that should have been refused
    // would show up as an extra entry.
    void LoginServer(int32_t sid, const std::string& sName, bool showText) override {
        m_Logins.push_back({sid, sName});
        m_ShowText = showText;
    }
    void GetProductURLInfoSuccess() override {}
    bool IsLoggedGame() const override { return true; }
    void OnNotifyGatewayEvent(int32_t) override {}
    void GatewayOnCancelQueue() override {}
    std::string GetErrorMsg(const std::string&) const override { return ""; }
    std::vector<std::pair<int32_t, std::string>> m_Logins;
    bool m_ShowText = false;
};

// A gateway client that writes down where it was asked to connect.
class RecordingGateway : public NetGateway {
public:
    // Opens no connection. Constructing the object is all a test does to give the store a gateway
    // client, so the place of its declaration decides from when a login can succeed.
    void StartConnect(const std::string& address, int32_t port) override {
        m_Connects.emplace_back(address, port);
    }
    std::vector<std::pair<std::string, int32_t>> m_Connects;
};

ServerGroupInfo Group(const std::string& name, std::vector<ServerInfo> servers) {
    ServerGroupInfo group;
    group.m_Name = name;
    group.m_ServerList = std::move(servers);
    return group;
}

// The window recorder is declared before the store, so it is built first and destroyed last and
// outlives the store that notifies it.
class LoginDataTest : public zvtest::ServiceTest {
protected:
    void SetUp() override {
        ServiceTest::SetUp();
        EventManager::Inst();
        // The test server that the store lists takes its address from this setting. If it cannot
        // be set, the fatal assertion keeps the test body from running.
        ASSERT_TRUE(Config::SetSetting("TEST_GATEWAY_URL", "127.0.0.1"));
    }
    void TearDown() override {
        // The build query is static and outlives the fixture. Without this reset, a publish test
        // that runs after a test-build one would take the wrong branches.
        LoginData::SetIsPublish(nullptr);
        ServiceTest::TearDown();
    }
    static int32_t StoredServerID() {
        // -1 is no id used here, so a key that was never written cannot be mistaken for a stored
        // server.
        int32_t id = -1;
        SDK::Ins().GetCacheInt(LoginData::kServerIDKey, -1, id);
        return id;
    }

    RecordingWindows m_Windows;
    LoginData m_Login;
};

TEST_F(LoginDataTest, TheFirstGroupHoldingTheSelectionIsCurrent) {
    m_Login.InitExternServerList({
        Group("north", {ServerInfo(5, 1, "five", "", 0, false)}),
        Group("east",
              {ServerInfo(6, 1, "six", "", 0, false), ServerInfo(7, 2, "seven", "", 0, false)}),
        Group("west", {ServerInfo(7, 1, "seven again", "", 0, true)}),
    });
    // Server 7 is listed at group 1, position 1 and again at group 2, position 0. The search runs
    // from the front, so the answer is "seven" and not "seven again".
    m_Login.m_CurServerID = 7;
    EXPECT_EQ(m_Login.GetCurGroupIndex(), 1);
    ASSERT_NE(m_Login.GetCurServerInfo(), nullptr);
    EXPECT_EQ(m_Login.GetCurServerInfo()->m_Name, "seven");

    // An unlisted selection still gives group index 0, the same answer as a hit in the first
    // group. Only the null server info tells the two apart.
    m_Login.m_CurServerID = 99;
    EXPECT_EQ(m_Login.GetCurGroupIndex(), 0);
    EXPECT_EQ(m_Login.GetCurServerInfo(), nullptr);

    struct Index {
        int32_t group, server;
        const char* name;  // null: none
    };
    // Group 1 holds two servers, so 1/2 is just past its end; 3/0 is just past the three groups.
    // Negative indexes must give null too.
    const Index indexes[] = {
        {0, 0, "five"},  {1, 1, "seven"},  {2, 0, "seven again"}, {1, 2, nullptr},
        {3, 0, nullptr}, {-1, 0, nullptr}, {0, -1, nullptr},
    };
    for (const Index& i : indexes) {
        SCOPED_TRACE(std::to_string(i.group) + "/" + std::to_string(i.server));
        const ServerInfo* server = m_Login.GetServerInfo(i.group, i.server);
        ASSERT_EQ(server != nullptr, i.name != nullptr);
        if (server != nullptr) {
            EXPECT_EQ(server->m_Name, i.name);
        }
    }
    EXPECT_EQ(m_Login.GetServerGroupInfo(3), nullptr);
    ASSERT_NE(m_Login.GetServerGroupInfo(2), nullptr);
    EXPECT_EQ(m_Login.GetServerGroupInfo(2)->m_Name, "west");
}

TEST_F(LoginDataTest, PublishBuildLogsInThroughTheVersionServerButNotToAClosedServer) {
    RecordingLoginHooks hooks;
    m_Login.InitExternServerList({Group(
        "g", {ServerInfo(2, 2, "busy", "", 0, false), ServerInfo(3, 3, "closed", "", 0, false)})});
    // Server 3 is listed but refused, 4 is in no group, and 2 passes although it is busy.
    m_Login.m_CurServerID = 3;
    EXPECT_FALSE(m_Login.LoginServer());
    m_Login.m_CurServerID = 4;
    EXPECT_FALSE(m_Login.LoginServer()) << "not listed";
    m_Login.m_CurServerID = 2;
    EXPECT_TRUE(m_Login.LoginServer());
    // One entry after three attempts: both refused logins stopped before they reached the hooks.
    EXPECT_EQ(hooks.m_Logins, (std::vector<std::pair<int32_t, std::string>>{{2, "busy"}}));
    EXPECT_TRUE(hooks.m_ShowText);
}

TEST_F(LoginDataTest, PublishBuildKeepsNothingOnTheDevice) {
    m_Login.SaveServerID(5);
    m_Login.SaveAccount("player-one");
    EXPECT_EQ(m_Login.m_CurServerID, 5);
    EXPECT_EQ(m_Login.m_LogingAccount, "player-one");
    // One event per save: the values change in memory and the windows hear of it, though neither
    // key is written.
    EXPECT_EQ(m_Windows.m_Events,
              (std::vector<int32_t>{EVENT_TYPE_W_LoginDataChange, EVENT_TYPE_W_LoginDataChange}));
    EXPECT_FALSE(StoredSettings::Instance().HasKey(LoginData::kServerIDKey));
    EXPECT_FALSE(StoredSettings::Instance().HasKey(LoginData::kAccountKey));

    // Nor is a test group listed.
    SDK::Ins().SetCacheInt(LoginData::kServerIDKey, 7);
    // The 7 put into the store by hand must be ignored: the selection stays at the 5 saved above.
    m_Login.LoadClientData();
    EXPECT_TRUE(m_Login.m_GroupList.empty());
    EXPECT_EQ(m_Login.m_CurServerID, 5);
}

TEST_F(LoginDataTest, TestBuildMovesAStoredUnlistedServerToTheTestServer) {
    LoginData::SetIsPublish(&TestBuild);
    SDK::Ins().SetCacheInt(LoginData::kServerIDKey, 7);
    SDK::Ins().SetCacheString(LoginData::kAccountKey, "tester");
    // Loading lists the test server with id 1, finds that the stored 7 is not in the list and
    // moves the selection to 1.
    m_Login.LoadClientData();
    ASSERT_EQ(m_Login.m_GroupList.size(), 1u);
    EXPECT_EQ(m_Login.m_GroupList[0].m_Name, "Group1");
    ASSERT_EQ(m_Login.m_GroupList[0].m_ServerList.size(), 1u);
    const ServerInfo& beta = m_Login.m_GroupList[0].m_ServerList[0];
    EXPECT_EQ(beta.m_ServerID, 1);
    EXPECT_EQ(beta.m_State, 1);
    EXPECT_EQ(beta.m_Name, "beta server");
    EXPECT_EQ(beta.m_IP, "127.0.0.1");
    EXPECT_EQ(beta.m_Port, 9001);
    EXPECT_FALSE(beta.m_IsLastLogin);
    EXPECT_EQ(m_Login.m_CurServerID, 1);
    // Read back from the store: the corrected selection is written too, so the unlisted 7 does not
    // return at the next load.
    EXPECT_EQ(StoredServerID(), 1);
    EXPECT_EQ(m_Login.m_LogingAccount, "tester");
}

TEST_F(LoginDataTest, TestBuildKeepsAStoredListedServerAndAnEmptyStoreChangesNothing) {
    LoginData::SetIsPublish(&TestBuild);
    m_Login.InitExternServerList({Group("g", {ServerInfo(4, 1, "four", "", 0, false)})});
    SDK::Ins().SetCacheInt(LoginData::kServerIDKey, 4);
    m_Login.LoadStorageData();
    EXPECT_EQ(m_Login.m_CurServerID, 4);
    EXPECT_TRUE(m_Windows.m_Events.empty()) << "nothing moved";

    // A stored 0 keeps the old selection, which moves to the first listed server.
    SDK::Ins().SetCacheInt(LoginData::kServerIDKey, 0);
    m_Login.m_LogingAccount = "kept";
    // 9 is not listed either. With 0 read as nothing stored, 9 remains the selection to check,
    // fails that check and becomes 4, the first listed server. The account has no stored value, so
    // "kept" survives.
    m_Login.m_CurServerID = 9;
    m_Login.LoadStorageData();
    EXPECT_EQ(m_Login.m_CurServerID, 4);
    EXPECT_EQ(m_Login.m_LogingAccount, "kept");
}

TEST_F(LoginDataTest, TestBuildStoresOnlyTheAccountNameAndTheServer) {
    LoginData::SetIsPublish(&TestBuild);
    m_Login.SaveAccount("tester");
    m_Login.SaveServerID(1);
    // Compares the whole settings file, so any further key fails the test. The key names are
    // spelled out here, so a changed key constant fails as well.
    const nlohmann::json stored =
        nlohmann::json::parse(zvtest::ReadFile(StoredSettings::Instance().GetPath()));
    EXPECT_EQ(stored, (nlohmann::json{{"LoginAccount", "tester"}, {"LoginServerID", 1}}));
}

TEST_F(LoginDataTest, TestBuildConnectsStraightToTheGateway) {
    LoginData::SetIsPublish(&TestBuild);
    m_Login.InitLocalServerList();
    m_Login.m_CurServerID = 1;
    // The server is listed and selected, so the lack of a client is the only reason for this
    // refusal; the same call succeeds once the gateway exists.
    EXPECT_FALSE(m_Login.LoginServer()) << "no gateway client";
    RecordingGateway gateway;
    EXPECT_TRUE(m_Login.LoginServer());
    EXPECT_EQ(gateway.m_Connects,
              (std::vector<std::pair<std::string, int32_t>>{{"127.0.0.1", 9001}}));
}

TEST_F(LoginDataTest, ClearingKeepsTheSelectionAndTheAccount) {
    m_Login.InitLocalServerList();
    m_Login.m_CurServerID = 1;
    m_Login.m_LogingAccount = "tester";
    m_Login.ClearData();
    EXPECT_TRUE(m_Login.m_GroupList.empty());
    EXPECT_EQ(m_Login.m_CurServerID, 1);
    EXPECT_EQ(m_Login.m_LogingAccount, "tester");
    m_Login.GatewayLogout();
    // The recorder has listened since the start of the test, so this also shows that ClearData hid
    // no window; only the logout hides the server list.
    EXPECT_EQ(m_Windows.m_Hidden, (std::vector<UI_WND>{UI_WND::WT_ServerList}));
}

}  // namespace

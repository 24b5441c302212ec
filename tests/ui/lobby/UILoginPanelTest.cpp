// The login and server-list windows over the bundled layouts, logged in against the bundled game
// server: what the login button does for each build, stored account, server state and world, the
// account field, and choosing a server in the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "config/ConfigManager.h"
#include "core/Config.h"
#include "data/DataManager.h"
#include "data/LoginData.h"
#include "net/NetGateway.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/TextField.h"
#include "services/SDK.h"
#include "tests/support/WindowHarness.h"
#include "ui/core/UIBind.h"
#include "ui/core/UICommonFun.h"
#include "ui/lobby/UIFirstPanel.h"
#include "ui/lobby/UILoginPanel.h"
#include "ui/lobby/UIServerListPanel.h"
#include "world/World.h"

using namespace game;

namespace {

// Logged() compares this text as the whole rest of a log line after "notice: ", so it has to stay
// the exact text the login button and the server list show for maintenance.
const std::string kMaintenance = Config::CS1003;

// A plain function because LoginData::SetIsPublish takes its address. Returning false is what
// makes the login window behave as a development build.
bool DevelopmentBuild() {
    return false;
}

ServerGroupInfo Group(std::string name, std::vector<ServerInfo> servers) {
    ServerGroupInfo group;
    group.m_Name = std::move(name);
    group.m_ServerList = std::move(servers);
    return group;
}

// The listed name, such as "listed 7", differs from the names the tests expect on screen ("7服"),
// so a window that showed the name from the list would fail. The address is also the one the login
// rows look for in the gateway.
ServerInfo Server(int32_t id, int32_t state, bool last = false) {
    // Port 1 of the loopback refuses: a development login only starts its connection.
    return ServerInfo(id, state, "listed " + std::to_string(id), "127.0.0.1", 1, last);
}

// Shared base of the login and server-list tests. A test first fills the store through Login(),
// then opens the windows, then taps by path through Driver(), and finally reads the views, the
// store and the harness log. Development() has to come before the login window opens, because the
// window picks its account controls when it is shown.
class LoginWindowTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can use the harness
    // without checking it again.
    void SetUp() override {
        ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure();
        // The cover screen stands below the windows, as before the first scene.
        m_Cover.Init();
        m_Cover.Show();
    }
    // The publish hook is static and would outlive the test, turning later tests into development
    // builds. The gateway is dropped here while the harness is still alive.
    void TearDown() override {
        LoginData::SetIsPublish(nullptr);
        m_Gateway.reset();
    }

    LoginData& Login() { return DataManager::Inst->m_Login; }
    platform::ui::TestDriver& Driver() { return m_Harness.Driver(); }
    // A development build, with a gateway client for its direct login.
    void Development() {
        LoginData::SetIsPublish(&DevelopmentBuild);
        m_Gateway = std::make_unique<NetGateway>();
        // A failed assertion leaves just this helper; the calling test goes on with the failure
        // recorded.
        ASSERT_TRUE(m_Gateway->Init());
    }
    // Shows the window by id and names its view for the driver's paths.
    UIBasePanel* Open(UI_WND wnd, const std::string& name, int32_t p1 = 0) {
        // The result can be null, so callers assert on it. The name given to the view is the first
        // part of driver paths: a window named "list" has its groups at "list.n15".
        UIBasePanel* panel = m_Harness.Open(wnd, p1);
        if (panel != nullptr && panel->m_View != nullptr) {
            panel->m_View->SetName(name);
        }
        return panel;
    }
    // Goes through ShowLoginPanel() instead of the harness's Open(), so that what this call does
    // around the window, such as hiding the cover, is tested too.
    UIBasePanel* OpenLogin() {
        m_Harness.UI().ShowLoginPanel();
        UIBasePanel* panel = m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_Login);
        if (panel != nullptr) {
            panel->m_View->SetName("login");
        }
        return panel;
    }
    bool Shown(UI_WND wnd) const { return m_Harness.UI().m_WndMgr->IsPanelShow(wnd); }
    // Matches whole lines and counts them, so an expected 1 also rules out a message shown twice
    // and an expected 0 proves that it did not appear.
    int Logged(const std::string& line) const {
        const auto log = m_Harness.Log();
        return static_cast<int>(std::count(log.begin(), log.end(), line));
    }
    // Searches inside the lines, unlike Logged(), so that a text is found wherever a message may
    // have embedded it.
    bool LogMentions(const std::string& text) const {
        for (const std::string& line : m_Harness.Log()) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // Declared first and therefore destroyed last, after the cover and the gateway.
    zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
    UIFirstPanel m_Cover;
    // Set by Development() and null for a published build, so a test may read it only in its
    // development branch.
    std::unique_ptr<NetGateway> m_Gateway;
};

// The first three outcomes leave the login window open; LoggedIn closes it and brings the cover
// back.
enum class Outcome { InitFailedBox, AccountInput, Maintenance, LoggedIn };

struct LoginCase {
    const char* name;
    bool publish;
    // Matters to development rows alone: the published rows log in with it empty.
    std::string account;
    int32_t state;  // of the current server; 0: no current server
    bool worldStarted;
    Outcome outcome;
};

class LoginButtonTest : public LoginWindowTest, public ::testing::WithParamInterface<LoginCase> {};

// The row is put into the store and the world before the window opens. What the show itself
// decides is checked first, and the tap on the login button and its outcome follow.
TEST_P(LoginButtonTest, ShowsTheOutcomeOfTheRow) {
    const LoginCase& c = GetParam();
    if (!c.publish) {
        Development();
    }
    Login().m_LogingAccount = c.account;
    // A row with state 0 still lists server 7 as open, but the current id 99 matches nothing. Its
    // maintenance notice therefore comes from the missing server and not from a server's state.
    Login().InitExternServerList({Group("g1", {Server(7, c.state == 0 ? 1 : c.state)})});
    Login().m_CurServerID = c.state == 0 ? 99 : 7;
    World::Current()->m_InitSuccess = c.worldStarted;
    ASSERT_NE(OpenLogin(), nullptr);
    EXPECT_FALSE(Driver().Visible("FirstPanel.cover")) << "the login window hides the progress";
    // Page 0 of "accountinput" shows the input and page 1 hides it. A development build without an
    // account opens on page 0 by itself, before the button is touched.
    const bool inputOpenedByShow = !c.publish && c.account.empty();
    EXPECT_EQ(Driver().Page("login", "accountinput"), inputOpenedByShow ? 0 : 1);
    EXPECT_EQ(Driver().Visible("login.n2"), !c.publish);
    if (c.state != 0) {
        EXPECT_EQ(Driver().Text("login.serverName"), "7服");
        // The status text is looked up by state, so a server in state 3 uses the key
        // "ServerState3".
        EXPECT_EQ(Driver().Text("login.serverStatus"),
                  UICommonFun::GetUIStr("ServerState" + std::to_string(c.state)));
        EXPECT_EQ(Driver().Text("login.serverID"), "");
    }

    ASSERT_TRUE(Driver().Tap("login.n15")) << Driver().LastFailure();

    const std::string initFailed = ConfigManager::Inst->GetStr(LAN_TYPE::Login, "initfailed");
    // With an empty text the count below would look for a bare "message box: " line and could pass
    // without the right message.
    ASSERT_FALSE(initFailed.empty());
    // Both messages are counted in each row, so a row that expects one also proves that the other
    // stayed away.
    EXPECT_EQ(Logged("message box: " + initFailed), c.outcome == Outcome::InitFailedBox ? 1 : 0);
    EXPECT_EQ(Logged("notice: " + kMaintenance), c.outcome == Outcome::Maintenance ? 1 : 0);
    const bool loggedIn = c.outcome == Outcome::LoggedIn;
    EXPECT_EQ(Shown(UI_WND::WT_Login), !loggedIn);
    EXPECT_EQ(Driver().Visible("FirstPanel.cover"), loggedIn);
    // The input was already open before the tap, so this checks that the button leaves it open.
    if (c.outcome == Outcome::AccountInput) {
        EXPECT_EQ(Driver().Page("login", "accountinput"), 0);
    }
    if (!c.publish) {
        // A development login goes straight to the chosen server's gateway.
        EXPECT_EQ(m_Gateway->m_ConnectAddress, loggedIn ? "127.0.0.1" : "");
    }
}

// The rows pin the order of the checks too. DevelopmentWorldNotStarted lacks an account as well
// but gets the box, so the world is checked before the account. State 4 logs in: among the listed
// states just 3 counts as maintenance.
INSTANTIATE_TEST_SUITE_P(
    Rows, LoginButtonTest,
    ::testing::Values(
        LoginCase{"WorldNotStarted", true, "", 1, false, Outcome::InitFailedBox},
        LoginCase{"DevelopmentWorldNotStarted", false, "", 1, false, Outcome::InitFailedBox},
        LoginCase{"DevelopmentWithoutAccount", false, "", 1, true, Outcome::AccountInput},
        LoginCase{"DevelopmentWithAccount", false, "tester", 1, true, Outcome::LoggedIn},
        LoginCase{"DevelopmentMaintenance", false, "tester", 3, true, Outcome::Maintenance},
        LoginCase{"Open", true, "", 1, true, Outcome::LoggedIn},
        LoginCase{"Busy", true, "", 2, true, Outcome::LoggedIn},
        LoginCase{"Maintenance", true, "", 3, true, Outcome::Maintenance},
        LoginCase{"OtherState", true, "", 4, true, Outcome::LoggedIn},
        LoginCase{"NoCurrentServer", true, "", 0, true, Outcome::Maintenance}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoginWindowTest, SavingTheAccountNeedsATextAndKeepsItInTheSettingsOnly) {
    Development();
    Login().InitExternServerList({Group("g1", {Server(7, 1)})});
    Login().m_CurServerID = 7;
    ASSERT_NE(OpenLogin(), nullptr);
    ASSERT_EQ(Driver().Page("login", "accountinput"), 0);

    // The field is still empty, so this tap must give the notice and store nothing.
    ASSERT_TRUE(Driver().Tap("login.n3")) << Driver().LastFailure();
    EXPECT_EQ(Logged("notice: " + UICommonFun::FormatStr2(LAN_TYPE::Error, "111")), 1);
    EXPECT_EQ(Driver().Page("login", "accountinput"), 0) << "the input stays open";
    EXPECT_EQ(Login().m_LogingAccount, "");

    ASSERT_TRUE(Driver().Type("login.n4", "zv-tester"));
    ASSERT_TRUE(Driver().Tap("login.n3")) << Driver().LastFailure();
    EXPECT_EQ(Login().m_LogingAccount, "zv-tester");
    EXPECT_EQ(Driver().Page("login", "accountinput"), 1);
    std::string stored;
    // Reads the setting back under its key with an empty default, so a value that was not saved
    // would show up as "".
    ASSERT_TRUE(SDK::Ins().GetCacheString(LoginData::kAccountKey, "", stored));
    EXPECT_EQ(stored, "zv-tester");
    // The account must not appear inside a log line, whatever the message around it.
    EXPECT_FALSE(LogMentions("zv-tester"));

    // The account button opens the input again with the stored account.
    ASSERT_TRUE(Driver().Tap("login.n2")) << Driver().LastFailure();
    EXPECT_EQ(Driver().Page("login", "accountinput"), 0);
    EXPECT_EQ(Driver().Text("login.n4"), "zv-tester");
}

TEST_F(LoginWindowTest, TheNoticeAndServerListButtonsOpenTheirWindows) {
    Login().InitExternServerList({Group("g1", {Server(7, 1)})});
    Login().m_CurServerID = 7;
    ASSERT_NE(OpenLogin(), nullptr);
    ASSERT_TRUE(Driver().Tap("login.noticeBtn")) << Driver().LastFailure();
    EXPECT_TRUE(Shown(UI_WND::WT_AnnouncePanel));
    EXPECT_EQ(m_Harness.UI().m_WndMgr->GetPanel(UI_WND::WT_AnnouncePanel)->m_ShowParam1, 2);
    // The announcement is hidden and given 0.3 s before the next tap, which has to reach the login
    // window below it.
    m_Harness.Hide(UI_WND::WT_AnnouncePanel);
    m_Harness.Advance(0.3f);
    ASSERT_TRUE(Driver().Tap("login.n12")) << Driver().LastFailure();
    EXPECT_TRUE(Shown(UI_WND::WT_ServerList));
}

// The server list over two groups: the first with an open server played on last and a busy one,
// the second with one in maintenance and one of another state.
class ServerListTest : public LoginWindowTest {
protected:
    // The base set-up runs first, because it starts the harness before the store is filled here.
    void SetUp() override {
        LoginWindowTest::SetUp();
        Login().InitExternServerList({Group("g1", {Server(1, 1, true), Server(2, 2)}),
                                      Group("g2", {Server(3, 3), Server(4, 4)})});
        Login().m_CurServerID = 1;
    }
    // The row of the list's item; null when it has none.
    platform::ui::Button* Item(const std::string& list, int index) {
        // The cast also gives null for an item that is not a button, so a null check covers both
        // cases.
        return dynamic_cast<platform::ui::Button*>(Driver().Find(list, index));
    }
};

TEST_F(ServerListTest, OpensOnTheCurrentGroupWithEachServersLightGreyAndLastLogin) {
    ASSERT_NE(Open(UI_WND::WT_ServerList, "list"), nullptr);
    ASSERT_EQ(Driver().NumItems("list.n15"), 2);
    ASSERT_NE(Item("list.n15", 1), nullptr);
    EXPECT_EQ(Item("list.n15", 0)->title(), "g1");
    EXPECT_EQ(Item("list.n15", 1)->title(), "g2");
    EXPECT_EQ(Driver().Selected("list.n15"), 0);
    ASSERT_EQ(Driver().NumItems("list.n16"), 2);
    EXPECT_EQ(Driver().Selected("list.n16"), 0) << "the current server";

    struct Expected {
        std::string title;
        std::string light;
        bool grey;
        int lastLogin;
    };
    // A fatal assertion inside the lambda ends this call and not the test; the trace adds the
    // row's index to a failure.
    auto check = [&](const std::vector<Expected>& rows) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            platform::ui::Button* row = Item("list.n16", static_cast<int>(i));
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->title(), rows[i].title);
            auto* name = dynamic_cast<platform::ui::TextField*>(row->GetChild("serverName"));
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name->text(), "");
            EXPECT_EQ(row->icon(), rows[i].light);
            // The light does not follow the grey: servers 3 and 4 are both greyed but keep the
            // green light, while the busy server 2 is red and not greyed.
            EXPECT_EQ(row->GetChild("icon")->grayed(), rows[i].grey);
            EXPECT_EQ(row->GetController("lastlogin")->selectedIndex(), rows[i].lastLogin);
        }
    };
    check({{"测试一服", UILoginPanel::kGreenLight, false, 1},
           {"测试二服", UILoginPanel::kRedLight, false, 0}});

    ASSERT_TRUE(Driver().TapItem("list.n15", 1)) << Driver().LastFailure();
    // The current server 1 is in the first group, so the second group's list has nothing to
    // select.
    EXPECT_EQ(Driver().Selected("list.n16"), -1);
    check({{"测试三服", UILoginPanel::kGreenLight, true, 0},
           {"4服", UILoginPanel::kGreenLight, true, 0}});
    EXPECT_TRUE(UrlLog::Entries().empty());
}

struct ChoiceCase {
    const char* name;
    int group;
    int index;
    int32_t current;  // afterwards
    // Also decides the notice: a refused choice keeps the list open and shows it once, an accepted
    // one closes the list without it.
    bool stays;
};

class ServerChoiceTest : public ServerListTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ServerChoiceTest, MakesTheServerCurrentUnlessItIsInMaintenance) {
    const ChoiceCase& c = GetParam();
    // The login window is opened below the list so that its server name can be seen to change with
    // the choice.
    ASSERT_NE(OpenLogin(), nullptr);
    ASSERT_NE(Open(UI_WND::WT_ServerList, "list"), nullptr);
    ASSERT_TRUE(Driver().TapItem("list.n15", c.group)) << Driver().LastFailure();
    // The index counts within the group tapped just before, so group 1 with index 1 means server
    // 4.
    ASSERT_TRUE(Driver().TapItem("list.n16", c.index)) << Driver().LastFailure();
    EXPECT_EQ(Login().m_CurServerID, c.current);
    EXPECT_EQ(Shown(UI_WND::WT_ServerList), c.stays);
    EXPECT_EQ(Logged("notice: " + kMaintenance), c.stays ? 1 : 0);
    // The login window follows the store's change.
    EXPECT_EQ(Driver().Text("login.serverName"), UICommonFun::GetServerName(c.current));
}

INSTANTIATE_TEST_SUITE_P(Choices, ServerChoiceTest,
                         ::testing::Values(ChoiceCase{"Busy", 0, 1, 2, false},
                                           ChoiceCase{"Maintenance", 1, 0, 1, true},
                                           ChoiceCase{"OtherStateGreyedButChosen", 1, 1, 4, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServerListTest, ACurrentIdInNoGroupOpensTheFirstGroupWithNothingSelected) {
    Login().m_CurServerID = 42;
    ASSERT_NE(OpenLogin(), nullptr);
    EXPECT_EQ(Driver().Text("login.serverName"), "") << "the layout's fields stay";
    // The 2 is the show parameter, which the window keeps as m_ShowType.
    ASSERT_NE(Open(UI_WND::WT_ServerList, "list", 2), nullptr);
    EXPECT_EQ(m_Harness.Window<UIServerListPanel>(UI_WND::WT_ServerList)->m_ShowType, 2);
    EXPECT_EQ(Driver().Selected("list.n15"), 0);
    EXPECT_EQ(Driver().NumItems("list.n16"), 2);
    EXPECT_EQ(Driver().Selected("list.n16"), -1);
}

TEST_F(ServerListTest, WithoutGroupsBothListsAreEmptyAndOnlyTheCloseButtonActs) {
    // Removes the groups but not the current id, which the last check still finds as 1.
    Login().ClearData();
    ASSERT_NE(Open(UI_WND::WT_ServerList, "list"), nullptr);
    EXPECT_EQ(Driver().NumItems("list.n15"), 0);
    EXPECT_EQ(Driver().NumItems("list.n16"), 0);
    ASSERT_TRUE(Driver().Tap("list.n8.closeBtn")) << Driver().LastFailure();
    EXPECT_FALSE(Shown(UI_WND::WT_ServerList));
    EXPECT_EQ(Login().m_CurServerID, 1);
}

}  // namespace

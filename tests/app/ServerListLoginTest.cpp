// The server-list answer read into the login store, the choice of a server, the result codes
// of the request, and the whole road from the publisher token over HTTPS to the version
// server's gateway answer against the loopback servers.
#include "core/Config.h"
#include "data/LoginServerManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/App.h"
#include "app/LoginFlow.h"
#include "core/EventType.h"
#include "data/DataManager.h"
#include "data/LoginData.h"
#include "net/NetGateway.h"
#include "net/NetUpdate.h"
#include "platform/engine/Application.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/MainThread.h"
#include "services/SDK.h"
#include "services/WebRequestManager.h"
#include "testpeer/BundledServers.h"
#include "testpeer/ServerListServer.h"
#include "testpeer/VersionServer.h"
#include "tests/support/CaseName.h"
#include "tests/support/ResetGlobals.h"
#include "tests/support/ServiceTestSupport.h"
#include "ui/core/UIBasePanel.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndManager.h"
#include "ui/lobby/UIFirstPanel.h"

using namespace game;
using nlohmann::json;
using namespace std::chrono_literals;

namespace {

// A shown window that writes down every event it is told of.
class EventRecorder : public UIBasePanel {
public:
    // Registers under the main window's id, the same id the fixture passes to ShowPanel, so the
    // panel handed back there is this recorder.
    EventRecorder() : UIBasePanel(UI_WND::WT_Main) {}
    void OnNotifyUI(int32_t evt) override { m_Events.push_back(evt); }
    std::vector<int32_t> m_Events;
};

// The values are taken as json rather than int or string so that a case can pass a wrong type,
// such as "x" for the id. A show of nullopt leaves the key out, while json("") keeps it with an
// empty text; the cases for servers 5 and 6 need that difference.
json Server(json sid, json name, json state, std::optional<json> show = json("1")) {
    json server = {{"sid", std::move(sid)}, {"sn", std::move(name)}, {"s", std::move(state)}};
    if (show) {
        server["show"] = *show;
    }
    return server;
}

// The servers sit two levels down: "g" is an array of parts, and a part holds its servers in
// "list". The helper puts them into a single part.
json Group(const std::string& name, json servers) {
    return {{"cn", name}, {"g", json::array({{{"list", std::move(servers)}}})}};
}

// An answer whose three documents are texts holding JSON; a server id of 0 leaves that
// document out.
json Answer(const json& groups, int32_t defaultSid, int32_t lastSid) {
    // The dump() makes serverList a text inside the answer, so a reader has to parse twice: the
    // answer first, then this text.
    json answer = {{"code", "0"}, {"serverList", json{{"servers", groups}}.dump()}};
    if (defaultSid != 0) {
        answer["defaultServer"] = json{{"sid", defaultSid}}.dump();
    }
    if (lastSid != 0) {
        // Unlike the default server, the logged servers are an array, written here with one entry.
        answer["loggedServers"] = json::array({{{"sid", lastSid}}}).dump();
    }
    return answer;
}

// The three servers differ in state: 1 and 2 let a suggested server be entered by itself, 3 does
// not. The expectations below rest on these ids and states.
const json kTwoGroups =
    json::array({Group("g1", json::array({Server(1, "one", 1), Server(2, "two", 2)})),
                 Group("g2", json::array({Server(3, "three", 3)}))});

using GroupIds = std::vector<std::pair<std::string, std::vector<int32_t>>>;

// Runs the static LoginServerManager calls against real client parts. Instead of mocks, a test
// looks at the traces they leave: the cover screen's text, the login store, the version client's
// fields, the events recorded and the log. SetUp fills the store with recognisable old values, so
// that "nothing was changed" can be checked as well.
class LoginServerManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // What an earlier test left in the globals has to go before the new parts are built and
        // the settings written, not after.
        zvtest::ResetGlobals();
        m_Parts = std::make_unique<Parts>();
        ASSERT_TRUE(P().version.Start());
        ASSERT_TRUE(Config::SetSetting("UPDATE_SERVER_URL", "127.0.0.1"));
        // The port is read from the running server, so this has to follow Start().
        ASSERT_TRUE(Config::SetSetting("UPDATE_SERVER_PORT", std::to_string(P().version.Port())));
        // The cover screen builds its view from the bundled package, on the UI root's toolkit.
        platform::engine::Application::Instance().SetDataPath(std::string(ZV_SOURCE_DIR) + "/data");
        ASSERT_TRUE(P().ui.Init());
        P().panel.Init();
        P().ui.m_WndMgr->AddPanel(std::make_unique<EventRecorder>());
        // The window manager owns the recorder from AddPanel on. m_Recorder merely borrows it and
        // must not be used once the UI is taken down.
        m_Recorder =
            static_cast<EventRecorder*>(P().ui.m_WndMgr->ShowPanel(UI_WND::WT_Main, 0, 0, 0, 0));
        ASSERT_TRUE(P().update.Init(Config::VERSION, Config::PRODUCT));
        // Set by hand in place of a version check: LoginServer refuses every server while this is
        // false, and the cases that expect a login would fail.
        P().update.m_CheckVersionSuccess = true;
        ASSERT_TRUE(P().gateway.Init());
        // The store as an earlier answer left it.
        ServerGroupInfo old;
        // A group "old" without servers and the current server 99 occur in no test answer. A case
        // that still finds them afterwards shows that the store was left alone.
        old.m_Name = "old";
        P().data.m_Login.InitExternServerList({old});
        P().data.m_Login.m_CurServerID = 99;
        P().app.m_LoginFlow->m_GetServerListInfoRetryCount = 0;
    }
    void TearDown() override {
        // Goes first because the answers to web requests end in the cover screen and the login
        // flow, which are destroyed below. This fixture does not call Init itself, and the derived
        // one has already called UnInit by now, so the call must be harmless in both situations.
        WebRequestManager::Ins().UnInit();
        // GoogleTest runs TearDown even after a failed ASSERT in SetUp, so the parts may not exist
        // yet.
        if (m_Parts != nullptr) {
            P().ui.UnInit();
        }
        m_Parts.reset();
        zvtest::ResetGlobals();
    }

    // Reduces the store to names and ids in stored order, so one comparison covers grouping, order
    // and dropped servers. A group without servers stays visible as a name with an empty list.
    GroupIds Groups() const {
        GroupIds groups;
        for (const ServerGroupInfo& group : P().data.m_Login.m_GroupList) {
            std::vector<int32_t> ids;
            for (const ServerInfo& server : group.m_ServerList) {
                ids.push_back(server.m_ServerID);
            }
            groups.emplace_back(group.m_Name, ids);
        }
        return groups;
    }
    // The pointer leads into the store's own list and is good until that list is replaced; nullptr
    // means no group has the id.
    const ServerInfo* Find(int32_t sid) const {
        for (const ServerGroupInfo& group : P().data.m_Login.m_GroupList) {
            for (const ServerInfo& server : group.m_ServerList) {
                if (server.m_ServerID == sid) {
                    return &server;
                }
            }
        }
        return nullptr;
    }
    // A login window that was never created and one that is hidden both count as not shown.
    bool LoginWindowShown() const {
        UIBasePanel* login = P().ui.m_WndMgr->GetPanel(UI_WND::WT_Login);
        return login != nullptr && login->IsShow();
    }
    int LoginDataChanges() const {
        int n = 0;
        for (int32_t evt : m_Recorder->m_Events) {
            // The comparison yields 0 or 1, so the sum is the number of matching events, repeats
            // included.
            n += evt == EVENT_TYPE_W_LoginDataChange;
        }
        return n;
    }
    // Pumps the version client and the main-thread queue until the condition holds.
    bool PumpUntil(const std::function<bool()>& done) {
        // A monotonic clock keeps the limit at five seconds even if the system time is changed
        // during the run.
        auto deadline = std::chrono::steady_clock::now() + 5s;
        // The condition is tested before the deadline and before any pumping, so one that already
        // holds returns true at once.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            // The version client is driven only while the app asks for it. A login sets the flag,
            // and the gateway's answer has cleared it by the end of the road test.
            if (P().app.m_NetUpdateToUpdate) {
                P().update.Update();
            }
            platform::engine::MainThread::Instance().Drain();
            // The version server's and the HTTPS list's answers are on their way on their own
            // threads (the deadline ends a hang).
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // What the login touches, made afresh for every run.
    struct Parts {
        // Members are built in this order and destroyed in reverse: the loopback server comes up
        // first and goes last, after the gateway and the version client that talk to it, and the
        // UI manager goes before the cover screen.
        testpeer::VersionServer version;
        UIFirstPanel panel;
        UIManager ui;
        DataManager data;
        App app;
        NetUpdate update;
        NetGateway gateway;
    };
    // Held by pointer so that SetUp can build the parts after the globals are reset; a plain
    // member would be constructed before SetUp runs.
    std::unique_ptr<Parts> m_Parts;
    Parts& P() const { return *m_Parts; }
    EventRecorder* m_Recorder = nullptr;
};

struct AnswerCase {
    const char* name;
    // nullopt is passed on as a null pointer, which is a different input from an empty JSON
    // object.
    std::optional<json> answer;
    std::string status;
    std::optional<GroupIds> groups;  // nullopt: the store keeps the earlier list
    // The store's current server afterwards; 99 where the answer names neither a default nor a
    // last server, or is not read at all.
    int32_t current;
    int32_t loggedIn;  // the server the login went to; 0 when the player chooses
    // Expected true with a last server and also where the answer is not read; false where a list
    // is read that names no last server.
    bool loggedGame;
};

std::vector<AnswerCase> AnswerCases() {
    // The content is the same as in the good answer, but as an object instead of a text. It must
    // be refused even though it could be understood.
    json notAString = Answer(kTwoGroups, 1, 0);
    notAString["serverList"] = json{{"servers", kTwoGroups}};
    // Just server 7 has a positive id, a name and a show value. Its id and state are texts and its
    // show is a number, so the case also proves that numbers written as text are accepted. As the
    // default it is then logged in to.
    json dropped = Answer(json::array({Group("g", json::array({
                                                      Server(0, "zero", 1),
                                                      Server(-4, "negative", 1),
                                                      Server(5, "no show", 1, std::nullopt),
                                                      Server(6, "empty show", 1, json("")),
                                                      Server(8, "", 1),
                                                      Server("x", "not a number", 1),
                                                      Server("7", "seven", "1", json(1)),
                                                  }))}),
                          7, 0);
    // An empty object, a group with an empty name and one without "g" disappear. A well-formed
    // group whose only server is dropped stays, with an empty list.
    json groupsPassedOver =
        Answer(json::array({json::object(),
                            {{"cn", ""}, {"g", json::array({{{"list", json::array()}}})}},
                            {{"cn", "no parts"}},
                            Group("nothing qualifies", json::array({Server(0, "zero", 1)})),
                            Group("kept", json::array({Server(4, "four", 1)}))}),
               0, 0);
    // Valid JSON with no groups in it is still treated as a broken list: the earlier list stays
    // and the login stops.
    json emptyServers = Answer(json::array(), 1, 0);
    json malformed = Answer(kTwoGroups, 1, 0);
    // The answer itself parses; the text inside it breaks off, so the failure comes at the second
    // parse.
    malformed["serverList"] = "{\"servers\": [";

    // The status follows from how far the answer gets: CS16 for none or an empty one, CS18 for an
    // unusable list, CS22 when the player must choose, CS23 when a login starts. In "default not
    // listed" the current server still becomes 42, though no such server can be entered.
    return {
        {"new account, default open", Answer(kTwoGroups, 1, 0), Config::CS23,
         GroupIds{{"g1", {1, 2}}, {"g2", {3}}}, 1, 1, false},
        {"new account, default busy", Answer(kTwoGroups, 2, 0), Config::CS23,
         GroupIds{{"g1", {1, 2}}, {"g2", {3}}}, 2, 2, false},
        {"with a last server", Answer(kTwoGroups, 1, 2), Config::CS22,
         GroupIds{{"g1", {1, 2}}, {"g2", {3}}}, 2, 0, true},
        {"default under maintenance", Answer(kTwoGroups, 3, 0), Config::CS22,
         GroupIds{{"g1", {1, 2}}, {"g2", {3}}}, 3, 0, false},
        {"default not listed", Answer(kTwoGroups, 42, 0), Config::CS22,
         GroupIds{{"g1", {1, 2}}, {"g2", {3}}}, 42, 0, false},
        {"no default", Answer(kTwoGroups, 0, 0), Config::CS22,
         GroupIds{{"g1", {1, 2}}, {"g2", {3}}}, 99, 0, false},
        {"servers without id, name or show dropped", dropped, Config::CS23, GroupIds{{"g", {7}}}, 7,
         7, false},
        {"malformed groups passed over", groupsPassedOver, Config::CS22,
         GroupIds{{"nothing qualifies", {}}, {"kept", {4}}}, 99, 0, false},
        {"serverList is not a string", notAString, Config::CS18, std::nullopt, 99, 0, true},
        {"no servers", emptyServers, Config::CS18, std::nullopt, 99, 0, true},
        {"serverList text is not JSON", malformed, Config::CS18, std::nullopt, 99, 0, true},
        {"empty object", json::object(), Config::CS16, std::nullopt, 99, 0, true},
        {"no answer", std::nullopt, Config::CS16, std::nullopt, 99, 0, true},
    };
}

class ServerListAnswerTest : public LoginServerManagerTest,
                             public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ServerListAnswerTest, FillsTheStoreAndChoosesAServer) {
    const AnswerCase& c = GetParam();
    // The pointer leads to the json held inside the case's optional, which lives in the test
    // parameter and so outlasts the call.
    LoginServerManager::InitServerListInfo(c.answer ? &*c.answer : nullptr);
    EXPECT_EQ(P().panel.m_Desc, c.status);
    EXPECT_EQ(Groups(), c.groups.value_or(GroupIds{{"old", {}}}));
    EXPECT_EQ(P().data.m_Login.m_CurServerID, c.current);
    EXPECT_EQ(LoginServerManager::s_IsLoggedGame, c.loggedGame);
    EXPECT_EQ(static_cast<int32_t>(P().update.m_ServerID), c.loggedIn);
    EXPECT_EQ(P().app.m_NetUpdateToUpdate, c.loggedIn != 0);
    // A structural fault stops the login; otherwise the player chooses when no server was
    // entered by itself.
    bool read = c.groups.has_value();
    EXPECT_EQ(LoginWindowShown(), read && c.loggedIn == 0);
    // One event for the whole answer, not one per group or server: the two-group cases expect 1 as
    // well.
    EXPECT_EQ(LoginDataChanges(), read ? 1 : 0);
    // The list brings no addresses. A server's gateway is asked of the version server after the
    // choice, so address and port must still be empty here.
    for (const auto& [name, ids] : c.groups.value_or(GroupIds{})) {
        for (int32_t sid : ids) {
            const ServerInfo* server = Find(sid);
            ASSERT_NE(server, nullptr);
            EXPECT_EQ(server->m_IP, "");
            EXPECT_EQ(server->m_Port, 0);
        }
    }
}

// Every case becomes a test of its own with SetUp and TearDown around it, so the old list and
// server 99 are in place again each time.
INSTANTIATE_TEST_SUITE_P(Answers, ServerListAnswerTest, ::testing::ValuesIn(AnswerCases()),
                         zvtest::CaseName{});

// The case "default busy" logs in to the same server 2 when it is merely suggested, so the login
// window here is due to the last-server entry alone.
TEST_F(LoginServerManagerTest, LastServerIsMarkedAndCountsOnlyAsLast) {
    // Server 2 is both the suggested and the last server: it is the last one, and the account
    // is not logged in by itself.
    json answer = Answer(kTwoGroups, 2, 2);
    LoginServerManager::InitServerListInfo(&answer);
    ASSERT_NE(Find(1), nullptr);
    ASSERT_NE(Find(2), nullptr);
    EXPECT_FALSE(Find(1)->m_IsLastLogin);
    EXPECT_TRUE(Find(2)->m_IsLastLogin);
    EXPECT_EQ(Find(2)->m_Name, "two");
    EXPECT_EQ(Find(2)->m_State, 2);
    EXPECT_EQ(P().data.m_Login.m_CurServerID, 2);
    EXPECT_TRUE(LoginWindowShown());
    EXPECT_EQ(P().update.m_ServerID, 0u);
}

TEST_F(LoginServerManagerTest, LoginServerRefusesWhatItCannotReach) {
    LoginServerManager::LoginServer(0, "zero", true);
    EXPECT_EQ(zvtest::LogLines("login server error, sid: 0, sName: zero"), 1);
    LoginServerManager::LoginServer(3, "", true);
    EXPECT_EQ(zvtest::LogLines("login server error, sid: 3, sName: "), 1);
    // Id and name are good in the next call, which leaves the version check as the one reason to
    // refuse.
    P().update.m_CheckVersionSuccess = false;
    LoginServerManager::LoginServer(3, "three", true);
    EXPECT_EQ(
        zvtest::LogLines("login server error not check version success, sid: 3, sName: three"), 1);
    // Checked after all three refusals: none of them may have started the version client or stored
    // a server.
    EXPECT_FALSE(P().app.m_NetUpdateToUpdate);
    EXPECT_EQ(P().update.m_ServerID, 0u);

    // Without the status text the cover screen keeps its line but is shown.
    P().update.m_CheckVersionSuccess = true;
    P().panel.SetDesc("before");
    // The last argument decides whether the status text is written; the login itself goes ahead
    // either way.
    LoginServerManager::LoginServer(3, "three", false);
    EXPECT_TRUE(P().app.m_NetUpdateToUpdate);
    EXPECT_EQ(P().update.m_ServerID, 3u);
    EXPECT_EQ(P().update.m_ServerName, "three");
    EXPECT_EQ(P().panel.m_Desc, "before");
    ASSERT_TRUE(P().panel.m_View);
    EXPECT_TRUE(P().panel.m_View->visible());
}

// Two codes meet here: this one is the outcome of the web request, while the "code" inside the
// body is the service's own verdict, looked at when the request succeeded.
struct ResultCase {
    const char* name;
    int32_t code;
    std::string body;
    int32_t retriesBefore;
    std::string status;
    int32_t retriesAfter;
};

std::vector<ResultCase> ResultCases() {
    std::string good = Answer(kTwoGroups, 1, 0).dump();
    json spaced = Answer(kTwoGroups, 1, 0);
    spaced["code"] = " 0 ";
    json number = Answer(kTwoGroups, 1, 0);
    number["code"] = 0;
    json refused = Answer(kTwoGroups, 1, 0);
    refused["code"] = "1";
    // A retry is spent on an empty body or on the connection-error, in-progress and unknown
    // outcomes. A body that is there but unusable, a refusal or another code such as 7 fails at
    // once with all 3 retries left. "{}" ends in CS15 here, not CS16, because it lacks the "code"
    // that is checked before the list is read.
    return {
        {"CodeTextZero", 0, good, 3, Config::CS23, 3},
        {"CodeTextZeroSpaced", 0, spaced.dump(), 3, Config::CS23, 3},
        {"CodeNumberZero", 0, number.dump(), 3, Config::CS23, 3},
        {"CodeTextOneFailsAtOnce", 0, refused.dump(), 3, Config::CS15, 3},
        {"BodyNotJson", 0, "<html>", 3, Config::CS15, 3},
        {"EmptyObject", 0, "{}", 3, Config::CS15, 3},
        {"EmptyBodyRetryLeft", 0, "", 1, "", 0},
        {"EmptyBodyNoRetryLeft", 0, "", 0, Config::CS15, 0},
        {"ConnectionErrorRetryLeft", WebRequestManager::kConnectionError, "", 2, "", 1},
        {"InProgressRetryLeft", WebRequestManager::kInProgress, "", 2, "", 1},
        {"UnknownOutcomeNoRetryLeft", WebRequestManager::kUnknown, "unknown", 0, Config::CS15, 0},
        {"AnotherCode", 7, "", 3, Config::CS15, 3},
    };
}

class ServerListResultTest : public LoginServerManagerTest,
                             public ::testing::WithParamInterface<ResultCase> {};

TEST_P(ServerListResultTest, CodeDecidesBetweenListRetryAndFailure) {
    const ResultCase& c = GetParam();
    // An empty line makes a silent retry visible: with one retry left, an empty body must leave ""
    // on the screen and move the counter from 1 to 0.
    P().panel.SetDesc("");
    P().app.m_LoginFlow->m_GetServerListInfoRetryCount = c.retriesBefore;
    // The callback is called directly with a made-up outcome, so no endpoint is needed for the
    // first answer.
    SDK::Ins().GetWebRequestResultCallback("acc", "", c.code, c.body);
    EXPECT_EQ(P().panel.m_Desc, c.status);
    EXPECT_EQ(P().app.m_LoginFlow->m_GetServerListInfoRetryCount, c.retriesAfter);
}

INSTANTIATE_TEST_SUITE_P(Results, ServerListResultTest, ::testing::ValuesIn(ResultCases()),
                         zvtest::CaseName{});

TEST_F(LoginServerManagerTest, UnreadableTokensStartNoRequest) {
    const char* tokens[] = {
        "",
        "not json",
        "{}",
        "[\"uid\", \"rd\"]",
        R"({"uid":"u1"})",
        R"({"uid":"","rd":"r1"})",
        R"({"uid":"u1","rd":""})",
        R"({"uid":7,"rd":"r1"})",
    };
    for (const char* token : tokens) {
        SCOPED_TRACE(token);
        // A token that is accepted sets the counter for its new request, so a -1 still standing
        // afterwards shows that none was begun.
        P().app.m_LoginFlow->m_GetServerListInfoRetryCount = -1;
        P().panel.SetDesc("");
        SDK::Ins().GetLoginToken(token);
        EXPECT_EQ(P().panel.m_Desc, Config::CS14);
        EXPECT_EQ(P().app.m_LoginFlow->m_GetServerListInfoRetryCount, -1);
        EXPECT_EQ(P().gateway.m_Account, "");
    }
}

// Checks the bundled data against the client's own constants, so that a change to one without the
// other is noticed. The bundled version may be older than the client's but not newer.
TEST_F(LoginServerManagerTest, BundledRunLogsInToItsSuggestedServer) {
    testpeer::BundledServers bundled;
    ASSERT_TRUE(bundled.Load(std::string(ZV_SOURCE_DIR) + "/data"));
    EXPECT_EQ(bundled.m_Product, Config::PRODUCT);
    EXPECT_LE(bundled.m_Version, Config::VERSION);
    EXPECT_TRUE(bundled.m_ProductInfo.m_Enable);
    // The body is made by the same function that fills the loopback endpoint. The last argument,
    // 0, means no last server; with one, the player would have to choose.
    json answer = json::parse(
        testpeer::ServerListServer::MakeBody(bundled.m_Groups, bundled.m_DefaultServer, 0));
    LoginServerManager::InitServerListInfo(&answer);
    // Holds only if the suggested server is in the bundled list and in a state that allows a
    // login.
    EXPECT_EQ(static_cast<int32_t>(P().update.m_ServerID), bundled.m_DefaultServer);
    EXPECT_EQ(P().panel.m_Desc, Config::CS23);
}

// Needs no client parts, just the settings, which it resets before and after so that the test URL
// does not reach other tests.
TEST(LoginServerManagerUrlTest, AccountAndTokenArePercentEncoded) {
    Config::ResetSettings();
    ASSERT_TRUE(Config::SetSetting("SERVER_LIST_URL", "https://list.test/api/serverlist"));
    // A space becomes %20 rather than a plus, a real plus becomes %2B, and the two UTF-8 bytes C3
    // A9 are encoded one by one. The characters ~ - . _ stay as they are, and an empty token keeps
    // its key.
    EXPECT_EQ(LoginServerManager::MakeServerListURL("a b&c=d/\xC3\xA9+~-._", ""),
              "https://list.test/api/serverlist?ac=a%20b%26c%3Dd%2F%C3%A9%2B~-._&tk=");
    EXPECT_EQ(LoginServerManager::MakeServerListURL("", "t?k#"),
              "https://list.test/api/serverlist?ac=&tk=t%3Fk%23");
    Config::ResetSettings();
}

// Both loopback servers, and the client trusting the endpoint's certificate by its settings.
class ServerListRoadTest : public LoginServerManagerTest {
protected:
    // The base comes first because it resets the globals; the endpoint's settings are written
    // after that and stand before the web requests are started.
    void SetUp() override {
        LoginServerManagerTest::SetUp();
        ASSERT_TRUE(m_List.Start(m_CertDir.Path()));
        ASSERT_TRUE(Config::SetSetting("SERVER_LIST_URL", m_List.Url()));
        ASSERT_TRUE(Config::SetSetting("SERVER_LIST_CA_FILE", m_List.CertificateFile()));
        WebRequestManager::Ins().Init();
    }
    // The client side stops before the endpoint it talks to, and the base then takes down the
    // parts that the answers were written to.
    void TearDown() override {
        WebRequestManager::Ins().UnInit();
        m_List.Stop();
        LoginServerManagerTest::TearDown();
    }

    // Declared before the server so that the certificate directory is removed only after the
    // server object is gone.
    zvtest::TempDir m_CertDir;
    testpeer::ServerListServer m_List;
};

TEST_F(ServerListRoadTest, QueryCarriesTheEncodedAccount) {
    std::optional<std::pair<int32_t, std::string>> result;
    m_List.SetBody("body");
    LoginServerManager::GetAccountServerListInfo(
        "a b&c", "t/k", [&](int32_t code, const std::string& msg) { result.emplace(code, msg); });
    // The answer is delivered through the main-thread queue, so without pumping the callback would
    // not run.
    ASSERT_TRUE(PumpUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result->first, WebRequestManager::kSuccess);
    EXPECT_EQ(result->second, "body");
    auto queries = m_List.Queries();
    ASSERT_EQ(queries.size(), 1u);
    // The target is the query as sent, the next two fields are what the endpoint decoded from it.
    // Together they show that the encoding survives the round trip.
    EXPECT_EQ(queries[0].m_Target, "/api/serverlist?ac=a%20b%26c&tk=t%2Fk");
    EXPECT_EQ(queries[0].m_Account, "a b&c");
    EXPECT_EQ(queries[0].m_Token, "t/k");

    platform::engine::EngineLog::Instance().ClearRecent();
    // A missing callback is reported in the log instead of being called.
    LoginServerManager::GetAccountServerListInfo("a", "", nullptr);
    EXPECT_EQ(zvtest::LogLines("get account server list info error: callback is null."), 1);
}

TEST_F(ServerListRoadTest, FailingEndpointIsAskedFourTimesWithTheSameAccountAndCredential) {
    m_List.SetStatus(500);
    SDK::Ins().GetLoginToken(R"({"uid":"player 1","rd":"cred/1"})");
    // Already true on return from GetLoginToken, before any answer is pumped; account and
    // credential are stored by then as well.
    EXPECT_EQ(P().panel.m_Desc, Config::CS21);
    EXPECT_EQ(P().gateway.m_Account, "player 1");
    EXPECT_EQ(P().gateway.m_Password, "cred/1");
    ASSERT_TRUE(PumpUntil([&] { return P().panel.m_Desc == Config::CS15; }));
    auto queries = m_List.Queries();
    // The first request and three retries. The fixture left the counter at 0, so the three come
    // from GetLoginToken.
    ASSERT_EQ(queries.size(), 4u);
    for (const auto& query : queries) {
        EXPECT_EQ(query.m_Target, "/api/serverlist?ac=player%201&tk=cred%2F1");
    }
    // The credential may appear in the log neither as it came nor in its encoded form from the
    // URL.
    EXPECT_FALSE(zvtest::LogMentions("cred/1"));
    EXPECT_FALSE(zvtest::LogMentions("cred%2F1"));
}

// An answer too long for any server list fails like an unreachable endpoint: retried, then the
// cover screen's failure, with the reason in the log.
TEST_F(ServerListRoadTest, AnOversizedListFailsThroughTheRetriesWithItsReasonLogged) {
    // One byte over the limit: 8388609 against the 8388608 named in the log line.
    m_List.SetBody(std::string(WebRequestManager::kMaxBodyBytes + 1, ' '));
    platform::engine::EngineLog::Instance().ClearRecent();
    SDK::Ins().GetLoginToken(R"({"uid":"u-1","rd":"r"})");
    ASSERT_TRUE(PumpUntil([&] { return P().panel.m_Desc == Config::CS15; }));
    EXPECT_EQ(m_List.Queries().size(), 4u);
    // One line for each of the four attempts. It gives the endpoint's URL without the query, so
    // account and token are not in it.
    EXPECT_EQ(zvtest::LogLines("web request failed: " + m_List.Url() +
                               " code 4: answer larger than 8388608 bytes"),
              4);
}

TEST_F(ServerListRoadTest, TokenLeadsThroughTheServerListToTheChosenServersGateway) {
    using testpeer::ServerListServer;
    // Server 2 is the default and there is no last server, so the login goes on without the
    // player.
    m_List.SetBody(ServerListServer::MakeBody(
        {{"first", {{1, "one", 1}, {2, "two", 2}}}, {"closed", {{3, "three", 3}}}}, 2, 0));
    // Has to be set before the token is handed in, since everything after that runs by itself.
    P().version.SetGateway(2, {"127.0.0.1", 9911});
    SDK::Ins().GetLoginToken(R"({"uid":"u-1","rd":"r"})");
    // The connect address is filled at the end of the road, so waiting for it covers the list, the
    // login and the version server's answer.
    ASSERT_TRUE(PumpUntil([&] { return !P().gateway.m_ConnectAddress.empty(); }));
    EXPECT_EQ(Groups(), (GroupIds{{"first", {1, 2}}, {"closed", {3}}}));
    EXPECT_EQ(P().data.m_Login.m_CurServerID, 2);
    EXPECT_FALSE(LoginServerManager::s_IsLoggedGame);
    EXPECT_TRUE(P().update.m_GetURLSuccess);
    // The login had set this flag; with the gateway known, the version client is no longer driven.
    EXPECT_FALSE(P().app.m_NetUpdateToUpdate);
    EXPECT_EQ(P().gateway.m_ServerID, 2u);
    EXPECT_EQ(P().gateway.m_ServerName, "two");
    EXPECT_EQ(P().gateway.m_ConnectAddress, "127.0.0.1");
    EXPECT_EQ(P().gateway.m_ConnectPort, 9911);
    auto requests = P().version.Requests();
    // Exactly one question to the version server: neither reading the list nor choosing the server
    // may ask twice.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].m_Id, c2s_get_product_url_info_request);
    EXPECT_EQ(requests[0].m_ServerID, 2u);
    EXPECT_EQ(requests[0].m_Product, "qeb");
}

}  // namespace

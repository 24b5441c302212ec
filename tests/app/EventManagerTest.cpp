// The event bus: arguments kept for the listeners, nested events replacing them, and the login
// step of every gateway event as a table of (event, arguments) -> next call, message box, log.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/LoginFlow.h"
#include "config/ConfigManager.h"
#include "core/EventManager.h"
#include "data/DataManager.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/PanelParams.h"
#include "tests/support/ResetGlobals.h"
#include "ui/core/UIBasePanel.h"
#include "ui/core/UICommonFun.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIMessageBox.h"
#include "ui/core/UIWndManager.h"

using namespace game;
using platform::engine::EngineLog;
using zvtest::Script;
using zvtest::Trace;

namespace {

// One delivered event as a listener saw it. The arguments are those on the bus at the moment of
// delivery, which can differ from the ones given to FireEvent once a nested event has run.
// Arguments 3 to 5 are not kept here; tests read them straight from the bus.
struct Received {
    int32_t evt;
    int32_t arg1;
    int32_t arg2;
    std::string argStr;
    // Lets EXPECT_EQ compare a whole record at once, so a test names the event and its arguments
    // together.
    bool operator==(const Received&) const = default;
};

// A shown window that writes down what it reads from the bus.
class ListenerPanel : public UIBasePanel {
public:
    ListenerPanel() : UIBasePanel(UI_WND::WT_Main) {}
    void OnNotifyUI(int32_t evt) override {
        // Events that IsWindowEvent picks out are dropped, so the tests can count and index
        // received without allowing for them.
        if (zvtest::IsWindowEvent(evt)) {
            return;
        }
        auto& bus = EventManager::Inst();
        // The string is copied, so a record keeps its text when a later event replaces m_ArgStr.
        received.push_back({evt, bus.m_Arg1, bus.m_Arg2, bus.m_ArgStr});
    }
    std::vector<Received> received;
};

class EventBusTest : public ::testing::Test {
protected:
    // Builds configuration, data, gateway and UI in that order; TearDown releases them in reverse.
    void SetUp() override {
        zvtest::ResetGlobals();
        EventManager::Inst();
        m_Config = std::make_unique<ConfigManager>();
        // These captions are what the table tests expect on the box: Ok() rows look for "OK",
        // Cancel() rows for "Cancel".
        m_Config->m_Languages[LAN_TYPE::UI] = {{"okBtn", "OK"}, {"cancelBtn", "Cancel"}};
        // The gaps matter as much as the entries. There is no Error_GatewayHandshake3,
        // Error_LoginGame7, Error_Gateway9 or Error_Rename9, and the rows about missing texts rely
        // on that. Error_Gateway7 is absent too, so that code 7 has to be found under
        // Error_Rename7. Adding one of these keys changes what those rows test.
        m_Config->m_Languages[LAN_TYPE::Login] = {
            {"Error_GatewayHandshake1", "gateway in maintenance"},
            {"Error_GatewayHandshake4", "verification failed"},
            {"Error_GatewayDefault", "cannot verify the account"},
            {"Error_AccountInGateway", "account in use"},
            {"Error_InvalidRoleType", "invalid role name"},
            {"Error_NameToLong", "name too long"},
            {"Error_NameToShort", "name too short"},
            {"Error_NameOccupy", "name taken"},
            {"Error_CreateRoleFailed", "role not created"},
            {"Error_LoginGame0", "servers in maintenance"},
            {"Error_LoginGame2", "role frozen"},
            {"Error_ConnectServer", "game server unreachable"},
            {"OnKickOutAccount", "kicked out"},
            {"Error_Gateway5", "account state unknown"},
            {"Error_Rename7", "create request failed"},
            {"Error_Rename1", "new name too long"},
            {"Error_ConnectGateway", "gateway unreachable"},
            {"queue_pos", "queue position "},
        };
        m_Data = std::make_unique<DataManager>();
        m_Data->Init();
        // The gateway writes its outgoing requests into m_Script, which must therefore outlive it.
        m_Gateway = std::make_unique<zvtest::RecordingNetGateway>(&m_Script);
        m_Gateway->Init();
        m_UI = std::make_unique<UIManager>();
        // A failed assertion here ends SetUp and skips the test body, but TearDown still runs.
        ASSERT_TRUE(m_UI->Init());
        ASSERT_TRUE(m_UI->GameInit());
        // The window manager owns the panel; m_Listener only borrows it and must not be used once
        // m_UI is gone.
        m_Listener = static_cast<ListenerPanel*>(
            m_UI->m_WndMgr->AddPanel(std::make_unique<ListenerPanel>()));
        // Hidden windows are not told about events, so the listener has to be shown before a test
        // fires one.
        m_UI->m_WndMgr->ShowPanel(UI_WND::WT_Main);
        // Forgets what the set-up itself logged, so that ErrorLines reports only lines from the
        // test.
        EngineLog::Instance().ClearRecent();
    }
    void TearDown() override {
        // m_UI is null when a test has already released it, as the one without a window manager
        // does.
        if (m_UI != nullptr) {
            m_UI->UnInit();
        }
        m_UI.reset();
        m_Gateway.reset();
        m_Data.reset();
        m_Config.reset();
        zvtest::ResetGlobals();
    }

    // The box must already exist, because the result of GetPanel is dereferenced unchecked. Tests
    // call this after an event or a helper has shown a message.
    UIMessageBox& box() {
        return *static_cast<UIMessageBox*>(m_UI->m_WndMgr->GetPanel(UI_WND::WT_MessageBox));
    }
    // Returns the texts of the error lines in log order, without their prefix. With a 15-character
    // time stamp in front, find gives 15 and the text starts at 17; a line with nothing after the
    // blank yields "", which is still one entry.
    static std::vector<std::string> ErrorLines() {
        std::vector<std::string> lines;
        for (const auto& line : EngineLog::Instance().Recent()) {
            if (line.severity == EngineLog::Severity::Error) {
                lines.push_back(line.text.substr(line.text.find(": ") + 2));
            }
        }
        return lines;
    }

    Script m_Script;
    std::unique_ptr<ConfigManager> m_Config;
    std::unique_ptr<DataManager> m_Data;
    std::unique_ptr<zvtest::RecordingNetGateway> m_Gateway;
    std::unique_ptr<UIManager> m_UI;
    LoginFlow m_Flow;
    ListenerPanel* m_Listener = nullptr;
};

// What the message box holds after the event; it showed "earlier" before.
struct Box {
    // Unchanged and Hidden ignore text and button; only Shows compares them.
    enum Kind { Unchanged, Hidden, Shows } kind = Unchanged;
    std::string text;
    std::string button;
};
const Box kUnchanged{};
const Box kHidden{Box::Hidden, "", ""};
Box Ok(const std::string& text) {
    return {Box::Shows, text, "OK"};
}
Box Cancel(const std::string& text) {
    return {Box::Shows, text, "Cancel"};
}

// One step of the login. The event goes in as its plain number with arg1 and arg2, while roles and
// queuePosition are placed in the gateway beforehand because the step reads them there and not
// from the event. The remaining fields are the expected results.
struct GatewayRow {
    const char* name;
    int32_t evt;
    int32_t arg1;
    int32_t arg2;
    int32_t roles;
    uint32_t queuePosition;
    Trace calls;
    Box box;
    // Has three meanings: no value expects no error line at all, "" expects exactly one empty
    // line, and a text expects exactly that one line.
    std::optional<std::string> errorLine;
    bool opensServerList;
};

class GatewayStepTest : public EventBusTest, public ::testing::WithParamInterface<GatewayRow> {};

TEST_P(GatewayStepTest, TakesTheNextStep) {
    const GatewayRow& row = GetParam();
    for (int32_t i = 0; i < row.roles; ++i) {
        RoleData role;
        // Ids count up from 501, so a row with one role expects a login request for 501, and a row
        // with two holds 501 and 502.
        role.m_RoleID = 501 + static_cast<uint32_t>(i);
        m_Gateway->m_RoleDataArray.push_back(role);
    }
    m_Gateway->m_QueuePosition = row.queuePosition;
    // Puts a known message on screen first. Without it, a step that leaves the box alone could not
    // be told from one that hides it.
    UICommonFun::ShowMsgBoxOk("earlier", nullptr);

    EventManager::Inst().FireEvent(row.evt, row.arg1, row.arg2, 0, 0, 0, "");

    // Compares the whole trace, so an extra request fails as well as a missing one; an empty list
    // means the step sends nothing.
    EXPECT_EQ(m_Script.trace, row.calls);
    switch (row.box.kind) {
        case Box::Unchanged:
            EXPECT_TRUE(box().IsShow());
            EXPECT_EQ(box().m_Content, "earlier");
            break;
        case Box::Hidden:
            EXPECT_FALSE(box().IsShow());
            break;
        case Box::Shows:
            EXPECT_TRUE(box().IsShow());
            EXPECT_EQ(box().m_Content, row.box.text);
            EXPECT_EQ(box().m_BtnName1, row.box.button);
            // A login notice can be left only through its single button, whose action the click
            // tests below check.
            EXPECT_EQ(box().GetButtonCount(), 1);
            EXPECT_FALSE(box().m_HaveCloseBtn);
            break;
    }
    if (row.errorLine) {
        // Comparing the full list also catches a message that is logged twice.
        EXPECT_EQ(ErrorLines(), std::vector<std::string>{*row.errorLine});
    } else {
        EXPECT_TRUE(ErrorLines().empty());
    }
    // A shown text is also the login status; the window then reads it for the outer event too.
    const Received& last = m_Listener->received.back();
    // The gateway step runs before the windows are told, so events nested in it arrive first and
    // the outer one is last.
    EXPECT_EQ(last.evt, row.evt);
    if (row.box.kind == Box::Shows) {
        // Guards the index size() - 2 below.
        ASSERT_GE(m_Listener->received.size(), 2u);
        // The status text has to be the last nested event. Where a row also logs an error, the
        // event for that line must come before it, or this would pick the wrong record.
        const Received& desc = m_Listener->received[m_Listener->received.size() - 2];
        EXPECT_EQ(desc, (Received{EVENT_TYPE_UI_LoginDescChange, 0, 0, row.box.text}));
        // The original arguments are gone by now: LoginGameRoleFrozen fires with arg1 = 2, yet the
        // window reads 0, 0 and "role frozen".
        EXPECT_EQ(last, (Received{row.evt, 0, 0, row.box.text}));
    }
    UIBasePanel* serverList = m_UI->m_WndMgr->GetPanel(UI_WND::WT_ServerList);
    // A server list that was never created and one that is hidden both count as not open.
    EXPECT_EQ(serverList != nullptr && serverList->IsShow(), row.opensServerList);
    if (row.opensServerList) {
        EXPECT_EQ(serverList->m_ShowParam1, 2);
    }
}

// Covers the event numbers 0 to 28, where 0 and 28 must do nothing. Several rows share an event
// when an argument or the gateway's state decides the step. Event 21 creates a role when there is
// none, logs in with 501 when there is one, and sends nothing for two. Event 23 tries the
// Error_Gateway texts, then Error_Rename: 5 is found in the first, 7 in the second, 9 in neither.
// The row name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Events, GatewayStepTest,
    ::testing::Values(
        GatewayRow{"HandshakeAccepted", 1, 2, 0, 0, 0, {"NetGateway.Login"}, kUnchanged, {}, false},
        GatewayRow{"HandshakeRefused",
                   1,
                   1,
                   0,
                   0,
                   0,
                   {},
                   Ok("gateway in maintenance"),
                   "gateway in maintenance",
                   false},
        GatewayRow{"HandshakeTextMissing", 1, 3, 0, 0, 0, {}, kUnchanged, "", false},
        GatewayRow{"LoginError",
                   2,
                   0,
                   0,
                   0,
                   0,
                   {},
                   Ok("cannot verify the account"),
                   "cannot verify the account",
                   false},
        GatewayRow{"AccountVerifyRefused", 3, 4, 0, 0, 0, {}, Ok("verification failed"), {}, false},
        GatewayRow{"LoginSuccess", 4, 0, 0, 0, 0, {}, kUnchanged, {}, false},
        GatewayRow{
            "AccountAlready", 5, 0, 0, 0, 0, {}, Ok("account in use"), "account in use", false},
        GatewayRow{"CreateRoleNameError",
                   6,
                   0,
                   0,
                   0,
                   0,
                   {},
                   Ok("invalid role name"),
                   "invalid role name",
                   false},
        GatewayRow{"CreateRoleNameTooLong",
                   7,
                   1,
                   0,
                   0,
                   0,
                   {},
                   Ok("name too long"),
                   "name too long",
                   false},
        GatewayRow{"CreateRoleNameTooShort",
                   8,
                   2,
                   0,
                   0,
                   0,
                   {},
                   Ok("name too short"),
                   "name too short",
                   false},
        GatewayRow{
            "CreateRoleNameAlreadyExist", 9, 3, 0, 0, 0, {}, Ok("name taken"), "name taken", false},
        GatewayRow{"CreateRoleSuccess",
                   10,
                   777,
                   0,
                   0,
                   0,
                   {"NetGateway.DoLoginGameRequest(777)"},
                   kUnchanged,
                   {},
                   false},
        GatewayRow{"CreateRoleResult", 11, 5, 0, 0, 0, {}, Ok("role not created"), {}, false},
        GatewayRow{"DelayDeleteRole", 12, 1, 2, 0, 0, {}, kUnchanged, {}, false},
        GatewayRow{"SuccessDeleteRole", 13, 501, 0, 0, 0, {}, kUnchanged, {}, false},
        GatewayRow{"DeleteRoleFailed", 14, 0, 0, 0, 0, {}, kUnchanged, {}, false},
        GatewayRow{"GiveupQueueSuccess", 15, 0, 0, 0, 0, {}, kUnchanged, {}, false},
        GatewayRow{"LoginGameQueued", 16, 4, 0, 0, 42, {}, Cancel("queue position 42"), {}, false},
        GatewayRow{"LoginGameRoleFrozen", 16, 2, 0, 0, 0, {}, Ok("role frozen"), {}, true},
        GatewayRow{
            "LoginGameMaintenance", 16, 0, 0, 0, 0, {}, Ok("servers in maintenance"), {}, false},
        GatewayRow{"LoginGameTextMissing", 16, 7, 0, 0, 0, {}, kUnchanged, {}, false},
        GatewayRow{"ConnectServerError",
                   17,
                   0,
                   0,
                   0,
                   0,
                   {},
                   Ok("game server unreachable"),
                   "game server unreachable",
                   false},
        GatewayRow{"LoginGameSuccess", 18, 501, 0, 0, 0, {}, kHidden, {}, false},
        GatewayRow{"KickAccount", 19, 0, 0, 0, 0, {}, Ok("kicked out"), {}, false},
        GatewayRow{"SyncRoleData", 20, 501, 0, 1, 0, {}, kUnchanged, {}, false},
        GatewayRow{"RoleListEmpty",
                   21,
                   0,
                   0,
                   0,
                   0,
                   {"NetGateway.DoCreateRoleRequest(dgame,1)"},
                   kHidden,
                   {},
                   false},
        GatewayRow{"RoleListOne",
                   21,
                   0,
                   0,
                   1,
                   0,
                   {"NetGateway.DoLoginGameRequest(501)"},
                   kHidden,
                   {},
                   false},
        GatewayRow{"RoleListTwo", 21, 0, 0, 2, 0, {}, kHidden, {}, false},
        GatewayRow{"SyncQueuePos", 22, 0, 0, 0, 7, {}, Cancel("queue position 7"), {}, false},
        GatewayRow{"ErrorCode",
                   23,
                   5,
                   0,
                   0,
                   0,
                   {},
                   Ok("account state unknown"),
                   "account state unknown",
                   false},
        GatewayRow{"ErrorCodeFallsBackToRename",
                   23,
                   7,
                   0,
                   0,
                   0,
                   {},
                   Ok("create request failed"),
                   "create request failed",
                   false},
        GatewayRow{"ErrorCodeWithoutText", 23, 9, 0, 0, 0, {}, kUnchanged, "", false},
        GatewayRow{"RenameAccepted",
                   24,
                   601,
                   4,
                   0,
                   0,
                   {"NetGateway.DoLoginGameRequest(601)"},
                   kUnchanged,
                   {},
                   false},
        GatewayRow{"RenameRefused", 24, 601, 1, 0, 0, {}, Ok("new name too long"), {}, false},
        GatewayRow{"SocketError",
                   25,
                   0,
                   0,
                   0,
                   0,
                   {},
                   Ok("gateway unreachable"),
                   "gateway unreachable",
                   false},
        GatewayRow{"SocketSuccess", 26, 0, 0, 0, 0, {}, kHidden, {}, false},
        GatewayRow{"RoleDataError", 27, 0, 0, 0, 0, {}, kUnchanged, {}, false},
        GatewayRow{"GatewayInvalid", 0, 2, 0, 0, 0, {}, kUnchanged, {}, false},
        GatewayRow{"GatewayTotal", 28, 2, 0, 0, 0, {}, kUnchanged, {}, false}),
    [](const ::testing::TestParamInfo<GatewayRow>& info) { return std::string(info.param.name); });

TEST_F(EventBusTest, ArgumentsStayUntilTheNextEventReplacesAllSix) {
    auto& bus = EventManager::Inst();
    bus.FireEvent(EVENT_TYPE_N_OnMsg, 1, 2, 3, 4, 5, "text");
    EXPECT_EQ(m_Listener->received.back(), (Received{EVENT_TYPE_N_OnMsg, 1, 2, "text"}));
    EXPECT_EQ(bus.m_Arg3, 3);
    EXPECT_EQ(bus.m_Arg4, 4);
    EXPECT_EQ(bus.m_Arg5, 5);
    // Fired with the event alone, so the defaults must overwrite the earlier values; nothing of 1
    // to 5 or "text" may remain.
    bus.FireEvent(EVENT_TYPE_W_OnResetCD);
    EXPECT_EQ(bus.m_Arg1, 0);
    EXPECT_EQ(bus.m_Arg5, 0);
    EXPECT_EQ(bus.m_ArgStr, "");
}

TEST_F(EventBusTest, QueuedLoginLeavesTheOuterEventWithTheQueueTextsArguments) {
    m_Gateway->m_QueuePosition = 42;
    // The nines and "ignored" are there to show up if an original argument survives the nested
    // event.
    EventManager::Inst().FireEvent(EVENT_TYPE_G_LoginGameResult, 4, 9, 9, 9, 9, "ignored");
    // No earlier message was shown here, so exactly two events are expected: the status text and
    // then the login result.
    ASSERT_EQ(m_Listener->received.size(), 2u);
    EXPECT_EQ(m_Listener->received[0],
              (Received{EVENT_TYPE_UI_LoginDescChange, 0, 0, "queue position 42"}));
    EXPECT_EQ(m_Listener->received[1],
              (Received{EVENT_TYPE_G_LoginGameResult, 0, 0, "queue position 42"}));
    EXPECT_EQ(EventManager::Inst().m_Arg5, 0);
}

TEST_F(EventBusTest, AnErrorLineIsFiredAndReplacesTheArgumentsOfTheOuterEvent) {
    // Result 3 has no text in the table, so the step logs an empty error line and shows no box.
    EventManager::Inst().FireEvent(EVENT_TYPE_G_HandshakeResult, 3);
    ASSERT_EQ(m_Listener->received.size(), 2u);
    const Received& logError = m_Listener->received[0];
    EXPECT_EQ(logError.evt, EVENT_TYPE_UI_LogError);
    // An empty error line: the time stamp, a colon and a blank.
    ASSERT_EQ(logError.argStr.size(), std::string("yyyyMMdd-HHmmss: ").size());
    // The stamp fills positions 0 to 14, leaving only the colon and the blank.
    EXPECT_EQ(logError.argStr.substr(15), ": ");
    // The outer event reads 0 instead of 3, and the log line as its string. The expected string is
    // taken from the first record because the time stamp differs from run to run.
    EXPECT_EQ(m_Listener->received[1],
              (Received{EVENT_TYPE_G_HandshakeResult, 0, 0, logError.argStr}));
}

TEST_F(EventBusTest, ListenersHearTheMostRecentlyShownWindowFirst) {
    class Named : public UIBasePanel {
    public:
        Named(UI_WND id, std::vector<int32_t>* order) : UIBasePanel(id), m_Order(order) {}
        void OnNotifyUI(int32_t evt) override {
            if (!zvtest::IsWindowEvent(evt)) {
                m_Order->push_back(static_cast<int32_t>(m_WndType));
            }
        }
        std::vector<int32_t>* m_Order;
    };
    std::vector<int32_t> order;
    auto& windows = *m_UI->m_WndMgr;
    // Takes the fixture's own listener out, leaving only the windows added here.
    windows.HidePanel(UI_WND::WT_Main);
    windows.AddPanel(std::make_unique<Named>(UI_WND::WT_ActivityMain, &order));
    windows.AddPanel(std::make_unique<Named>(UI_WND::WT_Login, &order));
    windows.AddPanel(std::make_unique<Named>(UI_WND::WT_BattleMain, &order));
    windows.ShowPanel(UI_WND::WT_ActivityMain);
    windows.ShowPanel(UI_WND::WT_Login);
    windows.ShowPanel(UI_WND::WT_BattleMain);
    // Hides the window shown in the middle, so the test also proves that hiding removes one
    // without disturbing the order of the others.
    windows.HidePanel(UI_WND::WT_Login);
    EventManager::Inst().FireEvent(EVENT_TYPE_N_OnMsg);
    // Two numbers for three added windows: the battle window, shown last, comes first, then the
    // activity window, and the hidden login window hears nothing.
    EXPECT_EQ(order, (std::vector<int32_t>{10, 65}));
}

TEST_F(EventBusTest, OkOfAGatewayErrorClosesTheServerList) {
    // Opened beforehand so that the click has a list to close.
    m_UI->m_WndMgr->ShowPanel(UI_WND::WT_ServerList, 2);
    EventManager::Inst().FireEvent(EVENT_TYPE_G_KickAccount);
    ASSERT_TRUE(box().IsShow());
    box().OnClickBtn1();
    EXPECT_FALSE(box().IsShow());
    EXPECT_FALSE(m_UI->m_WndMgr->GetPanel(UI_WND::WT_ServerList)->IsShow());
}

TEST_F(EventBusTest, CancellingTheQueueGivesItUpAndOpensTheLoginWindow) {
    EventManager::Inst().FireEvent(EVENT_TYPE_G_SyncQueuePos);
    box().OnClickBtn1();
    // Button 1 of this box gives up the queue at the gateway; compare the next test, where the
    // same button on the box of another event sends nothing.
    EXPECT_EQ(m_Script.trace, Trace{"NetGateway.DoGiveupQueueRequest"});
    UIBasePanel* login = m_UI->m_WndMgr->GetPanel(UI_WND::WT_Login);
    // The login window does not exist until it is first opened, so the pointer is checked before
    // use.
    ASSERT_NE(login, nullptr);
    EXPECT_TRUE(login->IsShow());
}

TEST_F(EventBusTest, CancellingTheFirstQueueNoticeLogsOutOfTheGateway) {
    m_UI->m_WndMgr->ShowPanel(UI_WND::WT_ServerList, 2);
    // The text is built like the one for a queue update, but the box has a different cancel
    // action: it closes the server list, sends no request and leaves the login window uncreated.
    EventManager::Inst().FireEvent(EVENT_TYPE_G_LoginGameResult, 4);
    box().OnClickBtn1();
    EXPECT_TRUE(m_Script.trace.empty());
    EXPECT_FALSE(m_UI->m_WndMgr->GetPanel(UI_WND::WT_ServerList)->IsShow());
    EXPECT_EQ(m_UI->m_WndMgr->GetPanel(UI_WND::WT_Login), nullptr);
}

TEST_F(EventBusTest, WithoutAWindowManagerOnlyTheGatewayStepRuns) {
    // Same order as in TearDown: UnInit first, then release. From here m_Listener and box() must
    // not be used.
    m_UI->UnInit();
    m_UI.reset();
    EventManager::Inst().FireEvent(EVENT_TYPE_G_HandshakeResult, 1);
    // The error is logged even though there is no window to show it.
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{"gateway in maintenance"});
    EventManager::Inst().FireEvent(EVENT_TYPE_G_SyncRoleDataFinished);
    // The gateway holds no roles, so the step asks for a new one, as it does with the UI present.
    EXPECT_EQ(m_Script.trace, Trace{"NetGateway.DoCreateRoleRequest(dgame,1)"});
}

}  // namespace

// The window side of the event bus: entering a scene puts up the lobby or the battle screen and
// reopens the window of the activity left, the show, hide and destroy notices keep the registry,
// and the shown windows hear each event, the most recently shown first.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/EventLogListener.h"
#include "core/EventManager.h"
#include "core/EventType.h"
#include "core/UIGameHost.h"
#include "platform/engine/EngineLog.h"
#include "tests/support/AppTestSupport.h"
#include "tests/support/ResetGlobals.h"
#include "ui/core/UIManager.h"
#include "ui/core/UIWndClassTable.h"
#include "ui/core/UIWndManager.h"

using namespace game;

namespace {

// What the stores would answer, and a trace of what the window side asked of them.
class FakeHost : public UIGameHost {
public:
    // Registers itself for as long as it lives. A host made later takes its place, and the trace
    // shows in order what the window side asked of the registered one.
    FakeHost() { Register(this); }
    ~FakeHost() override { Unregister(this); }

    int32_t GetMoney() const override { return 0; }
    int32_t GetGold() const override { return 0; }
    int32_t GetCurrency(int32_t) const override { return 0; }
    int32_t GetDailyBenefitCount() const override { return 0; }
    int32_t GetDailyBenefitCount2() const override { return 0; }
    bool GetClientPlayerCup(int32_t&) const override { return false; }
    int32_t GetFinishGuideCount() const override { return 0; }
    int32_t GetMainLineQuestID() const override { return 0; }
    int32_t GetCoMatchState() const override { return 0; }
    int32_t GetMusicValue() const override { return 0; }
    void PlayBGM(const std::string&, float) override {}
    int32_t GetClientMapID() const override { return m_MapID; }
    bool IsFirstLogin() const override { return m_FirstLogin; }
    void OnSwitchMap(bool isCity) override { m_Trace.push_back(isCity ? "city" : "battle"); }
    void ClearRankCD(int32_t genre) override { m_Trace.push_back("rank " + std::to_string(genre)); }
    void ClearRemoteRankCD(int32_t genre) override {
        m_Trace.push_back("remote rank " + std::to_string(genre));
    }
    int32_t GetLoopActivityIndex() const override { return m_LoopIndex; }

    // The default 1 enters as the lobby. Tests set another id, such as 2 or 81, to enter as a
    // battle.
    int32_t m_MapID = 1;
    bool m_FirstLogin = false;
    int32_t m_LoopIndex = 0;
    std::vector<std::string> m_Trace;
};

// A built window that writes its id and each event it hears to a shared list.
class RecordingPanel : public UIBasePanel {
public:
    RecordingPanel(UI_WND wnd, std::vector<std::string>& heard)
        : UIBasePanel(wnd), m_Heard(heard) {}
    // The filter below is a range test from the show id to the destroy id, so any event numbered
    // between the two is dropped as well. An event that passes is recorded before m_OnEvent runs,
    // so a callback that destroys the window cannot lose the entry.
    void OnNotifyUI(int32_t evt) override {
        // The window events of showing and hiding are the registry's own traffic.
        if (evt >= EVENT_TYPE_UI_OnPanelShow && evt <= EVENT_TYPE_UI_OnPanelDestory) {
            return;
        }
        m_Heard.push_back(std::to_string(static_cast<int32_t>(m_WndType)) + ":" +
                          std::to_string(evt));
        if (m_OnEvent) {
            m_OnEvent(evt);
        }
    }
    std::function<void(int32_t)> m_OnEvent;

private:
    std::vector<std::string>& m_Heard;
};

constexpr auto kTongMain = static_cast<UI_WND>(44);
constexpr auto kRuneWnd = static_cast<UI_WND>(66);
constexpr auto kArenaWnd = static_cast<UI_WND>(81);
constexpr auto kLoopPvP = static_cast<UI_WND>(91);

class UIManagerNotifyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture's members are built before SetUp runs, so m_Host is already registered at
        // this point, and the tests count on its registration outliving the reset.
        zvtest::ResetGlobals();
        // The routing is under test, not the battle screen, whose layout this fixture does not
        // load: a bare window stands in for it.
        UIWndClassTable::Register(UI_WND::WT_BattleMain,
                                  [] { return std::make_unique<UIBasePanel>(); });
        ASSERT_TRUE(m_UI.Init());
        // Some tests compare the whole list of logged lines, so whatever Init wrote has to go
        // first.
        platform::engine::EngineLog::Instance().ClearRecent();
    }
    void TearDown() override {
        // Takes the windows down while m_Heard still exists. Recording panels hold a reference to
        // that list, and it is declared after m_UI, so without this call it would be destroyed
        // before the manager that owns them.
        m_UI.UnInit();
        zvtest::ResetGlobals();
    }
    UIWndManager& Windows() { return *m_UI.m_WndMgr; }
    // The window manager owns the new panel, so the returned pointer is good only while the window
    // stays registered. The cast relies on AddPanel handing back the very panel it was given.
    RecordingPanel* AddRecording(UI_WND wnd) {
        return static_cast<RecordingPanel*>(
            Windows().AddPanel(std::make_unique<RecordingPanel>(wnd, m_Heard)));
    }
    void EnterScene() { EventManager::Inst().FireEvent(EVENT_TYPE_N_EnterSceneCompleted); }
    // Follows the order of the shown list and keeps the entries whose window is really open. A
    // window that is open but not listed does not appear in the result.
    std::vector<UI_WND> Shown() const {
        std::vector<UI_WND> shown;
        for (UI_WND wnd : m_UI.m_WndMgr->m_AllEventPanels) {
            if (m_UI.m_WndMgr->IsPanelShow(wnd)) {
                shown.push_back(wnd);
            }
        }
        return shown;
    }

    FakeHost m_Host;
    // Writes the "window shown" lines.
    EventLogListener m_Listener;
    UIManager m_UI;
    std::vector<std::string> m_Heard;
};

TEST_F(UIManagerNotifyTest, EnteringTheLobbyClosesLoginAndShowsTheLobbyOnce) {
    // Three windows that have no place in the lobby are opened, so the exact comparison below also
    // proves that entering closes them.
    Windows().ShowPanel(UI_WND::WT_Login);
    Windows().ShowPanel(UI_WND::WT_BattleMain);
    Windows().ShowPanel(UI_WND::WT_SceneChatPanel);
    platform::engine::EngineLog::Instance().ClearRecent();

    EnterScene();

    EXPECT_EQ(Shown(), std::vector<UI_WND>{UI_WND::WT_Main});
    // The fixture loads no layouts: the lobby's binds miss, which is not what this test is about.
    std::vector<std::string> lines = zvtest::LoggedMessages();
    std::erase_if(lines,
                  [](const std::string& line) { return line.starts_with("UI bind failed"); });
    // The comparison is exact and ordered: the entering is logged first, then window 9, the lobby,
    // is shown, and the lobby fight begins last.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "enter scene completed", "window shown: 9",
                         "lobby fight begins: 0 fighters (cards none), tower none, pet none"}));
    // A single entry shows that the host is told of the switch once for each scene entered.
    EXPECT_EQ(m_Host.m_Trace, std::vector<std::string>{"city"});
}

TEST_F(UIManagerNotifyTest, EnteringABattleMapShowsTheBattleScreen) {
    Windows().ShowPanel(UI_WND::WT_Login);
    Windows().ShowPanel(UI_WND::WT_Main);
    // Changed after the lobby is opened, so the map id is what makes the next entry a battle.
    m_Host.m_MapID = 81;
    platform::engine::EngineLog::Instance().ClearRecent();

    EnterScene();

    EXPECT_EQ(Shown(), std::vector<UI_WND>{UI_WND::WT_BattleMain});
    // The lobby opened above has a fight running. Entering the battle ends it before window 10,
    // the battle screen, is shown.
    EXPECT_EQ(zvtest::LoggedMessages(),
              (std::vector<std::string>{"enter scene completed", "lobby fight ends",
                                        "window shown: 10"}));
    EXPECT_EQ(m_Host.m_Trace, std::vector<std::string>{"battle"});
}

TEST_F(UIManagerNotifyTest, TheFirstLoginEntersTheLobbyWithoutTheLobbyWindow) {
    m_Host.m_FirstLogin = true;
    EnterScene();
    EXPECT_TRUE(Shown().empty());
    // Only the window is held back; the host still hears that the client entered the city.
    EXPECT_EQ(m_Host.m_Trace, std::vector<std::string>{"city"});
}

TEST_F(UIManagerNotifyTest, WithoutStoresTheClientCountsAsOutsideTheLobby) {
    {
        // A second host replaces the fixture's and takes the registration along when it goes.
        FakeHost other;
    }
    ASSERT_EQ(UIGameHost::Get(), nullptr);
    // With no host registered there is no map id to ask for, and the choice falls to the battle
    // screen.
    EnterScene();
    EXPECT_EQ(Shown(), std::vector<UI_WND>{UI_WND::WT_BattleMain});
}

struct ReturnCase {
    int32_t leftMap;
    int32_t loopIndex;
    std::vector<UI_WND> reopened;  // after the lobby, in show order
    // The m_ShowParam1 expected on the last window of `reopened`; it is not looked at when that
    // list is empty.
    int32_t lastParam1;
    std::vector<std::string> storeTrace;  // after "battle" and "city"
};

class UIManagerReturnTest : public UIManagerNotifyTest,
                            public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(UIManagerReturnTest, LeavingAnActivityMapReopensItsWindowOnce) {
    const ReturnCase& c = GetParam();
    m_Host.m_LoopIndex = c.loopIndex;
    m_Host.m_MapID = c.leftMap;
    // This first entry only makes leftMap the map entered last. The second entry, into map 1, is
    // the one under test.
    EnterScene();
    Windows().HidePanel(UI_WND::WT_BattleMain);
    m_Host.m_MapID = 1;
    // Drops what the first entry recorded, so the trace checked below belongs to the return alone.
    m_Host.m_Trace.clear();

    EnterScene();

    std::vector<UI_WND> expected{UI_WND::WT_Main};
    expected.insert(expected.end(), c.reopened.begin(), c.reopened.end());
    // The lobby has to come first in the list and the reopened windows after it, in the order they
    // were shown.
    EXPECT_EQ(Shown(), expected);
    if (!c.reopened.empty()) {
        // Guarded because back() on an empty vector is undefined. Of two reopened windows only the
        // second has its parameter checked: for map 81 that is kArenaWnd and not WT_ActivityMain.
        EXPECT_EQ(Windows().GetPanel(c.reopened.back())->m_ShowParam1, c.lastParam1);
    }
    std::vector<std::string> trace{"city"};
    trace.insert(trace.end(), c.storeTrace.begin(), c.storeTrace.end());
    EXPECT_EQ(m_Host.m_Trace, trace);

    // The lobby entered again does not reopen anything more.
    for (UI_WND wnd : c.reopened) {
        // Closing the windows makes a second reopening visible. The last map entered is now 1, so
        // the third entry finds no activity to return to.
        Windows().HidePanel(wnd);
    }
    m_Host.m_Trace.clear();
    EnterScene();
    EXPECT_EQ(Shown(), std::vector<UI_WND>{UI_WND::WT_Main});
    EXPECT_EQ(m_Host.m_Trace, std::vector<std::string>{"city"});
}

// The loop index changes only the parameter, not the window: map 92 passes 1 for index 3 and 0 for
// index 4, while map 93 passes 0 for 3 and 1 for 4. Map 2 is the row with nothing to reopen, so
// its trace is "city" alone.
INSTANTIATE_TEST_SUITE_P(
    Maps, UIManagerReturnTest,
    ::testing::Values(
        ReturnCase{61, 0, {kTongMain}, 1, {}},
        ReturnCase{71, 0, {UI_WND::WT_ActivityMain, kRuneWnd}, 0, {"rank 2"}},
        ReturnCase{81, 0, {UI_WND::WT_ActivityMain, kArenaWnd}, 0, {}},
        ReturnCase{91, 0, {UI_WND::WT_ActivityMain, UI_WND::WT_ChickenMainPanel}, 0, {}},
        ReturnCase{92, 3, {kLoopPvP}, 1, {"rank 3"}}, ReturnCase{92, 4, {kLoopPvP}, 0, {"rank 3"}},
        ReturnCase{93, 4, {UI_WND::WT_LoopBossMainPanel}, 1, {"remote rank 1", "remote rank 2"}},
        ReturnCase{93, 3, {UI_WND::WT_LoopBossMainPanel}, 0, {"remote rank 1", "remote rank 2"}},
        ReturnCase{2, 0, {}, 0, {}}));

// The previous map decides alone, whatever map is entered now: a battle left for another battle
// still reopens its window above the battle screen, and the lobby left for a battle opens none.
struct NextMapCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    int32_t firstMap;  // 0: no earlier scene
    int32_t nextMap;
    std::vector<UI_WND> shown;
};

class UIManagerNextMapTest : public UIManagerNotifyTest,
                             public ::testing::WithParamInterface<NextMapCase> {};

TEST_P(UIManagerNextMapTest, OpensWhatThePreviousMapAsksFor) {
    const NextMapCase& c = GetParam();
    // A firstMap of 0 skips the earlier entry, which leaves the manager with no previous map from
    // this test.
    if (c.firstMap != 0) {
        m_Host.m_MapID = c.firstMap;
        EnterScene();
        // Shown() returns a list of its own, so the loop is not disturbed when hiding a window
        // shortens the manager's list.
        for (UI_WND wnd : Shown()) {
            Windows().HidePanel(wnd);
        }
    }
    m_Host.m_MapID = c.nextMap;
    m_Host.m_Trace.clear();

    EnterScene();

    EXPECT_EQ(Shown(), c.shown);
    // The map just entered is remembered for the next entry, whether it is the lobby or a battle.
    EXPECT_EQ(m_UI.m_LastEnterMapID, c.nextMap);
}

// The rune row enters 71 and then 2. The new map puts up the battle screen, and the old one adds
// WT_ActivityMain and kRuneWnd after it. Going from 1 to 2 adds nothing, because the lobby has no
// window to return to.
INSTANTIATE_TEST_SUITE_P(
    Maps, UIManagerNextMapTest,
    ::testing::Values(NextMapCase{"FirstEntryIntoTheLobby", 0, 1, {UI_WND::WT_Main}},
                      NextMapCase{"LobbyToBattle", 1, 2, {UI_WND::WT_BattleMain}},
                      NextMapCase{"RuneBattleToBattle",
                                  71,
                                  2,
                                  {UI_WND::WT_BattleMain, UI_WND::WT_ActivityMain, kRuneWnd}},
                      NextMapCase{"GuildHomeToLobby", 61, 1, {UI_WND::WT_Main, kTongMain}}),
    [](const ::testing::TestParamInfo<NextMapCase>& info) { return info.param.name; });

// The registry as the show, hide and destroy notices leave it, for a window (74) that the
// registry knows, starting shown or hidden.
struct NoticeCase {
    const char* name;
    int32_t evt;
    bool startShown;
    std::vector<UI_WND> order;  // the shown list afterwards
    bool registered;
};

class UIManagerNoticeTest : public UIManagerNotifyTest,
                            public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(UIManagerNoticeTest, KeepsTheShownListAndTheRegistry) {
    const NoticeCase& c = GetParam();
    AddRecording(UI_WND::WT_MessageBox);
    AddRecording(UI_WND::WT_RulePanel);
    // The order of these two calls gives the starting list 74, 4: the rule window first, then the
    // message box.
    Windows().ShowPanel(UI_WND::WT_RulePanel);
    Windows().ShowPanel(UI_WND::WT_MessageBox);
    if (!c.startShown) {
        // The list is overwritten directly, so window 74 loses its place in it but stays
        // registered.
        Windows().m_AllEventPanels = {UI_WND::WT_MessageBox};
    }

    // The notice is fired by hand with the window id as its argument. No window is shown or hidden
    // by this line, so the checks see the handler's work alone.
    EventManager::Inst().FireEvent(c.evt, static_cast<int32_t>(UI_WND::WT_RulePanel));

    EXPECT_EQ(Windows().m_AllEventPanels, c.order);
    EXPECT_EQ(Windows().GetPanel(UI_WND::WT_RulePanel) != nullptr, c.registered);
}

// A show notice adds at the end without looking for an earlier entry, so 74, 4 becomes 74, 4, 74.
// Hide and destroy both take the window off the list, but only destroy also removes it from the
// registry. A hide notice for a window that is not listed leaves the list as it was.
INSTANTIATE_TEST_SUITE_P(
    Events, UIManagerNoticeTest,
    ::testing::Values(
        NoticeCase{"ShowAppends",
                   EVENT_TYPE_UI_OnPanelShow,
                   true,
                   {UI_WND::WT_RulePanel, UI_WND::WT_MessageBox, UI_WND::WT_RulePanel},
                   true},
        NoticeCase{"ShowAddsOnce",
                   EVENT_TYPE_UI_OnPanelShow,
                   false,
                   {UI_WND::WT_MessageBox, UI_WND::WT_RulePanel},
                   true},
        NoticeCase{"HideRemoves", EVENT_TYPE_UI_OnPanelHide, true, {UI_WND::WT_MessageBox}, true},
        NoticeCase{"HideOfAnUnlistedWindow",
                   EVENT_TYPE_UI_OnPanelHide,
                   false,
                   {UI_WND::WT_MessageBox},
                   true},
        NoticeCase{"DestroyUnregisters",
                   EVENT_TYPE_UI_OnPanelDestory,
                   true,
                   {UI_WND::WT_MessageBox},
                   false},
        NoticeCase{"OtherEventsChangeNothing",
                   EVENT_TYPE_UI_OnWndSizeChange,
                   true,
                   {UI_WND::WT_RulePanel, UI_WND::WT_MessageBox},
                   true}),
    [](const ::testing::TestParamInfo<NoticeCase>& info) { return info.param.name; });

TEST_F(UIManagerNotifyTest, AShowNoticeOfAnUnknownWindowListsNothing) {
    // No panel was added under 74 in this test, so the notice names a window the registry does not
    // hold.
    EventManager::Inst().FireEvent(EVENT_TYPE_UI_OnPanelShow, 74);
    EXPECT_TRUE(Windows().m_AllEventPanels.empty());
}

TEST_F(UIManagerNotifyTest, ShownWindowsHearEventsMostRecentlyShownFirst) {
    // The windows are added as 74, 4, 27 but shown as 4, 27, 74, so the expected result can come
    // only from the order of showing.
    AddRecording(UI_WND::WT_RulePanel);
    AddRecording(UI_WND::WT_MessageBox);
    AddRecording(UI_WND::WT_GuidePanel);
    Windows().ShowPanel(UI_WND::WT_MessageBox);
    Windows().ShowPanel(UI_WND::WT_GuidePanel);
    Windows().ShowPanel(UI_WND::WT_RulePanel);
    // ShowPanel on a window already shown adds no second entry, unlike the bare show notice in the
    // test above.
    Windows().ShowPanel(UI_WND::WT_MessageBox);  // shown again: keeps its place

    EventManager::Inst().FireEvent(EVENT_TYPE_UI_OnWndSizeChange);

    const std::string e = std::to_string(EVENT_TYPE_UI_OnWndSizeChange);
    // The list is 4, 27, 74 and is walked from its end, so 74 hears the event first and 4 last.
    EXPECT_EQ(m_Heard, (std::vector<std::string>{"74:" + e, "27:" + e, "4:" + e}));
}

TEST_F(UIManagerNotifyTest, TheLobbyShownOnEnteringHearsTheEnterEvent) {
    // Recording panels take the ids of the lobby and the login window, so the routing shows and
    // closes these and their events can be read from m_Heard.
    AddRecording(UI_WND::WT_Main);
    AddRecording(UI_WND::WT_Login);
    Windows().ShowPanel(UI_WND::WT_Login);
    EnterScene();
    // The windows are switched before the event is passed on to them: the lobby, shown during this
    // very event, hears it, and the login window, closed by then, does not.
    EXPECT_EQ(m_Heard,
              std::vector<std::string>{"9:" + std::to_string(EVENT_TYPE_N_EnterSceneCompleted)});
}

TEST_F(UIManagerNotifyTest, AWindowMayDestroyItselfWhileItHearsAnEvent) {
    RecordingPanel* rule = AddRecording(UI_WND::WT_RulePanel);
    AddRecording(UI_WND::WT_MessageBox);
    Windows().ShowPanel(UI_WND::WT_MessageBox);
    // Shown last, so it hears the event first and is gone before the message box has its turn.
    Windows().ShowPanel(UI_WND::WT_RulePanel);
    rule->m_OnEvent = [rule](int32_t evt) {
        if (evt == EVENT_TYPE_UI_OnWndSizeChange) {
            // The window closes and then has itself unregistered by a destroy notice fired inside
            // the outer event, so the manager handles a nested event while it is still delivering
            // the first.
            rule->Hide();
            EventManager::Inst().FireEvent(EVENT_TYPE_UI_OnPanelDestory,
                                           static_cast<int32_t>(rule->m_WndType));
            // Still alive until the outer delivery ends.
            rule->m_ShowParam1 = 7;
        }
    };

    EventManager::Inst().FireEvent(EVENT_TYPE_UI_OnWndSizeChange);

    // The registry no longer knows the window, though its object outlived the notice, and the
    // other window keeps its entry.
    EXPECT_EQ(Windows().GetPanel(UI_WND::WT_RulePanel), nullptr);
    EXPECT_EQ(Windows().m_AllEventPanels, std::vector<UI_WND>{UI_WND::WT_MessageBox});
}

}  // namespace

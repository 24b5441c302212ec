// The reconnect window over the bundled layout, with the session to the bundled game server lost
// for good: the series of checks a retry and a restart start, one second apart, the buttons they
// hide for five seconds, a check in the very second it is due, and a kicked-out account.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ZvTime.h"
#include "data/DataManager.h"
#include "net/NetClient.h"
#include "platform/ui/Component.h"
#include "tests/support/WindowHarness.h"
#include "ui/lobby/UIConnectServerPanel.h"
#include "world/World.h"

using namespace game;

namespace {

int32_t Now() {
    return static_cast<int32_t>(ZvTime::GetNowUnixTime());
}

class UIConnectServerPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Harness.Start()) << "failed at " << m_Harness.Failure();
        // The game server goes away; every reconnect is refused from now on.
        m_Harness.Server().Stop();
        ASSERT_TRUE(m_Harness.RunUntil([this] { return !m_Harness.Client().IsConnected(); }));
    }

    // A request's check finds the session lost and opens the window.
    UIConnectServerPanel* Lose() {
        m_Harness.Client().CheckSocketConnectState();
        auto* panel = m_Harness.Window<UIConnectServerPanel>(UI_WND::WT_ConnectServerPanel);
        if (panel != nullptr) {
            panel->m_View->SetName("reconnect");
        }
        return panel;
    }
    // Frames until the clock's second changes, then a UI step inside the new second.
    void NextSecond() {
        const int32_t second = Now();
        ASSERT_TRUE(m_Harness.RunUntil([&] { return Now() != second; }));
        m_Harness.Frames(3);
    }
    bool Buttons() { return m_Harness.Driver().Visible("reconnect.retry"); }

    // The check count and whether the buttons show, at each of the next seconds.
    struct Second {
        int32_t count;
        bool buttons;
        bool operator==(const Second&) const = default;
    };
    std::vector<Second> Seconds(UIConnectServerPanel& panel, int seconds) {
        std::vector<Second> seen;
        for (int s = 0; s < seconds; ++s) {
            NextSecond();
            seen.push_back({panel.m_CheckCount, Buttons()});
        }
        return seen;
    }

    zvtest::WindowHarness m_Harness{std::string(ZV_SOURCE_DIR) + "/data"};
};

TEST_F(UIConnectServerPanelTest, RetryChecksAtOnceThenEachSecondWithTheButtonsHiddenForFive) {
    UIConnectServerPanel* panel = Lose();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->IsShow());
    EXPECT_TRUE(Buttons()) << "shown from the start";
    // The opening series: two checks, then the series ends.
    EXPECT_EQ(Seconds(*panel, 4),
              (std::vector<Second>{{3, true}, {4, true}, {4, true}, {4, true}}));
    EXPECT_EQ(panel->m_NextCheckConnectTime, 0);
    NextSecond();  // the session's own 5 s between reconnects are over

    const int32_t tapped = Now();
    ASSERT_TRUE(m_Harness.Driver().Tap("reconnect.retry")) << m_Harness.Driver().LastFailure();
    // The check at once made a reconnect step.
    EXPECT_EQ(m_Harness.Client().m_NextConnectTime, static_cast<uint32_t>(tapped + 5));
    EXPECT_FALSE(Buttons());
    EXPECT_EQ(panel->m_CheckCount, 0);
    EXPECT_EQ(Seconds(*panel, 6),
              (std::vector<Second>{
                  {1, false}, {2, false}, {3, false}, {4, false}, {4, true}, {4, true}}));
    EXPECT_TRUE(panel->IsShow()) << "nothing gives up by itself";
}

TEST_F(UIConnectServerPanelTest, RestartMakesNoCheckAndBringsTheButtonsBackAfterFiveSeconds) {
    UIConnectServerPanel* panel = Lose();
    ASSERT_NE(panel, nullptr);
    NextSecond();
    ASSERT_TRUE(m_Harness.Driver().Tap("reconnect.restart")) << m_Harness.Driver().LastFailure();
    // The whole login starts again: the session and its client player are gone.
    EXPECT_EQ(m_Harness.GetWorld().m_ClientPlayerID, 0u);
    EXPECT_FALSE(Buttons());
    EXPECT_EQ(Seconds(*panel, 6),
              (std::vector<Second>{
                  {5, false}, {5, false}, {5, false}, {5, false}, {5, true}, {5, true}}));
    EXPECT_EQ(panel->m_NextCheckConnectTime, 0);
}

struct DueCase {
    const char* name;
    int32_t offset;  // of the due second from the current one; no check scheduled when absent
    bool scheduled;
    bool checks;
};

class ConnectDueTest : public UIConnectServerPanelTest,
                       public ::testing::WithParamInterface<DueCase> {};

TEST_P(ConnectDueTest, AScheduledCheckRunsFromTheSecondItIsDueFor) {
    const DueCase& c = GetParam();
    UIConnectServerPanel* panel = Lose();
    ASSERT_NE(panel, nullptr);
    NextSecond();
    panel->m_CheckCount = 1;
    panel->m_NextCheckConnectTime = c.scheduled ? Now() + c.offset : 0;
    m_Harness.Frames(3);
    EXPECT_EQ(panel->m_CheckCount, c.checks ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Seconds, ConnectDueTest,
                         ::testing::Values(DueCase{"ThisSecond", 0, true, true},
                                           DueCase{"Overdue", -2, true, true},
                                           DueCase{"NextSecond", 1, true, false},
                                           DueCase{"NoneScheduled", 0, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIConnectServerPanelTest, AKickedOutAccountsWindowHidesOnOpening) {
    DataManager::Inst->m_Login.m_IsKickOutAccount = true;
    UIConnectServerPanel* panel = Lose();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsShow());
    m_Harness.Advance(3);
    EXPECT_FALSE(panel->IsShow());
}

}  // namespace

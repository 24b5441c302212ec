// The fixed step's two catch-up loops on a manual tick clock: 16 logic frames and 16 movement
// steps per second from their own origins, strict comparison, stalls, wrapping clocks and the
// one-frame-per-step limit while the world asks for it.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>

#include "tests/support/AppTestSupport.h"

using namespace game;
using platform::engine::Clock;
using zvtest::Script;
using zvtest::TestApp;

namespace {

class CatchUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        zvtest::PrepareEnvironment(m_Script);
        m_App = std::make_unique<TestApp>(&m_Script);
        m_App->Init({});
        m_App->m_NetUpdate->m_Enable = true;
        m_App->CheckProductInfoSuccess();
        ASSERT_TRUE(m_App->m_InitSuccess);
        // The clock origin as the server sets it: frame 0 now.
        SyncClock(0);
        m_Script.netUpdatePumps = 0;
    }
    void TearDown() override {
        m_App->UnInit();
        m_App.reset();
        zvtest::RestoreEnvironment();
    }

    World& world() { return *m_App->m_World; }
    void SyncClock(int32_t frame) {
        world().m_GameLoop = frame;
        world().m_StartLoop = frame;
        world().m_StartTime = ZvTime::GetTickCount();
    }
    // Frames run by one fixed step after ms more milliseconds.
    int StepAfter(int64_t ms) {
        Clock::Instance().AdvanceMs(ms);
        int before = m_Script.worldFrames;
        m_App->Activate();
        return m_Script.worldFrames - before;
    }

    Script m_Script;
    std::unique_ptr<TestApp> m_App;
};

TEST_F(CatchUpTest, OneSecondRunsSixteenFramesAndTheSeventeenthWaits) {
    EXPECT_EQ(StepAfter(1000), 16);
    EXPECT_EQ(world().m_GameLoop, 16);
    EXPECT_EQ(StepAfter(0), 0);
    // Frame n is due once more than n / 16 s have passed.
    EXPECT_EQ(StepAfter(1), 1);   // 16000 < 1001 * 16
    EXPECT_EQ(StepAfter(61), 0);  // 17000 >= 1062 * 16
    EXPECT_EQ(StepAfter(1), 1);   // 17000 < 1063 * 16
}

TEST_F(CatchUpTest, ComparisonIsStrict) {
    // 125 ms * 16 = 2000: frames k = 0 and 1000 are due, k = 2000 is not.
    EXPECT_EQ(StepAfter(125), 2);
    EXPECT_EQ(StepAfter(0), 0);
    EXPECT_EQ(StepAfter(1), 1);
}

TEST_F(CatchUpTest, StallRunsEveryDueFrameBackToBack) {
    EXPECT_EQ(StepAfter(3000), 48);
    EXPECT_EQ(world().m_GameLoop, 48);
}

TEST_F(CatchUpTest, StallWhileTheWorldAsksForUpdatesRunsOneFramePerStep) {
    world().m_FrameLoopUpdate = true;
    EXPECT_EQ(StepAfter(3000), 1);
    EXPECT_EQ(StepAfter(20), 1);
    EXPECT_EQ(StepAfter(20), 1);
    world().m_FrameLoopUpdate = false;
    // 3040 ms have passed: frames 0 to 48 are due, three of them ran.
    EXPECT_EQ(StepAfter(0), 49 - 3);
}

TEST_F(CatchUpTest, FlagSetMidCatchUpLeavesTheRestForLaterSteps) {
    m_Script.onWorldActivate = [](World& w) {
        if (w.m_GameLoop == 5) {
            w.m_FrameLoopUpdate = true;
        }
    };
    EXPECT_EQ(StepAfter(1000), 5);
    EXPECT_EQ(StepAfter(0), 1);
    EXPECT_EQ(StepAfter(0), 1);
    // The server clears the flag with a new origin: the remaining due frames run at once.
    world().m_FrameLoopUpdate = false;
    EXPECT_EQ(StepAfter(0), 16 - 7);
}

TEST_F(CatchUpTest, TickOriginFromBeforeTheWrapGivesTheElapsedTime) {
    // The origin lies 1000 ms before now on a counter that wrapped in between.
    uint32_t now = ZvTime::GetTickCount();
    world().m_StartTime = now - 1000u;
    ASSERT_GT(world().m_StartTime, now);
    EXPECT_EQ(StepAfter(0), 16);
}

TEST_F(CatchUpTest, FrameNumbersWrapLikeTheServers) {
    SyncClock(INT32_MAX - 3);
    EXPECT_EQ(StepAfter(1000), 16);
    EXPECT_EQ(world().m_GameLoop, INT32_MIN + 12);
    EXPECT_EQ(StepAfter(0), 0);
    EXPECT_EQ(StepAfter(1), 1);
}

TEST_F(CatchUpTest, EachLogicFrameSeesTheNetworkAndTheWindows) {
    m_Script.gatewayPumps = 0;
    m_Script.clientPumps = 0;
    m_Script.uiActivates = 0;
    int loads = m_Script.loadResourceCalls;
    EXPECT_EQ(StepAfter(250), 4);
    // One pump before the catch-up and one after every frame.
    EXPECT_EQ(m_Script.gatewayPumps, 1 + 4);
    EXPECT_EQ(m_Script.clientPumps, 1 + 4);
    EXPECT_EQ(m_Script.loadResourceCalls, loads + 1);
    // The version client is pumped only while its flag is set.
    EXPECT_EQ(m_Script.netUpdatePumps, 1);
    m_App->m_NetUpdateToUpdate = false;
    StepAfter(0);
    EXPECT_EQ(m_Script.netUpdatePumps, 1);
}

TEST_F(CatchUpTest, MovementStepsCountFromStartUpNotFromTheServersOrigin) {
    // The server's origin lies three seconds back; the movement origin is the start-up moment.
    m_App->m_MoveStartTime = ZvTime::GetTickCount();
    world().m_StartTime = ZvTime::GetTickCount() - 3000u;
    int moves = m_Script.playerMoves;
    EXPECT_EQ(StepAfter(1000), 64);
    EXPECT_EQ(m_Script.playerMoves - moves, 16);
    EXPECT_EQ(m_App->m_MoveLoop, 16u);
    StepAfter(125);
    EXPECT_EQ(m_App->m_MoveLoop, 18u);
}

TEST(CatchUpBeforeStartUpTest, TouchesNeitherTheWorldNorTheLoginClients) {
    Script script;
    zvtest::PrepareEnvironment(script);
    {
        TestApp app(&script);
        app.Init({});
        ASSERT_TRUE(app.InitNetGateway());
        ASSERT_TRUE(app.InitNetClient());
        app.m_World = std::make_unique<zvtest::RecordingWorld>(&script);
        ASSERT_FALSE(app.m_InitSuccess);
        Clock::Instance().AdvanceMs(3000);
        app.Activate();
        app.FrameLoop();
        EXPECT_EQ(script.gatewayPumps, 0);
        EXPECT_EQ(script.clientPumps, 0);
        EXPECT_EQ(script.worldFrames, 0);
        EXPECT_EQ(script.playerMoves, 0);
        EXPECT_EQ(script.loadResourceCalls, 0);
        EXPECT_EQ(script.worldRenderedFrames, 0);
        EXPECT_EQ(script.netUpdatePumps, 1);
        app.UnInit();
    }
    zvtest::RestoreEnvironment();
}

}  // namespace

/*
 * Drives a player's frame loop and compares the callbacks its hosts receive with the time that has
 * passed. Most tests step a manual clock, so frame and fixed-step counts are exact; the last three
 * use the real clock and a bounded RunFor. Hosts write to a list outside themselves, which lets a
 * test read calls made after the player has destroyed a host. Clock, application settings,
 * main-thread queue and log are process-wide, hence the reset before and after each test.
 */
#include "platform/engine/Player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Task.h"
#include "tests/support/ResetGlobals.h"

using platform::engine::Application;
using platform::engine::Clock;
using platform::engine::Completion;
using platform::engine::EngineLog;
using platform::engine::IHostBehaviour;
using platform::engine::MainThread;
using platform::engine::Player;
using platform::engine::Task;

namespace {

// Writes every callback it gets to a list that outlives it.
class RecordingHost : public IHostBehaviour {
public:
    explicit RecordingHost(std::vector<std::string>* calls) : m_Calls(calls) {}
    void OnCreated() override { m_Calls->push_back("created"); }
    void Start() override { m_Calls->push_back("start"); }
    // The hook runs last because it may throw or have the player destroy this host; by then the
    // call and its time are on record.
    void Update(float dt) override {
        m_Calls->push_back("update");
        dts.push_back(dt);
        if (onUpdate) {
            onUpdate();
        }
    }
    void FixedUpdate() override { m_Calls->push_back("fixed"); }
    void OnDestroy() override { m_Calls->push_back("destroy"); }

    std::vector<float> dts;
    std::function<void()> onUpdate;

private:
    std::vector<std::string>* m_Calls;
};

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        zvtest::ResetGlobals();
        // From here time moves only when a test advances it, so no count depends on the speed of
        // the machine.
        Clock::Instance().UseManual(1000);
    }
    void TearDown() override { zvtest::ResetGlobals(); }
    // The player owns the host. The returned pointer is borrowed and ends with DestroyBehaviour,
    // Shutdown or the player itself.
    RecordingHost* AddHost(Player& player) {
        auto* host = new RecordingHost(&m_Calls);
        player.AddBehaviour(std::unique_ptr<IHostBehaviour>(host));
        return host;
    }
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(m_Calls.begin(), m_Calls.end(), call));
    }
    std::vector<std::string> m_Calls;
};

TEST_F(PlayerTest, StartOnceBeforeTheFirstFrameAndDestroyAtShutdown) {
    Player player(Player::Mode::Manual);
    EXPECT_EQ(Player::Current(), &player);
    AddHost(player);
    // OnCreated comes from AddBehaviour itself, while Start waits for the first frame.
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"created"}));
    player.RunFrames(3);
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"created", "start", "update", "fixed", "update",
                                                 "fixed", "update"}))
        << "frames at 16.7, 33.3 and 50 ms; fixed steps due at 20 and 40 ms run before Update";
    player.Shutdown();
    // A second shutdown must do nothing, or destroy would be counted twice below.
    player.Shutdown();
    EXPECT_EQ(m_Calls.back(), "destroy");
    EXPECT_EQ(Count("destroy"), 1);
    EXPECT_EQ(player.BehaviourCount(), 0u);
    // After shutdown no frame runs, so the update count stays at the 3 from before.
    player.RunFrames(1);
    EXPECT_EQ(Count("update"), 3);
}

TEST_F(PlayerTest, AdvanceRunsTheDueFramesAndFixedSteps) {
    struct Case {
        double fixedStep;
        int frameRate;  // Application target; -1 leaves the default 60
        int64_t ms;
        int frames;
        int fixedSteps;
    };
    // A fixed step runs only inside a frame. With 20 ms at 60 fps, the one frame falls at 16.7 ms,
    // and the step due at 20 ms still waits for the next frame, giving 1 and 0. At 1000 ms the
    // 60th frame and the 50th step fall due together and both count.
    for (Case c : {Case{0.02, 60, 1000, 60, 50}, Case{0.02, -1, 1000, 60, 50},
                   Case{0.02, 60, 10, 0, 0}, Case{0.02, 60, 20, 1, 0}, Case{0.02, 30, 1000, 30, 50},
                   Case{0.01, 60, 500, 30, 50}, Case{0.05, 60, 3000, 180, 60}}) {
        SCOPED_TRACE(testing::Message()
                     << c.fixedStep << " s step, " << c.frameRate << " fps, " << c.ms << " ms");
        m_Calls.clear();
        Application::Instance().SetTargetFrameRate(c.frameRate);
        // The clock runs on from one case to the next, so the check below compares a difference
        // and not the absolute tick.
        uint32_t tick = Clock::Instance().TickMs();
        Player player(Player::Mode::Manual);
        player.SetFixedStepSeconds(c.fixedStep);
        AddHost(player);
        player.AdvanceMs(c.ms);
        EXPECT_EQ(player.GetFrameCount(), static_cast<uint64_t>(c.frames));
        EXPECT_EQ(Count("update"), c.frames);
        EXPECT_EQ(Count("fixed"), c.fixedSteps);
        EXPECT_EQ(player.GetFixedStepCount(), static_cast<uint64_t>(c.fixedSteps));
        EXPECT_EQ(Clock::Instance().TickMs() - tick, static_cast<uint32_t>(c.ms));
        // Time follows the advance, not the last frame: after 10 ms it reads 0.01 although no
        // frame has run.
        EXPECT_DOUBLE_EQ(player.GetTime(), c.ms / 1000.0);
    }
}

TEST_F(PlayerTest, SplitAdvancesRunTheSameFramesAsOne) {
    std::vector<std::string> whole;
    {
        Player player(Player::Mode::Manual);
        AddHost(player);
        player.AdvanceMs(100);
        // Copied while this player is alive, so nothing recorded by its destruction enters the
        // comparison.
        whole = m_Calls;
    }
    m_Calls.clear();
    Player player(Player::Mode::Manual);
    AddHost(player);
    // Ten rounds of 7 + 3 ms make the same 100 ms. Each call is shorter than a 16.7 ms frame, so
    // the remainder has to carry over between calls or no frame would ever fall due.
    for (int i = 0; i < 10; ++i) {
        player.AdvanceMs(7);
        player.AdvanceMs(3);
    }
    EXPECT_EQ(m_Calls, whole);
}

TEST_F(PlayerTest, UpdateGetsTheFrameTimeInSeconds) {
    Player player(Player::Mode::Manual);
    RecordingHost* host = AddHost(player);
    // A stall is one long frame; it adds at most a third of a second of fixed steps.
    player.StallMs(3000);
    ASSERT_EQ(host->dts.size(), 1u);
    EXPECT_NEAR(host->dts[0], 3.0, 1e-6);
    // A third of a second holds 16 whole steps of 20 ms; without the cap the 3 s stall would have
    // run 150.
    EXPECT_EQ(player.GetFixedStepCount(), 16u);
    player.RunFrames(2);
    ASSERT_EQ(host->dts.size(), 3u);
    // The frames after the stall are back to normal length, so the lost time is not made up with
    // short or extra frames.
    EXPECT_NEAR(host->dts[1], 1.0 / 60, 1e-6);
    EXPECT_NEAR(host->dts[2], 1.0 / 60, 1e-6);
    EXPECT_FLOAT_EQ(player.GetDeltaTime(), host->dts[2]);
}

TEST_F(PlayerTest, QueueIsDrainedAfterUpdateEveryFrame) {
    Player player(Player::Mode::Manual);
    RecordingHost* host = AddHost(player);
    Completion<int> done;
    int got = 0;
    auto waiter = [](Task<int> wait, int* out) -> Task<void> { *out = co_await std::move(wait); };
    Task<void> task = waiter(done.GetTask(), &got);
    host->onUpdate = [this, done] {
        // Acts in the first frame only, so the expected list has a single posted entry, placed
        // before the second frame's calls.
        if (Count("update") == 1) {
            // Joining at once means the result is set before Update returns, so the order does not
            // depend on thread timing.
            std::thread([done] { done.Set(5); }).join();
            MainThread::Instance().Post([this] { m_Calls.push_back("posted"); });
        }
    };
    player.RunFrames(2);
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"created", "start", "update", "posted", "fixed",
                                                 "update"}));
    EXPECT_TRUE(task.IsDone());
    EXPECT_EQ(got, 5);
}

TEST_F(PlayerTest, BehaviourMayDestroyItselfAndThrowWithoutStoppingTheLoop) {
    // Declared before the player and so destroyed after it, since the host may still write here
    // while the player goes away.
    std::vector<std::string> otherCalls;
    Player player(Player::Mode::Manual);
    RecordingHost* doomed = AddHost(player);
    // The hook is a member of the host it destroys, so neither the hook nor Update may touch the
    // host after this call.
    doomed->onUpdate = [&player, doomed] { player.DestroyBehaviour(doomed); };
    auto* thrower = new RecordingHost(&otherCalls);
    thrower->onUpdate = [] { throw std::runtime_error("bad frame"); };
    player.AddBehaviour(std::unique_ptr<IHostBehaviour>(thrower));

    player.RunFrames(3);
    // Three frames ran, but the destroyed host saw one update and no fixed step.
    EXPECT_EQ(m_Calls, (std::vector<std::string>{"created", "start", "update", "destroy"}));
    EXPECT_EQ(player.BehaviourCount(), 1u);
    EXPECT_EQ(std::count(otherCalls.begin(), otherCalls.end(), "update"), 3);
    int logged = 0;
    for (auto& line : EngineLog::Instance().Recent()) {
        // The comparison adds 0 or 1. One line is expected for each of the three throwing frames,
        // which also shows that a throw does not remove the host.
        logged += line.text == "Unhandled exception in Update: bad frame";
    }
    EXPECT_EQ(logged, 3);
}

TEST_F(PlayerTest, ShutdownEndsDetachedTasksAndDropsQueuedWork) {
    Completion<bool> never;
    bool resumed = false;
    auto wait = [](Task<bool> w, bool* out) -> Task<void> {
        co_await std::move(w);
        *out = true;
    };
    {
        Player player(Player::Mode::Manual);
        wait(never.GetTask(), &resumed).Detach();
        // This closure and the detached task set the same flag, so a single check at the end
        // covers both.
        MainThread::Instance().Post([&resumed] { resumed = true; });
    }
    EXPECT_EQ(platform::engine::DetachedTaskCount(), 0u);
    EXPECT_EQ(MainThread::Instance().Pending(), 0u);
    // The late result must find no task to resume, and the drain nothing to run. Either one would
    // set the flag.
    never.Set(true);
    MainThread::Instance().Drain();
    EXPECT_FALSE(resumed);
    EXPECT_EQ(Player::Current(), nullptr);
}

TEST_F(PlayerTest, RealTimeLoopEndsOnStopRequest) {
    Clock::Instance().UseReal();
    Application::Instance().SetTargetFrameRate(200);
    Player player(Player::Mode::RealTime);
    RecordingHost* host = AddHost(player);
    host->onUpdate = [this, &player] {
        // Requested from inside the third Update, the stop lets that frame finish and prevents a
        // fourth.
        if (Count("update") == 3) {
            player.RequestStop();
        }
    };
    player.RunFor(10);  // the bound if the stop were lost
    EXPECT_TRUE(player.IsStopRequested());
    EXPECT_EQ(player.GetFrameCount(), 3u);
    ASSERT_EQ(host->dts.size(), 3u);
    // Real frame times vary with the load on the machine, so only loose bounds hold.
    for (float dt : host->dts) {
        EXPECT_GT(dt, 0.0f);
        EXPECT_LT(dt, 1.0f);
    }
    // A stop is final: later runs return at once.
    player.RunFrames(2);
    EXPECT_EQ(player.GetFrameCount(), 3u);
}

TEST_F(PlayerTest, RealTimeLoopRunsWorkPostedWhileItWaitsBeforeTheNextFrame) {
    Clock::Instance().UseReal();
    // One frame a second: the first frame is a second away when the worker posts.
    Application::Instance().SetTargetFrameRate(1);
    Player player(Player::Mode::RealTime);
    AddHost(player);
    std::vector<uint64_t> framesWhenRun;
    bool onMainThread = false;
    // Capturing by reference works because the locals outlive the join, and the posted closures
    // run within RunFor. They alone write the results, on the main thread, so no lock is needed.
    std::thread worker([&] {
        MainThread::Instance().Post([&] {
            framesWhenRun.push_back(player.GetFrameCount());
            onMainThread = MainThread::Instance().IsMainThread();
            // What a completion posts runs in the same wait too.
            MainThread::Instance().Post([&] {
                framesWhenRun.push_back(player.GetFrameCount());
                player.RequestStop();
            });
        });
    });
    player.RunFor(10);  // the bound if the post were never run
    worker.join();
    // Both entries are 0: the post and the one nested in it ran before the first frame, instead of
    // waiting for its drain.
    EXPECT_EQ(framesWhenRun, (std::vector<uint64_t>{0, 0}));
    EXPECT_TRUE(onMainThread);
    EXPECT_EQ(player.GetFrameCount(), 0u);
}

TEST_F(PlayerTest, RealTimeRunForStopsAtTheDeadline) {
    Clock::Instance().UseReal();
    Application::Instance().SetTargetFrameRate(100);
    Player player(Player::Mode::RealTime);
    AddHost(player);
    auto begin = std::chrono::steady_clock::now();
    player.RunFor(0.1);
    double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    EXPECT_GE(elapsed, 0.1);
    // The upper bound is wide to allow for a busy machine; it only catches a loop that misses its
    // deadline altogether.
    EXPECT_LT(elapsed, 5.0);
    EXPECT_GE(player.GetFrameCount(), 1u);
    // 0.1 s at 100 frames a second is 10 frames, with one more allowed at the edge.
    EXPECT_LE(player.GetFrameCount(), 11u) << "paced at 100 frames a second";
}

}  // namespace

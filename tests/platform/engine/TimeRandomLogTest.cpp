// Frame time values, frames of a given length, the engine's random numbers and the frame that
// each engine log line carries.
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "core/ZvTime.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Clock.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Node.h"
#include "platform/engine/Player.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "tests/support/EngineFixture.h"

using namespace platform::engine;

namespace {

using TimeTest = zvtest::EngineFixture;

// Drives the engine by frames of known length and checks what is derived from them: frame times,
// clocks, random draws and the frame number on log lines. These values belong to the current
// player, so they read as zero without one and start over with the next. Two tests make their own
// players to show this, after resetting global state. The log test also reads from the history
// kept by audio sources, which has the same cap.
TEST_F(TimeTest, SmoothedTimeFollowsTheFrameTime) {
    Frames(5);
    EXPECT_EQ(Time::GetSmoothDeltaTime(), Time::GetDeltaTime()) << "a constant dt gives exactly dt";
    Frame(1.0f / 30.0f);
    // The smoothed value moves a fifth of the way towards the new frame time: from 1/60 to 1/30
    // that is 0.01667 + 0.2 * 0.01667 = 0.02.
    EXPECT_NEAR(Time::GetSmoothDeltaTime(), 0.02f, 1e-6f);
    EXPECT_EQ(Time::GetTimeScale(), 1.0f);
    EXPECT_EQ(Time::GetUnscaledDeltaTime(), Time::GetDeltaTime());
}

TEST_F(TimeTest, FramesOfAGivenLengthMoveTheClockAndTicks) {
    // Taken as starting values because the fixture may have run frames already; the checks look
    // only at the differences.
    uint64_t frames = Time::GetFrameCount();
    uint32_t clock = Clock::Instance().TickMs();
    uint32_t ticks = game::ZvTime::GetTickCount();
    double realtime = Time::GetRealtimeSinceStartup();
    Frames(3, 0.1f);
    EXPECT_EQ(Time::GetFrameCount(), frames + 3);
    // Three frames of 0.1 s are 300 ms. The unsigned subtraction gives the right difference even
    // if the counter wraps in between.
    EXPECT_EQ(Clock::Instance().TickMs() - clock, 300u);
    EXPECT_EQ(game::ZvTime::GetTickCount() - ticks, 300u);
    EXPECT_FLOAT_EQ(Time::GetDeltaTime(), 0.1f);
    EXPECT_NEAR(Time::GetRealtimeSinceStartup() - realtime, 0.3, 1e-9);
    // The pacing starts again from the last of them: the next paced frame is one 60th later.
    Engine().RunFrames(1);
    EXPECT_NEAR(Time::GetDeltaTime(), 1.0f / 60.0f, 1e-6f);

    uint64_t seen = 0;
    std::thread reader([&seen] { seen = Time::GetFrameCount(); });
    // The join makes it sound to read seen here without a lock.
    reader.join();
    EXPECT_EQ(seen, Time::GetFrameCount()) << "readable from any thread";
}

TEST(TimeWithoutPlayerTest, EverythingIsZero) {
    zvtest::ResetGlobals();
    EXPECT_EQ(Time::GetFrameCount(), 0u);
    EXPECT_EQ(Time::GetDeltaTime(), 0.0f);
    EXPECT_EQ(Time::GetSmoothDeltaTime(), 0.0f);
    {
        Player player(Player::Mode::Manual);
        player.RunFrames(2);
        EXPECT_EQ(Time::GetFrameCount(), 2u);
    }
    EXPECT_EQ(Time::GetFrameCount(), 0u) << "a later player starts from frame 0";
    // Without a player there is no generator to draw from, and the lower end comes back.
    EXPECT_EQ(Random::Range(4, 9), 4);
}

// Draws in order from the shared generator, so each call moves it on by count numbers. Two equal
// results mean that the generator was in the same state both times.
std::vector<int> Draws(int count) {
    std::vector<int> draws;
    for (int i = 0; i < count; ++i) {
        draws.push_back(Random::Range(0, 1000));
    }
    return draws;
}

TEST(EngineRandomTest, SeededPlayersAgreeAndRangesKeepTheirEnds) {
    zvtest::ResetGlobals();
    std::vector<int> first;
    {
        // Ends with its scope, so the second player below starts with a generator of its own.
        Player player(Player::Mode::Manual);
        first = Draws(20);
    }
    Player player(Player::Mode::Manual);
    EXPECT_EQ(Draws(20), first) << "a new player in manual mode is seeded 1";
    // Guards the comparison above: a generator stuck on one number would also agree with itself.
    EXPECT_EQ(std::set<int>(first.begin(), first.end()).size() > 15, true);

    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        seen.insert(Random::Range(0, 3));
    }
    // For whole numbers the upper end is left out: 3 never comes up, while 0, 1 and 2 all do
    // within 300 draws.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed range gives its first argument instead of failing.
    EXPECT_EQ(Random::Range(5, 2), 5);
    for (int i = 0; i < 300; ++i) {
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    // 2^24 - 1 steps: both ends can come out.
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);

    // A script answers the next draws without moving the generator.
    Random::Seed(7);
    // Records what seed 7 gives without a script. The same seed is set again below, so the last
    // check can tell whether scripted draws used up any numbers.
    std::vector<int> unscripted = Draws(3);
    Random::Seed(7);
    // Each Range call takes the next value in order, so the four calls below use up the script
    // exactly. Whole-number ranges wrap the value and add the lower end: -1 mod 3 is 2, and 10 + 2
    // = 12. Float ranges take it as the result itself and clamp it, so 9.5 becomes 5.
    Random::Script({7, 0.25, -1, 9.5});
    EXPECT_EQ(Random::Range(0, 3), 1) << "7 mod 3";
    EXPECT_EQ(Random::Range(0.0f, 1.0f), 0.25f);
    EXPECT_EQ(Random::Range(10, 13), 12) << "-1 wraps into the range";
    EXPECT_EQ(Random::Range(0.0f, 5.0f), 5.0f) << "clamped";
    EXPECT_EQ(Draws(3), unscripted);
}

using EngineLogTest = zvtest::EngineFixture;

TEST_F(EngineLogTest, LinesCarryTheirFrameAndCanBeCounted) {
    EngineLog& log = EngineLog::Instance();
    uint64_t frame = Time::GetFrameCount();
    log.Write(EngineLog::Severity::Log, "now");
    Frames(2);
    // The worker writes between frames, so its line must carry the same frame number as the one
    // written after the join.
    std::thread worker([&log] { log.Write(EngineLog::Severity::Warning, "from a worker"); });
    worker.join();
    log.Write(EngineLog::Severity::Error, "now");
    std::vector<EngineLog::Line> lines = log.Recent();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].frame, frame);
    EXPECT_EQ(lines[1].frame, frame + 2);
    EXPECT_EQ(lines[2].frame, frame + 2);
    EXPECT_EQ(log.Count("now"), 2u);
    EXPECT_EQ(log.Count("no"), 0u) << "exact text only";

    // Five more than the cap, enough to push out all three earlier lines. Count looks only at the
    // lines still kept, so "now" drops from 2 to 0.
    for (std::size_t i = 0; i < EngineLog::kRecentMax + 5; ++i) {
        log.Write(EngineLog::Severity::Log, "flood");
    }
    EXPECT_EQ(log.Recent().size(), EngineLog::kRecentMax);
    EXPECT_EQ(log.Count("now"), 0u) << "the oldest lines went";

    // The same cap holds for every history the engine keeps.
    AudioSource* source = Node::Create("source")->AddComponent<AudioSource>();
    source->Play();
    // One play and kRecentMax stops make one record too many. The play is the oldest and is
    // dropped, which leaves a stop at the front.
    for (std::size_t i = 0; i < EngineLog::kRecentMax; ++i) {
        source->Stop();
    }
    std::vector<AudioSource::Record> plays = AudioSource::GetHistory();
    EXPECT_EQ(plays.size(), EngineLog::kRecentMax);
    EXPECT_EQ(plays.front().action, "stop");
}

}  // namespace

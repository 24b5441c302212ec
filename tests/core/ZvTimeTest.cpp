/*
 * Drives ZvTime from the platform Clock in manual mode, so that ticks, Unix time and the UTC
 * offset are exactly what a test sets. The tick count has a hidden origin, taken by the first
 * GetTickCount after ResetTickOrigin, and the fixture clears it before each test. The remaining
 * tests turn clock values into whole seconds and local date-times and back.
 */
#include "core/ZvTime.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

#include "platform/engine/Clock.h"
#include "tests/support/ResetGlobals.h"

using namespace game;
using platform::engine::Clock;

namespace {

class ZvTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        zvtest::ResetGlobals();
        Clock::Instance().UseManual();
        ZvTime::ResetTickOrigin();
    }
    void TearDown() override { zvtest::ResetGlobals(); }
};

TEST_F(ZvTimeTest, TickCountsFromOneModulo2To32) {
    struct Case {
        uint32_t originTick;
        uint32_t laterTick;
        uint32_t expected;
    };
    // The count is later - origin + 1 in 32-bit arithmetic: 1250 - 1000 + 1 = 251, and 0x10 -
    // 0xFFFFFFF0 + 1 = 0x21. The last row is 2^32 - 1 ms after the origin, the one distance at
    // which the count comes out as 0.
    const Case cases[] = {
        {0, 0, 1},
        {1000, 1250, 251},
        {0xFFFFFFF0u, 0x10u, 0x21},  // the system counter wrapped
        {5, 2, 0xFFFFFFFEu},         // 2^32 - 3 ms later
        {0x80000000u, 0x7FFFFFFFu, 0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "origin " << c.originTick << " later " << c.laterTick);
        ZvTime::ResetTickOrigin();
        // The reset alone does not fix the origin; the GetTickCount after this line does, so the
        // clock must be set in between.
        Clock::Instance().SetTickMs(c.originTick);
        EXPECT_EQ(ZvTime::GetTickCount(), 1u);
        Clock::Instance().SetTickMs(c.laterTick);
        EXPECT_EQ(ZvTime::GetTickCount(), c.expected);
    }
}

TEST_F(ZvTimeTest, TickOriginIsKeptAcrossCalls) {
    Clock::Instance().SetTickMs(500);
    EXPECT_EQ(ZvTime::GetTickCount(), 1u);
    Clock::Instance().AdvanceMs(40);
    EXPECT_EQ(ZvTime::GetTickCount(), 41u);
    Clock::Instance().AdvanceMs(60);
    EXPECT_EQ(ZvTime::GetTickCount(), 101u);
}

// Each thread advances the clock only after its own first call has returned, so every tick
// read before the origin is set is the starting tick; an origin taken twice would be later.
TEST_F(ZvTimeTest, ConcurrentFirstCallsTakeOneOrigin) {
    constexpr int kThreads = 8;
    Clock::Instance().SetTickMs(1000);
    std::latch start(kThreads);
    std::vector<uint32_t> first(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            // The latch holds the threads until all eight have arrived, so that their first calls
            // overlap as much as possible.
            start.arrive_and_wait();
            // The vector already has its full size and each thread writes its own element, so no
            // lock is needed; the elements are read after the joins.
            first[i] = ZvTime::GetTickCount();
            Clock::Instance().AdvanceMs(1);
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    // Eight advances bring the clock to 1008, and 1008 - 1000 + 1 = 9.
    EXPECT_EQ(ZvTime::GetTickCount(), static_cast<uint32_t>(kThreads + 1));
    for (uint32_t v : first) {
        EXPECT_GE(v, 1u);
        // A first call can see at most the seven advances of the other threads, hence 8 as the
        // upper bound.
        EXPECT_LE(v, static_cast<uint32_t>(kThreads));
    }
}

TEST_F(ZvTimeTest, NowUnixTimeDropsTheFraction) {
    struct Case {
        int64_t unixMs;
        int32_t expected;
    };
    const Case cases[] = {
        {1767341109999LL, 1767341109},  // 2026-01-02 08:05:09.999 UTC
        {1767341109000LL, 1767341109}, {1767341110000LL, 1767341110}, {999, 0}, {0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unixMs);
        Clock::Instance().SetUnixMs(c.unixMs);
        EXPECT_EQ(ZvTime::GetNowUnixTime(), c.expected);
    }
}

TEST_F(ZvTimeTest, TimeZoneIsTheClocksOffset) {
    // Offsets are in seconds, negative west of UTC; the last, 19800, is five and a half hours.
    for (int32_t offset : {0, 8 * 3600, -5 * 3600, 5 * 3600 + 1800}) {
        Clock::Instance().SetUtcOffsetSeconds(offset);
        EXPECT_EQ(ZvTime::GetTimeZone(), offset);
    }
}

TEST_F(ZvTimeTest, DateTimeIsLocalAndConvertsBack) {
    using namespace std::chrono;
    struct Case {
        int32_t offset;
        int32_t unixSeconds;
        local_seconds local;
    };
    const Case cases[] = {
        {8 * 3600, 1767341109, local_days{2026y / January / 2} + 16h + 5min + 9s},
        {-5 * 3600, 1767341109, local_days{2026y / January / 2} + 3h + 5min + 9s},
        {0, 0, local_days{1970y / January / 1}},
        {8 * 3600, 0, local_days{1970y / January / 1} + 8h},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.unixSeconds << " at " << c.offset);
        Clock::Instance().SetUtcOffsetSeconds(c.offset);
        ZvTime::DateTime dt = ZvTime::GetDateTime(c.unixSeconds);
        EXPECT_EQ(dt.m_Local, c.local);
        EXPECT_EQ(dt.m_UtcOffset, seconds{c.offset});
        // The way back subtracts the offset stored in dt: 16:05:09 at +8 hours is 08:05:09 UTC
        // again.
        EXPECT_EQ(ZvTime::GetUnixTime(dt), c.unixSeconds);
    }
}

TEST_F(ZvTimeTest, UnixTimeOfADateTimeFromAnotherZone) {
    using namespace std::chrono;
    // The clock's offset is deliberately different from the one in dt; using it by mistake would
    // give 1767312000 - 28800.
    Clock::Instance().SetUtcOffsetSeconds(8 * 3600);
    // Midnight at UTC-5 is 05:00 UTC, whatever the local zone is.
    ZvTime::DateTime dt{local_days{2026y / January / 2}, seconds{-5 * 3600}};
    EXPECT_EQ(ZvTime::GetUnixTime(dt), 1767312000 + 5 * 3600);
}

}  // namespace

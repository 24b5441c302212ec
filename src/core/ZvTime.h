#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>

namespace game {

// The client's clocks, read from the engine's clock: a millisecond tick that drives the
// logic-frame catch-up (uint32, compared modulo 2^32) and Unix seconds that the world combines
// with the server's offset. GetTickCount may be called from any thread.
class ZvTime {
public:
    // A wall-clock reading: the time on a clock face and that clock's offset from UTC, so that
    // converting back to UTC never has to guess the offset.
    struct DateTime {
        std::chrono::local_seconds m_Local{};
        std::chrono::seconds m_UtcOffset{0};
        bool operator==(const DateTime&) const = default;
    };

    // Milliseconds since the tick clock's origin plus 1; the origin is taken on the first call,
    // so the first call returns 1. Wraps after 2^32 ms.
    static uint32_t GetTickCount();
    // Whole seconds from the Unix epoch to now, UTC; the fraction is dropped.
    static int32_t GetNowUnixTime();
    // Whole seconds from the Unix epoch to the given time.
    static int32_t GetUnixTime(const DateTime& dateTime);
    // The given Unix time on the local clock, with the local offset at that moment.
    static DateTime GetDateTime(int32_t unixSeconds);
    // The local time zone's offset from UTC now, in seconds.
    static int32_t GetTimeZone();

    // Forgets the tick origin so that the next GetTickCount takes it again. For tests, which
    // switch between the real and the manual clock.
    static void ResetTickOrigin();

private:
    // The origin's tick in the low 32 bits and, in bit 32, whether it has been taken; one atomic
    // word so that concurrent first calls agree on a single origin without a lock.
    static std::atomic<uint64_t> m_StartTickCount;
};

}  // namespace game

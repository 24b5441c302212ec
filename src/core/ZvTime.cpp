#include "core/ZvTime.h"

#include "platform/engine/Clock.h"

namespace game {

namespace {
constexpr uint64_t kOriginTaken = uint64_t{1} << 32;
}

std::atomic<uint64_t> ZvTime::m_StartTickCount{0};

uint32_t ZvTime::GetTickCount() {
    auto& clock = platform::engine::Clock::Instance();
    uint64_t origin = m_StartTickCount.load(std::memory_order_acquire);
    if ((origin & kOriginTaken) == 0) {
        uint64_t mine = kOriginTaken | clock.TickMs();
        if (m_StartTickCount.compare_exchange_strong(origin, mine, std::memory_order_acq_rel,
                                                     std::memory_order_acquire)) {
            return 1;
        }
        // Another thread took the origin first; `origin` now holds its value. The tick is read
        // again below, after the origin, so the result is never from before the origin.
    }
    return clock.TickMs() - static_cast<uint32_t>(origin) + 1u;
}

int32_t ZvTime::GetNowUnixTime() {
    return static_cast<int32_t>(platform::engine::Clock::Instance().UnixMs() / 1000);
}

int32_t ZvTime::GetUnixTime(const DateTime& dateTime) {
    return static_cast<int32_t>(
        (dateTime.m_Local.time_since_epoch() - dateTime.m_UtcOffset).count());
}

ZvTime::DateTime ZvTime::GetDateTime(int32_t unixSeconds) {
    std::chrono::seconds offset{platform::engine::Clock::Instance().UtcOffsetSeconds(unixSeconds)};
    return DateTime{std::chrono::local_seconds{std::chrono::seconds{unixSeconds} + offset}, offset};
}

int32_t ZvTime::GetTimeZone() {
    auto& clock = platform::engine::Clock::Instance();
    return clock.UtcOffsetSeconds(clock.UnixMs() / 1000);
}

void ZvTime::ResetTickOrigin() {
    m_StartTickCount.store(0, std::memory_order_release);
}

}  // namespace game

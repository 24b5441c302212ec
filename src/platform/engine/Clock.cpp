/*
 * Serves tick, wall-clock and time-zone reads from the system or from stored values, with one mode
 * flag deciding at each call. UseManual fills the stored values and sets the flag, after which
 * AdvanceMs moves tick and wall time on by the same amount. Each value is an atomic of its own, so
 * no lock is taken.
 */
#include "platform/engine/Clock.h"

#include <chrono>
#include <ctime>

namespace platform::engine {

Clock& Clock::Instance() {
    static Clock clock;
    return clock;
}

void Clock::UseReal() { m_Mode = Mode::Real; }

void Clock::UseManual(uint32_t tickMs, int64_t unixMs, int32_t utcOffsetSeconds) {
    m_ManualTick = tickMs;
    m_ManualUnixMs = unixMs;
    m_ManualOffset = utcOffsetSeconds;
    // Set last, so a thread that sees the switch from real to manual mode also sees the values
    // stored above.
    m_Mode = Mode::Manual;
}

uint32_t Clock::TickMs() const {
    if (m_Mode == Mode::Manual) {
        return m_ManualTick.load();
    }
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now().time_since_epoch())
                  .count();
    return static_cast<uint32_t>(static_cast<uint64_t>(ms));
}

int64_t Clock::UnixMs() const {
    if (m_Mode == Mode::Manual) {
        return m_ManualUnixMs.load();
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

int32_t Clock::UtcOffsetSeconds(int64_t unixSeconds) const {
    if (m_Mode == Mode::Manual) {
        return m_ManualOffset.load();
    }
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<int32_t>(local.tm_gmtoff);
}

void Clock::AdvanceMs(int64_t ms) {
    if (m_Mode != Mode::Manual || ms <= 0) {
        return;
    }
    // The tick wraps at 32 bits and the wall clock does not: a tick of 4294967290 advanced by 10
    // becomes 4.
    m_ManualTick.fetch_add(static_cast<uint32_t>(static_cast<uint64_t>(ms)));
    m_ManualUnixMs.fetch_add(ms);
}

void Clock::SetTickMs(uint32_t tickMs) { m_ManualTick = tickMs; }
void Clock::SetUnixMs(int64_t unixMs) { m_ManualUnixMs = unixMs; }
void Clock::SetUtcOffsetSeconds(int32_t seconds) { m_ManualOffset = seconds; }

}  // namespace platform::engine

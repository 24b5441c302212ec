#pragma once
#include <atomic>
#include <cstdint>

namespace platform::engine {

// The device's clocks. Real mode reads the system (monotonic milliseconds, wall-clock time, the
// local time zone); manual mode holds values that tests set and advance, so that every tick,
// Unix time and frame time the game reads is deterministic. Safe to read from any thread.
class Clock {
public:
    enum class Mode { Real, Manual };

    // The process-wide clock the game reads.
    static Clock& Instance();

    // Real mode, reading the system clocks.
    void UseReal();
    // Manual mode starting at the given tick counter and wall-clock time; the time zone is fixed
    // at the given offset from UTC, so local-time output is the same on every machine.
    void UseManual(uint32_t tickMs = 0, int64_t unixMs = 1767225600000LL /* 2026-01-01 UTC */,
                   int32_t utcOffsetSeconds = 0);
    Mode GetMode() const { return m_Mode.load(); }

    // The system's millisecond tick counter, a 32-bit value that wraps.
    uint32_t TickMs() const;
    // Milliseconds since the Unix epoch, UTC.
    int64_t UnixMs() const;
    // Offset of the local time zone from UTC at the given Unix second, in seconds.
    int32_t UtcOffsetSeconds(int64_t unixSeconds) const;

    // Manual mode only (ignored in real mode): moves the tick counter and wall clock forward.
    void AdvanceMs(int64_t ms);
    void SetTickMs(uint32_t tickMs);
    void SetUnixMs(int64_t unixMs);
    void SetUtcOffsetSeconds(int32_t seconds);

private:
    std::atomic<Mode> m_Mode{Mode::Real};
    std::atomic<uint32_t> m_ManualTick{0};
    std::atomic<int64_t> m_ManualUnixMs{0};
    std::atomic<int32_t> m_ManualOffset{0};
};

}  // namespace platform::engine

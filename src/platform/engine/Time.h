#pragma once
#include <atomic>
#include <cstdint>

namespace platform::engine {

// The engine's frame time as components read it for themselves; 0 while no player runs.
class Time {
public:
    // Rendered frames so far: 0 before the first, 1 in it. Any thread.
    static uint64_t GetFrameCount() { return s_FrameCount.load(std::memory_order_relaxed); }
    // Seconds of scaled engine time between the previous rendered frame and this one.
    static float GetDeltaTime();
    // The same before the time scale.
    static float GetUnscaledDeltaTime();
    // Follows the delta time by a fifth of the gap each frame from the first frame's value, so
    // a constant frame time gives exactly that time.
    static float GetSmoothDeltaTime();
    static float GetTimeScale() { return 1.0f; }
    // Seconds since the player started: its own time in manual mode, the steady clock in real
    // time.
    static double GetRealtimeSinceStartup();

private:
    friend class Player;
    static inline std::atomic<uint64_t> s_FrameCount{0};
};

}  // namespace platform::engine

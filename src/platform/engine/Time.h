#pragma once

namespace platform::engine {

// The engine's frame time as components read it for themselves.
class Time {
public:
    // Seconds between the previous rendered frame and the current one; 0 while no player runs.
    static float GetDeltaTime();
};

}  // namespace platform::engine

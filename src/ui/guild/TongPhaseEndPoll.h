#pragma once

namespace game {

// Once the guild battle's current phase has ended, the windows ask for the new state without
// the store's cool-down, but at most once a second, until an answer moves the end on or stops
// the count-down.
class TongPhaseEndPoll {
public:
    static constexpr float kInterval = 1.0f;

    // One window pass: ended tells whether the phase's end has passed; dt the pass's seconds.
    void Tick(bool ended, float dt);

private:
    // Seconds until the next ask; 0 or less: ask on the next pass with the end passed.
    float m_Wait = 0.0f;
};

}  // namespace game

#pragma once
#include <cstdint>

#include "platform/engine/Behaviour.h"

namespace platform::engine {

// A behaviour that the player advances in the frame's animation step (after the drain, before the
// late steps) while it is enabled on a node active in hierarchy: animators, clip animations,
// particle systems and audio sources. Started or not: a state begun during a frame advances in
// that frame's step.
class AnimatedBehaviour : public Behaviour {
protected:
    AnimatedBehaviour() = default;
    AnimatedBehaviour(const AnimatedBehaviour& other) : Behaviour(other) {}

    // Seconds of scaled engine time.
    virtual void Advance(float deltaTime) = 0;

private:
    friend class Player;
};

}  // namespace platform::engine

#pragma once
#include "platform/engine/Renderer.h"

namespace platform::engine {

// The renderer of a particle system's particles; each system adds one to its node.
class ParticleRenderer final : public BehaviourOf<ParticleRenderer, Renderer> {};

}  // namespace platform::engine

#pragma once
#include "platform/engine/Renderer.h"

namespace platform::engine {

// A renderer of a skinned mesh: a model's body.
class SkinnedMeshRenderer final : public BehaviourOf<SkinnedMeshRenderer, Renderer> {};

}  // namespace platform::engine

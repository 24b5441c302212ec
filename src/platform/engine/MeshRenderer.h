#pragma once
#include "platform/engine/Renderer.h"

namespace platform::engine {

// A renderer of a static mesh.
class MeshRenderer final : public BehaviourOf<MeshRenderer, Renderer> {};

}  // namespace platform::engine

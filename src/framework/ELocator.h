#pragma once
#include "platform/engine/Behaviour.h"

namespace game {

// A model's locator, authored on its template: the model's sockets, renderers and the material
// parameters that effects animate.
class ELocator final : public platform::engine::BehaviourOf<ELocator> {
public:
    ELocator() = default;
    ELocator(const ELocator&) = default;
};

}  // namespace game

#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/MathVector.h"

namespace game {

// Keeps a light's forward direction at hand after every frame's updates; nothing reads it.
class LightHelper final : public platform::engine::BehaviourOf<LightHelper> {
public:
    platform::engine::Vec3 lightDir;

protected:
    void LateUpdate() override;
};

}  // namespace game

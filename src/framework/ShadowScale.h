#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/MathVector.h"
#include "platform/engine/Node.h"
#include "platform/engine/ReadContext.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RefVisitor.h"

namespace game {

// A model's planar shadow: stays on the ground under the node it follows and shrinks while that
// node rises, back to its own scale when it lands.
class ShadowScale final : public platform::engine::BehaviourOf<ShadowScale> {
public:
    static constexpr float kGroundHeight = 0.001f;
    static constexpr float kRiseEpsilon = 1e-4f;

    // Found by the name "shadow" under the shadow's parent when not set.
    platform::engine::Ref<platform::engine::Node> shadowTs;
    float distance = 2.0f;
    // Largest shrink; a negative one counts as 0.
    float maxScale = 0.2f;
    float scale = 1.0f;
    platform::engine::Vec3 _lastScale = platform::engine::Vec3::One();
    bool _isTsNull = false;

    // "shadowTs" (node path), "distance", "maxScale".
    void ReadMembers(const platform::engine::Json& json, platform::engine::ReadContext& ctx);
    void VisitRefs(platform::engine::RefVisitor& visitor) override { visitor(shadowTs); }

protected:
    void OnEnable() override;
    void Start() override { SetUp(); }
    void Update() override;

private:
    void SetUp();
};

}  // namespace game

#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/MathColor.h"
#include "platform/engine/MathVector.h"
#include "platform/engine/ReadContext.h"

namespace game {

// The render pipeline's global shading values (outline, planar shadow, light direction, scene
// shadow), written to the shaders while its post-processing volume is enabled.
class GlobalParam final : public platform::engine::BehaviourOf<GlobalParam> {
public:
    using Color = platform::engine::Color;
    using Vec3 = platform::engine::Vec3;

    static constexpr const char* kOutlineWidth = "_OutlineWidth";
    static constexpr const char* kLightMapKeyword = "_SHOW_LIGHTMAP_ON";

    // Clamped to 0..6.
    float outLineWidth = 0.0f;
    Color outLineColor{0.0f, 0.0f, 0.0f, 1.0f};
    Color shadowColor{0.33f, 0.33f, 0.33f, 0.24f};
    float shadowHeight = 0.0f;
    Vec3 lightDir{0.0f, 1.0f, 0.0f};
    // Clamped to 0..1.
    float shadowEdge = 0.9f;
    // Clamped to -1..1.
    float shadowSaturation = 0.0f;
    Color sceneShadowColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool showLightMap = false;

    bool IsActive() const { return true; }
    bool IsTileCompatible() const { return false; }
    // Every value to its global shader value, and the light-map keyword.
    void SetGlobalParam();

    void ReadMembers(const platform::engine::Json& json, platform::engine::ReadContext& ctx);

protected:
    void OnEnable() override { SetGlobalParam(); }
    void OnDisable() override;
};

}  // namespace game

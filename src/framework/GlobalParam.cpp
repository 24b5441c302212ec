/*
 * Writes one component's shading values into engine-wide shader globals in a single pass when it
 * is enabled. Range limits are applied only on the way out, so the fields keep whatever was read
 * into them. A field changed while the component is enabled reaches the shaders at the next
 * SetGlobalParam call, not by itself.
 */
#include "framework/GlobalParam.h"

#include <algorithm>

#include "platform/engine/Graphics.h"

namespace game {

namespace {

platform::engine::Vec4 AsVector(const platform::engine::Color& color) {
    return {color.r, color.g, color.b, color.a};
}

}  // namespace

void GlobalParam::SetGlobalParam() {
    platform::engine::Graphics& graphics = platform::engine::Graphics::Instance();
    // A width of 8 is written as 6 and a width of -1 as 0; the field itself stays 8 or -1.
    graphics.SetGlobalFloat(kOutlineWidth, std::clamp(outLineWidth, 0.0f, 6.0f));
    graphics.SetGlobalVector("_OutlineColor", AsVector(outLineColor));
    graphics.SetGlobalVector("_ShadowColor", AsVector(shadowColor));
    graphics.SetGlobalFloat("_PlanarShadowHeight", shadowHeight);
    // The w of 0 is the homogeneous form of a direction, which a translation leaves unchanged.
    graphics.SetGlobalVector("_LightDir", {lightDir.x, lightDir.y, lightDir.z, 0.0f});
    graphics.SetGlobalFloat("_ShadowEdge", std::clamp(shadowEdge, 0.0f, 1.0f));
    graphics.SetGlobalFloat("_SceneSaturation", std::clamp(shadowSaturation, -1.0f, 1.0f));
    graphics.SetGlobalVector("_SceneShadowColor", AsVector(sceneShadowColor));
    if (showLightMap) {
        graphics.EnableKeyword(kLightMapKeyword);
    } else {
        graphics.DisableKeyword(kLightMapKeyword);
    }
}

void GlobalParam::OnDisable() {
    // Only the outline width is taken back; the colours, the light direction and the light-map
    // keyword keep their last values.
    platform::engine::Graphics::Instance().SetGlobalFloat(kOutlineWidth, 0.0f);
}

void GlobalParam::ReadMembers(const platform::engine::Json& json,
                              platform::engine::ReadContext& ctx) {
    ctx.Read(json, "outLineWidth", outLineWidth);
    ctx.Read(json, "outLineColor", outLineColor);
    ctx.Read(json, "shadowColor", shadowColor);
    ctx.Read(json, "shadowHeight", shadowHeight);
    ctx.Read(json, "lightDir", lightDir);
    ctx.Read(json, "shadowEdge", shadowEdge);
    ctx.Read(json, "shadowSaturation", shadowSaturation);
    ctx.Read(json, "sceneShadowColor", sceneShadowColor);
    ctx.Read(json, "showLightMap", showLightMap);
}

}  // namespace game

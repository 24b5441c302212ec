/*
 * Converts between screen pixels and world positions for a perspective camera, and keeps its stack
 * of overlay cameras and its target texture. Both conversions and the ray take their projection
 * from FrustumOf, which reads the current screen size on each call, so they stay inverse to each
 * other only while the screen and field of view are unchanged. Overlays enter the stack through
 * AddToStack, which logs each refusal with its reason.
 */
#include "platform/engine/Camera.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/EngineLog.h"
#include "platform/engine/Node.h"
#include "platform/engine/RenderTexture.h"
#include "platform/engine/Screen.h"

namespace platform::engine {

namespace {

std::string NameOf(const Camera* camera) {
    return camera != nullptr && camera->GetNode() != nullptr ? camera->GetNode()->GetName()
                                                             : std::string("null");
}

struct Frustum {
    float width;
    float height;
    float tanHalf;
    float aspect;
};

Frustum FrustumOf(float fieldOfView) {
    const Screen& screen = Screen::Instance();
    Frustum f{};
    // At least one pixel each way, so the divisions by width and height hold up before the screen
    // has a size.
    f.width = static_cast<float>(std::max(screen.GetWidth(), 1));
    f.height = static_cast<float>(std::max(screen.GetHeight(), 1));
    // Half the vertical angle, turned from degrees into radians; the width follows from the
    // aspect. A field of view of 90 gives a tangent of about 1.
    f.tanHalf = std::tan(fieldOfView * 0.5f * 3.14159265358979f / 180.0f);
    f.aspect = f.width / f.height;
    return f;
}

}  // namespace

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    Frustum f = FrustumOf(m_FieldOfView);
    float depth = screen.z;
    // Pixels map to -1 to 1 across the screen, then widen with depth. On a 200 by 100 screen with
    // a field of view of 90, the point (200, 50) at depth 10 becomes about (20, 0, 10) in camera
    // space.
    Vec3 local{(2.0f * screen.x / f.width - 1.0f) * f.tanHalf * f.aspect * depth,
               (2.0f * screen.y / f.height - 1.0f) * f.tanHalf * depth, depth};
    return GetNode()->GetPosition() + GetNode()->GetRotation() * local;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    Frustum f = FrustumOf(m_FieldOfView);
    Vec3 local = GetNode()->GetRotation().Inverse() * (world - GetNode()->GetPosition());
    // A point in the camera's own plane has no projection, so the screen centre with depth 0
    // stands in for a division by zero.
    if (local.z == 0.0f || f.tanHalf == 0.0f) {
        return {f.width * 0.5f, f.height * 0.5f, 0.0f};
    }
    float x = local.x / (local.z * f.tanHalf * f.aspect);
    float y = local.y / (local.z * f.tanHalf);
    // The depth keeps its sign: a point behind the camera has a negative z, and its x and y come
    // out mirrored, so callers should test z before using them.
    return {(x + 1.0f) * 0.5f * f.width, (y + 1.0f) * 0.5f * f.height, local.z};
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const {
    // The ray starts on the near plane, not at the camera. Its direction comes from the same pixel
    // one unit deeper, which takes in the rotation and field of view.
    Vec3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, m_Near});
    Vec3 farPoint = ScreenToWorldPoint({screen.x, screen.y, m_Near + 1.0f});
    return {nearPoint, (farPoint - nearPoint).Normalized()};
}

RenderTexture* Camera::GetTargetTexture() const {
    return m_Target.Get();
}

void Camera::SetTargetTexture(RenderTexture* texture) {
    m_Target = Ref<RenderTexture>(texture);
}

void Camera::VisitRefs(RefVisitor& visitor) {
    visitor(m_Stack);
    visitor(m_Target);
}

const std::vector<Ref<Camera>>& Camera::GetStack() {
    // References that no longer hold a camera are dropped on each call, so the returned list has
    // none at that moment. It is the member itself, and later changes show through it.
    std::erase_if(m_Stack, [](const Ref<Camera>& camera) { return !camera; });
    return m_Stack;
}

bool Camera::AddToStack(Camera* overlay) {
    const char* why = nullptr;
    // This test comes first because the later ones call through the pointer. The first reason that
    // fits is the one logged.
    if (overlay == nullptr || !overlay->IsAlive()) {
        why = "no camera";
    } else if (overlay == this) {
        why = "the camera itself";
    } else if (overlay->GetRenderType() != RenderType::Overlay) {
        why = "a base camera";
    } else if (std::find(GetStack().begin(), GetStack().end(), Ref<Camera>(overlay)) !=
               m_Stack.end()) {
        why = "already in the stack";
    }
    if (why != nullptr) {
        EngineLog::Instance().Write(
            EngineLog::Severity::Warning,
            "camera stack of " + NameOf(this) + ": " + NameOf(overlay) + " refused (" + why + ")");
        return false;
    }
    m_Stack.emplace_back(overlay);
    return true;
}

bool Camera::RemoveFromStack(Camera* overlay) {
    auto it = std::find(m_Stack.begin(), m_Stack.end(), Ref<Camera>(overlay));
    if (overlay == nullptr || it == m_Stack.end()) {
        return false;
    }
    // Erasing from the vector keeps the order of the remaining overlays.
    m_Stack.erase(it);
    return true;
}

void Camera::ReadMembers(const Json& json, ReadContext& ctx) {
    ctx.Read(json, "fieldOfView", m_FieldOfView);
    ctx.Read(json, "nearClipPlane", m_Near);
    ctx.Read(json, "farClipPlane", m_Far);
    ctx.Read(json, "backgroundColor", m_Background);
    std::string text;
    if (ctx.Read(json, "renderType", text)) {
        if (text == "Base" || text == "Overlay") {
            m_RenderType = text == "Base" ? RenderType::Base : RenderType::Overlay;
        } else {
            // The failure goes to the context and the member keeps its earlier value.
            ctx.Fail(json, "renderType", "expected \"Base\" or \"Overlay\"");
        }
    }
    if (ctx.Read(json, "clearFlags", text)) {
        // The position in this list is cast straight to ClearFlags, so the order must match the
        // enum's values: "Depth" is found at index 2 and becomes the flag numbered 2.
        static const char* const kNames[] = {"Skybox", "SolidColor", "Depth", "Nothing"};
        auto found = std::find(std::begin(kNames), std::end(kNames), text);
        if (found == std::end(kNames)) {
            ctx.Fail(json, "clearFlags",
                     "expected \"Skybox\", \"SolidColor\", \"Depth\" or \"Nothing\"");
        } else {
            m_ClearFlags = static_cast<ClearFlags>(found - std::begin(kNames));
        }
    }
}

}  // namespace platform::engine

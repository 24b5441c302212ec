#pragma once
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/MathColor.h"
#include "platform/engine/MathVector.h"
#include "platform/engine/ReadContext.h"
#include "platform/engine/Ref.h"
#include "platform/engine/RefVisitor.h"

namespace platform::engine {

class RenderTexture;

// A half-line from an origin along a unit direction.
struct Ray {
    Vec3 origin;
    Vec3 direction;
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A camera of the render pipeline: a vertical field of view, clip planes, what it clears to, and
// a render type. A base camera draws the cameras of its overlay stack over its own view.
class Camera final : public BehaviourOf<Camera> {
public:
    enum class RenderType { Base, Overlay };
    enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

    // Degrees.
    float GetFieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float degrees) { m_FieldOfView = degrees; }
    float GetNearClipPlane() const { return m_Near; }
    void SetNearClipPlane(float distance) { m_Near = distance; }
    float GetFarClipPlane() const { return m_Far; }
    void SetFarClipPlane(float distance) { m_Far = distance; }
    const Color& GetBackgroundColor() const { return m_Background; }
    void SetBackgroundColor(const Color& color) { m_Background = color; }
    ClearFlags GetClearFlags() const { return m_ClearFlags; }
    void SetClearFlags(ClearFlags flags) { m_ClearFlags = flags; }
    RenderType GetRenderType() const { return m_RenderType; }
    void SetRenderType(RenderType type) { m_RenderType = type; }

    // A perspective over the screen's size with the vertical field of view and the node's world
    // pose. Screen points are pixels from the lower-left corner with z the distance along the
    // view direction. A world point on the camera's own plane (z 0) maps to the screen centre.
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // From the near plane through the screen point, away from the camera.
    Ray ScreenPointToRay(const Vec3& screen) const;

    // Where it draws; null is the screen.
    RenderTexture* GetTargetTexture() const;
    void SetTargetTexture(RenderTexture* texture);

    // The live cameras of the overlay stack, in order; dead ones drop out.
    const std::vector<Ref<Camera>>& GetStack();
    // Refused with a warning (false): null, a base camera, the camera itself, one already there.
    bool AddToStack(Camera* overlay);
    // False when it was not there.
    bool RemoveFromStack(Camera* overlay);

    // "fieldOfView", "nearClipPlane", "farClipPlane", "renderType" ("Base", "Overlay"),
    // "clearFlags" ("Skybox", "SolidColor", "Depth", "Nothing"), "backgroundColor".
    void ReadMembers(const Json& json, ReadContext& ctx);
    void VisitRefs(RefVisitor& visitor) override;

private:
    float m_FieldOfView = 60.0f;
    float m_Near = 0.3f;
    float m_Far = 1000.0f;
    Color m_Background{0.19f, 0.3f, 0.47f, 0.0f};
    ClearFlags m_ClearFlags = ClearFlags::Skybox;
    RenderType m_RenderType = RenderType::Base;
    std::vector<Ref<Camera>> m_Stack;
    Ref<RenderTexture> m_Target;
};

}  // namespace platform::engine

#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/MathVector.h"
#include "platform/engine/ReadContext.h"

namespace platform::engine {

// An axis-aligned box a ray cast can hit: the node's world position plus the centre, the size
// times the scale chain. Rotation is ignored.
class BoxCollider final : public BehaviourOf<BoxCollider> {
public:
    const Vec3& GetCenter() const { return m_Center; }
    void SetCenter(const Vec3& center) { m_Center = center; }
    const Vec3& GetSize() const { return m_Size; }
    void SetSize(const Vec3& size) { m_Size = size; }

    // The world box as its lowest and highest corners.
    void GetWorldBounds(Vec3& min, Vec3& max) const;

    // "center", "size".
    void ReadMembers(const Json& json, ReadContext& ctx);

private:
    Vec3 m_Center = Vec3::Zero();
    Vec3 m_Size = Vec3::One();
};

}  // namespace platform::engine

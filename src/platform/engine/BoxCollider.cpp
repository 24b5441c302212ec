/*
 * Turns a collider's centre and size into a world box, scaling by the node and all its ancestors;
 * it must be attached to a node.
 */
#include "platform/engine/BoxCollider.h"

#include <cmath>

#include "platform/engine/Node.h"

namespace platform::engine {

void BoxCollider::GetWorldBounds(Vec3& min, Vec3& max) const {
    Vec3 scale = Vec3::One();
    for (const Node* node = GetNode(); node != nullptr; node = node->GetParent()) {
        scale = Vec3::Scale(scale, node->GetLocalScale());
    }
    Vec3 half = Vec3::Scale(m_Size, scale) * 0.5f;
    // A negative scale would swap the corners: size 2 at scale -3 gives half -3, made 3 here so
    // that min stays below max.
    half = {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
    Vec3 centre = GetNode()->GetPosition() + m_Center;
    min = centre - half;
    max = centre + half;
}

void BoxCollider::ReadMembers(const Json& json, ReadContext& ctx) {
    ctx.Read(json, "center", m_Center);
    ctx.Read(json, "size", m_Size);
}

}  // namespace platform::engine

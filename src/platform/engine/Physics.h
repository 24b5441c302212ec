#pragma once
#include <initializer_list>
#include <optional>
#include <string_view>

#include "platform/engine/Camera.h"

namespace platform::engine {

class BoxCollider;

// Layer bit masks.
class LayerMask {
public:
    static constexpr int kEverything = -1;
    // The bits of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
};

struct RaycastHit {
    BoxCollider* collider = nullptr;
    Vec3 point;
    float distance = 0.0f;
};

// Ray casts against the live player's box colliders.
class Physics {
public:
    // The nearest hit within maxDistance of an active, enabled collider whose node's layer is in
    // the mask; a ray starting inside a box hits it at distance 0.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance,
                                             int layerMask = LayerMask::kEverything);
};

}  // namespace platform::engine

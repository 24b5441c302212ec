/*
 * Finds the nearest box hit by a ray by going through every live object of the current table, so
 * the cost of a cast grows with the object count. Colliders that pass the activity and layer
 * filters give their world bounds to a per-axis interval test, and the smallest entry distance
 * wins.
 */
#include "platform/engine/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/BoxCollider.h"
#include "platform/engine/Node.h"
#include "platform/engine/ObjectTable.h"

namespace platform::engine {

namespace {

// The entry distance of the ray into the box, or nothing when it misses.
std::optional<float> Entry(const Ray& ray, const Vec3& min, const Vec3& max) {
    // The ray is inside the box from enter to leave, and each axis can only narrow that range.
    // Starting at 0 rejects boxes behind the origin.
    float enter = 0.0f;
    float leave = std::numeric_limits<float>::infinity();
    const float origin[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float direction[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const float low[3] = {min.x, min.y, min.z};
    const float high[3] = {max.x, max.y, max.z};
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this axis's faces never crosses them, so position alone decides, which
        // also avoids dividing by zero.
        if (direction[axis] == 0.0f) {
            if (origin[axis] < low[axis] || origin[axis] > high[axis]) {
                return std::nullopt;
            }
            continue;
        }
        float a = (low[axis] - origin[axis]) / direction[axis];
        float b = (high[axis] - origin[axis]) / direction[axis];
        // Min and max order the crossings when the direction is negative. If x spans 2 to 4 and y
        // 5 to 6, enter becomes 5 while leave stays 4: a miss.
        enter = std::max(enter, std::min(a, b));
        leave = std::min(leave, std::max(a, b));
        if (enter > leave) {
            return std::nullopt;
        }
    }
    // Measured in multiples of the direction vector, so it is a world length only when that vector
    // has length 1.
    return enter;
}

}  // namespace

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view name : names) {
        int layer = Layers::NameToLayer(name);
        if (layer >= 0 && layer < 32) {
            mask |= 1 << layer;
        }
    }
    return mask;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    ObjectTable* table = ObjectTable::Current();
    if (table == nullptr) {
        return std::nullopt;
    }
    std::optional<RaycastHit> best;
    for (Object* object : table->Objects()) {
        auto* collider = dynamic_cast<BoxCollider*>(object);
        if (collider == nullptr || !collider->IsActiveAndEnabled()) {
            continue;
        }
        int layer = collider->GetNode()->GetLayer();
        if (layer < 0 || layer >= 32 || (layerMask & (1 << layer)) == 0) {
            continue;
        }
        Vec3 min;
        Vec3 max;
        collider->GetWorldBounds(min, max);
        std::optional<float> distance = Entry(ray, min, max);
        // On equal distances the collider in the lower slot stays.
        if (!distance || *distance > maxDistance || (best && *distance >= best->distance)) {
            continue;
        }
        best = RaycastHit{collider, ray.GetPoint(*distance), *distance};
    }
    return best;
}

}  // namespace platform::engine

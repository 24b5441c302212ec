#pragma once
// The boundary between the world's exact Vector3 and the engine's Vec3, whose equality allows
// for rounding. The world hands positions to displays through these; never compare across them.
#include "core/Vector3.h"
#include "platform/engine/MathVector.h"

namespace game {

inline platform::engine::Vec3 ToEngine(const Vector3& v) {
    return {v.x, v.y, v.z};
}

inline Vector3 ToGame(const platform::engine::Vec3& v) {
    return {v.x, v.y, v.z};
}

}  // namespace game

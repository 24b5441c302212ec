#pragma once
#include <cstdint>

#include "platform/engine/MathVector.h"

namespace game {

// Screen and world conversions through the current main camera, and the pick of the model under
// a screen point. Without a main camera the conversions give the zero vector and the pick -1.
class EUtils {
public:
    using Vec3 = platform::engine::Vec3;

    EUtils() = delete;

    // The last screen point converted or picked, depth 0.
    static inline Vec3 _screenTemp;

    // The world point of screen point (x, y) at depth 0.
    static Vec3 ScreenToEngine(float x, float y);
    static Vec3 EngineToScreen(float x, float y, float z);
    static Vec3 EngineToScreen(const Vec3& world);
    // The logic id of the model whose collider on the "Default" layer is first under the screen
    // point, or -1.
    static int32_t HitSceneObject(float x, float y);
};

}  // namespace game

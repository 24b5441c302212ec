#pragma once

namespace game {

// A position or offset of three floats, as the engine places models: x across, y up, z in depth.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    friend bool operator==(const Vector3&, const Vector3&) = default;
};

}  // namespace game

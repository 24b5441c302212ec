#pragma once
#include "platform/engine/MathVector.h"

namespace platform::engine {

// A rotation as a unit quaternion. Angles are degrees in the engine's convention: a positive yaw
// (about Y) turns +Z toward +X, a positive pitch (about X) tilts +Z downward, and Euler angles
// apply roll (Z), then pitch (X), then yaw (Y).
struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static constexpr Quat Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    // Rotation by degrees about an axis (normalised here; a zero axis gives the identity).
    static Quat AngleAxis(float degrees, const Vec3& axis);
    // Pitch x, yaw y, roll z in degrees.
    static Quat Euler(float x, float y, float z);
    static Quat Euler(const Vec3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // The shortest rotation that turns direction from into direction to; the identity when
    // either has no direction.
    static Quat FromToRotation(const Vec3& from, const Vec3& to);

    // The Euler angles of this rotation, each in [0, 360); at pitch +-90 the roll folds into the
    // yaw.
    Vec3 GetEulerAngles() const;
    Quat Inverse() const;
    Quat Normalized() const;
    bool IsFinite() const;

    friend Quat operator*(const Quat& a, const Quat& b);
    friend Vec3 operator*(const Quat& q, const Vec3& v);
};

// Degrees folded into [0, 360).
float NormalizeDegrees(float degrees);

}  // namespace platform::engine

#pragma once
#include <cmath>

namespace platform::engine {

// Two floats: screen and texture coordinates.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    friend bool operator==(const Vec2&, const Vec2&) = default;
};

// A position, direction or scale in engine space: Y up, forward +Z. Equality is the engine's:
// two vectors within a squared distance of 9.99999944e-11 are the same point, so placements
// that went through a rotation and back still compare equal. Never compare it with the game's
// exact Vector3 (the two equalities differ on purpose).
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static constexpr float kEqualSqrDistance = 9.99999944e-11f;
    // Below this length a vector has no direction.
    static constexpr float kNormalizeEpsilon = 1e-5f;

    static constexpr Vec3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 One() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vec3 Forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vec3 Up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vec3 Right() { return {1.0f, 0.0f, 0.0f}; }

    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Unit length, or zero when the length is below kNormalizeEpsilon.
    Vec3 Normalized() const {
        float length = Magnitude();
        if (length <= kNormalizeEpsilon) {
            return Zero();
        }
        return {x / length, y / length, z / length};
    }
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }

    static float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vec3 Cross(const Vec3& a, const Vec3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // t is clamped into [0, 1].
    static Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static Vec3 Scale(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(const Vec3& o) { return *this = *this + o; }
    Vec3& operator-=(const Vec3& o) { return *this = *this - o; }
    Vec3& operator*=(float s) { return *this = *this * s; }

    friend bool operator==(const Vec3& a, const Vec3& b) {
        return (a - b).SqrMagnitude() < kEqualSqrDistance;
    }
};

inline Vec3 operator*(float s, const Vec3& v) {
    return v * s;
}

// Four floats: material parameters such as a rim's (range, power, area, 1).
struct Vec4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    friend bool operator==(const Vec4&, const Vec4&) = default;
};

}  // namespace platform::engine

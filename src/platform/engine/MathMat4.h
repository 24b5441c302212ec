#pragma once
#include "platform/engine/MathQuat.h"
#include "platform/engine/MathVector.h"

namespace platform::engine {

// A 4x4 affine transform, column-major: m[column * 4 + row].
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 Identity() { return {}; }
    // Translation * rotation * scale.
    static Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale);

    float At(int row, int column) const { return m[column * 4 + row]; }
    Vec3 MultiplyPoint(const Vec3& p) const;
    Vec3 MultiplyVector(const Vec3& v) const;
    Vec3 GetPosition() const { return {m[12], m[13], m[14]}; }
    // The inverse of an affine transform; a singular one (a zero scale) gives non-finite entries.
    Mat4 InverseAffine() const;
    bool IsFinite() const;

    friend Mat4 operator*(const Mat4& a, const Mat4& b);
};

}  // namespace platform::engine

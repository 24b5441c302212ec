/*
 * Builds, combines and decomposes rotations held as quaternions. Degrees become half-angle radians
 * on the way in, and GetEulerAngles turns the result back into degrees folded by NormalizeDegrees.
 * The decomposition and the vector product rely on unit length, so rotations that may have drifted
 * go through Normalized first. Input without a direction or length gives the identity instead of a
 * division by zero.
 */
#include "platform/engine/MathQuat.h"

#include <algorithm>
#include <cmath>

namespace platform::engine {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

}  // namespace

// fmod keeps the sign of its input, so -90 stays -90 and the added turn makes it 270; 725 gives 5.
float NormalizeDegrees(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) {
        a += 360.0f;
    }
    // Rounding can land a hair below 360 (or on it); that is 0 to a reader.
    if (a >= 360.0f - 1e-4f) {
        a = 0.0f;
    }
    return a;
}

Quat Quat::AngleAxis(float degrees, const Vec3& axis) {
    Vec3 n = axis.Normalized();
    if (n.SqrMagnitude() == 0.0f) {
        return Identity();
    }
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(float x, float y, float z) {
    // Yaw * pitch * roll, multiplied out.
    float hx = x * kDegToRad * 0.5f;
    float hy = y * kDegToRad * 0.5f;
    float hz = z * kDegToRad * 0.5f;
    float sx = std::sin(hx), cx = std::cos(hx);
    float sy = std::sin(hy), cy = std::cos(hy);
    float sz = std::sin(hz), cz = std::cos(hz);
    // a, b, c and d are the x, y, z and w of yaw * pitch; the return line multiplies that by the
    // roll on the right, which makes roll act first.
    float a = cy * sx;
    float b = sy * cx;
    float c = -sy * sx;
    float d = cy * cx;
    return {a * cz + b * sz, b * cz - a * sz, d * sz + c * cz, d * cz - c * sz};
}

Quat Quat::FromToRotation(const Vec3& from, const Vec3& to) {
    Vec3 a = from.Normalized();
    Vec3 b = to.Normalized();
    if (a.SqrMagnitude() == 0.0f || b.SqrMagnitude() == 0.0f) {
        return Identity();
    }
    float d = Vec3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) {
        return Identity();
    }
    if (d <= -1.0f + 1e-6f) {
        // Opposite directions: half a turn about any axis at right angles to both.
        Vec3 axis = Vec3::Cross(Vec3::Right(), a);
        // A direction along X has no cross product with Right, and AngleAxis would turn that zero
        // axis into the identity, so Up takes over.
        if (axis.SqrMagnitude() < 1e-6f) {
            axis = Vec3::Cross(Vec3::Up(), a);
        }
        return AngleAxis(180.0f, axis);
    }
    Vec3 c = Vec3::Cross(a, b);
    // The cross product has length sin(t) and 1 + d is 1 + cos(t), which is the half-angle
    // quaternion up to scale, so no trigonometry is needed. Forward to Right gives (0, 1, 0, 1),
    // normalised to (0, 0.707, 0, 0.707): a yaw of 90.
    return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

Vec3 Quat::GetEulerAngles() const {
    // Matrix entries of R = Ry * Rx * Rz that isolate each angle.
    float m00 = 1.0f - 2.0f * (y * y + z * z);
    float m02 = 2.0f * (x * z + w * y);
    float m10 = 2.0f * (x * y + w * z);
    float m11 = 1.0f - 2.0f * (x * x + z * z);
    float m12 = 2.0f * (y * z - w * x);
    float m20 = 2.0f * (x * z - w * y);
    float m22 = 1.0f - 2.0f * (x * x + y * y);
    float ex;
    float ey;
    float ez;
    // m12 is minus the sine of the pitch. Near +-90 the entries used for yaw and roll all shrink
    // toward zero, and atan2 would return noise.
    if (std::abs(m12) < 0.99999f) {
        ex = std::asin(std::clamp(-m12, -1.0f, 1.0f));
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        ex = m12 < 0.0f ? 3.14159265358979f / 2.0f : -3.14159265358979f / 2.0f;
        // Only the combined turn about the vertical is left here: Euler(90, 30, 10) reads back as
        // (90, 20, 0).
        ey = std::atan2(-m20, m00);
        ez = 0.0f;
    }
    return {NormalizeDegrees(ex * kRadToDeg), NormalizeDegrees(ey * kRadToDeg),
            NormalizeDegrees(ez * kRadToDeg)};
}

// Dividing by the squared length makes this the true inverse of a quaternion that is not unit
// length too.
Quat Quat::Inverse() const {
    float n = x * x + y * y + z * z + w * w;
    if (n == 0.0f) {
        return Identity();
    }
    return {-x / n, -y / n, -z / n, w / n};
}

Quat Quat::Normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n == 0.0f) {
        return Identity();
    }
    return {x / n, y / n, z / n, w / n};
}

bool Quat::IsFinite() const {
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w);
}

// The right operand acts first, so a parent's rotation goes on the left of a local one.
Quat operator*(const Quat& a, const Quat& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vec3 operator*(const Quat& q, const Vec3& v) {
    // v + 2 * cross(u, cross(u, v) + w * v), u the vector part.
    Vec3 u{q.x, q.y, q.z};
    Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vec3::Cross(u, t);
}

}  // namespace platform::engine

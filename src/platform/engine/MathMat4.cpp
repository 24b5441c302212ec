/*
 * Builds, applies, inverts and multiplies 4x4 transforms stored column by column: row r of column
 * c is m[c * 4 + r], which puts the translation in m[12] to m[14]. Points are columns on the
 * right, so in a * b the transform b acts first. MultiplyPoint, MultiplyVector and InverseAffine
 * ignore the bottom row and so suit only affine matrices, whose bottom row is 0 0 0 1.
 */
#include "platform/engine/MathMat4.h"

#include <cmath>
#include <limits>

namespace platform::engine {

Mat4 Mat4::TRS(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    const Quat& q = rotation;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // Each scale factor multiplies a whole column, so a point is scaled, then rotated, then moved:
    // with no rotation, scale 2 and position (5, 0, 0), the point (1, 0, 0) lands on (7, 0, 0).
    // The rotation must have unit length, as nothing normalises it here.
    Mat4 r;
    r.m[0] = (1.0f - 2.0f * (yy + zz)) * scale.x;
    r.m[1] = 2.0f * (xy + wz) * scale.x;
    r.m[2] = 2.0f * (xz - wy) * scale.x;
    r.m[3] = 0.0f;
    r.m[4] = 2.0f * (xy - wz) * scale.y;
    r.m[5] = (1.0f - 2.0f * (xx + zz)) * scale.y;
    r.m[6] = 2.0f * (yz + wx) * scale.y;
    r.m[7] = 0.0f;
    r.m[8] = 2.0f * (xz + wy) * scale.z;
    r.m[9] = 2.0f * (yz - wx) * scale.z;
    r.m[10] = (1.0f - 2.0f * (xx + yy)) * scale.z;
    r.m[11] = 0.0f;
    r.m[12] = position.x;
    r.m[13] = position.y;
    r.m[14] = position.z;
    r.m[15] = 1.0f;
    return r;
}

Vec3 Mat4::MultiplyPoint(const Vec3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec3 Mat4::MultiplyVector(const Vec3& v) const {
    // Leaves out the translation, as a direction has no place; scale still applies, so the length
    // may change.
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Mat4 Mat4::InverseAffine() const {
    float a00 = At(0, 0), a01 = At(0, 1), a02 = At(0, 2);
    float a10 = At(1, 0), a11 = At(1, 1), a12 = At(1, 2);
    float a20 = At(2, 0), a21 = At(2, 1), a22 = At(2, 2);
    // These three form the inverse's first row before division, and with the first column of the
    // matrix they also give the determinant.
    float c00 = a11 * a22 - a12 * a21;
    float c01 = a02 * a21 - a01 * a22;
    float c02 = a01 * a12 - a02 * a11;
    float det = a00 * c00 + a10 * c01 + a20 * c02;
    Mat4 r;
    // A scale of 0 on an axis flattens space and cannot be undone; filling the result with NaN
    // lets IsFinite tell the caller.
    if (det == 0.0f) {
        for (float& v : r.m) {
            v = std::numeric_limits<float>::quiet_NaN();
        }
        return r;
    }
    float inv = 1.0f / det;
    float b00 = c00 * inv, b01 = c01 * inv, b02 = c02 * inv;
    float b10 = (a12 * a20 - a10 * a22) * inv;
    float b11 = (a00 * a22 - a02 * a20) * inv;
    float b12 = (a02 * a10 - a00 * a12) * inv;
    float b20 = (a10 * a21 - a11 * a20) * inv;
    float b21 = (a01 * a20 - a00 * a21) * inv;
    float b22 = (a00 * a11 - a01 * a10) * inv;
    float tx = m[12], ty = m[13], tz = m[14];
    r.m[0] = b00, r.m[1] = b10, r.m[2] = b20, r.m[3] = 0.0f;
    r.m[4] = b01, r.m[5] = b11, r.m[6] = b21, r.m[7] = 0.0f;
    r.m[8] = b02, r.m[9] = b12, r.m[10] = b22, r.m[11] = 0.0f;
    // The inverse must undo the move after the axes are inverted, hence minus the inverted 3x3
    // part times the translation. For scale 2 and x position 6 this gives -(0.5 * 6) = -3, so 8
    // goes back to 8 * 0.5 - 3 = 1.
    r.m[12] = -(b00 * tx + b01 * ty + b02 * tz);
    r.m[13] = -(b10 * tx + b11 * ty + b12 * tz);
    r.m[14] = -(b20 * tx + b21 * ty + b22 * tz);
    r.m[15] = 1.0f;
    return r;
}

bool Mat4::IsFinite() const {
    for (float v : m) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    return true;
}

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) {
                // Row of a times column of b, summed into a separate result, so assigning the
                // product back to a or b works.
                s += a.m[k * 4 + row] * b.m[c * 4 + k];
            }
            r.m[c * 4 + row] = s;
        }
    }
    return r;
}

}  // namespace platform::engine

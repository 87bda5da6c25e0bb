/*
 * Rotation and matrix maths: quaternions from and to angles, blending between them, and the 4x4
 * matrices that place objects and project a view. Matrices act on column vectors, with translation
 * in m[12] to m[14]. The builders fill in only the entries that differ from a default Mat4, so
 * they rely on that being the identity. Angles come in and go out in degrees and are radians
 * inside.
 */
#include "engine/math/Math.h"

namespace engine {

// A quaternion holds half the angle: 90 degrees about Y gives a half of 45, so (0, 0.707, 0,
// 0.707). The axis may have any non-zero length.
Quat Quat::angleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.normalized();
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

namespace {
// An angle in degrees brought into [0, 360).
float wrapDegrees(float deg) {
    // fmod keeps the sign, so -90 stays -90 here and becomes 270 below.
    float d = std::fmod(deg, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative angle such as -0.0001 would otherwise come out as about 359.9999 instead of
    // 0.
    if (d >= 359.9995f) d = 0;
    return d;
}
}  // namespace

// Must be kept in step with eulerAngles(), including the 0.99999 limit, or the two would disagree
// about the same rotation.
float Quat::eulerAngleY() const {
    // The y of eulerAngles(), the same operations without the other two angles.
    float sinX = 2.0f * (w * x - y * z);
    float yRad = std::fabs(sinX) >= 0.99999f
                     ? 2.0f * std::atan2(y, w)
                     : std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
    return wrapDegrees(yRad * kRadToDeg);
}

Vec3 Quat::eulerAngles() const {
    // Inverse of euler(): q = Ry * Rx * Rz.
    float sinX = 2.0f * (w * x - y * z);
    float xRad, yRad, zRad;
    // Here Y and Z turn about the same line, and both arguments of the usual atan2 go to zero, so
    // only their combined turn can be recovered.
    if (std::fabs(sinX) >= 0.99999f) {
        // Looking straight up or down: fold Z into Y.
        xRad = std::copysign(kPi / 2, sinX);
        yRad = 2.0f * std::atan2(y, w);
        zRad = 0;
    } else {
        // The branch above keeps sinX within the range asin accepts. For -90 degrees about Y, sinX
        // is 0 and yRad is atan2(-1, 0), which wraps to 270.
        xRad = std::asin(sinX);
        yRad = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
        zRad = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    }
    return {wrapDegrees(xRad * kRadToDeg), wrapDegrees(yRad * kRadToDeg),
            wrapDegrees(zRad * kRadToDeg)};
}

// The absolute value makes q and -q equal, as they are the same rotation. For unit quaternions the
// dot product is the cosine of half the angle between them, so an eps of 0.01 accepts about 16
// degrees.
bool Quat::approxEquals(const Quat& o, float eps) const {
    float d = std::fabs(x * o.x + y * o.y + z * o.z + w * o.w);
    return d > 1.0f - eps;
}

Quat slerp(Quat a, Quat b, float t) {
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // Negating b keeps its rotation but takes the shorter way round. From no turn to 270 degrees
    // about Y, d is -0.707, and after the flip the path is 90 degrees backwards.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(theta) approaches zero and the division below would break
    // down, so blend in a straight line and restore unit length.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
            .normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    // The weights are 1 and 0 at t = 0, and 0 and 1 at t = 1. t is not clamped, so values outside
    // that range carry on past the ends.
    float wa = std::sin((1 - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Mat4 Mat4::translation(Vec3 t) {
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::scale(Vec3 s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

// Expects a unit quaternion; any other length distorts the matrix. For 90 degrees about Y, at(0,
// 2) is 1 and at(2, 0) is -1, so +Z turns to +X.
Mat4 Mat4::rotation(const Quat& q) {
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.at(0, 0) = 1 - 2 * (yy + zz);
    r.at(0, 1) = 2 * (xy - wz);
    r.at(0, 2) = 2 * (xz + wy);
    r.at(1, 0) = 2 * (xy + wz);
    r.at(1, 1) = 1 - 2 * (xx + zz);
    r.at(1, 2) = 2 * (yz - wx);
    r.at(2, 0) = 2 * (xz - wy);
    r.at(2, 1) = 2 * (yz + wx);
    r.at(2, 2) = 1 - 2 * (xx + yy);
    return r;
}

// The rightmost factor acts first: scale, then rotate, then move. With scale 2, 90 degrees about Y
// and a move of (5, 0, 0), the point (1, 0, 0) ends at (5, 0, -2).
Mat4 Mat4::trs(Vec3 t, const Quat& r, Vec3 s) {
    return translation(t) * rotation(r) * scale(s);
}

// Maps the near plane to depth -1 and the far plane to 1 after the divide by w, which is -z. With
// near 1 and far 3, m[10] is -2 and m[14] is -3: z = -3 gives 3 / 3 = 1. Near and far must differ.
Mat4 Mat4::perspective(float fovYDeg, float aspect, float nearZ, float farZ) {
    Mat4 r;
    float f = 1.0f / std::tan(fovYDeg * kDegToRad * 0.5f);
    r.m[0] = f / aspect;
    r.m[5] = f;
    r.m[10] = (farZ + nearZ) / (nearZ - farZ);
    r.m[11] = -1;
    r.m[14] = 2 * farZ * nearZ / (nearZ - farZ);
    // Clears the identity's 1, so that w depends on depth alone.
    r.m[15] = 0;
    return r;
}

Mat4 Mat4::orthographic(float left, float right, float bottom, float top, float nearZ, float farZ) {
    Mat4 r;
    r.m[0] = 2 / (right - left);
    r.m[5] = 2 / (top - bottom);
    r.m[10] = -2 / (farZ - nearZ);
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    r.m[14] = -(farZ + nearZ) / (farZ - nearZ);
    return r;
}

Mat4 Mat4::lookAt(Vec3 eye, Vec3 target, Vec3 up) {
    // Right-handed view matrix looking down -Z in view space.
    Vec3 f = (target - eye).normalized();
    // `up` must not be parallel to the view direction, or this cross product is zero and gives no
    // side axis.
    Vec3 s = cross(f, up).normalized();
    Vec3 u = cross(s, f);
    Mat4 r;
    r.at(0, 0) = s.x;
    r.at(0, 1) = s.y;
    r.at(0, 2) = s.z;
    r.at(1, 0) = u.x;
    r.at(1, 1) = u.y;
    r.at(1, 2) = u.z;
    r.at(2, 0) = -f.x;
    r.at(2, 1) = -f.y;
    r.at(2, 2) = -f.z;
    // The last column moves the eye to the origin. With the eye at (0, 0, 5) looking at the
    // origin, at(2, 3) is -5, so the target lies 5 units down -Z.
    r.at(0, 3) = -dot(s, eye);
    r.at(1, 3) = -dot(u, eye);
    r.at(2, 3) = dot(f, eye);
    return r;
}

// The product applies `o` first, then this matrix. It is built in a separate matrix, so assigning
// it back to either operand works.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += at(row, k) * o.at(k, col);
            r.at(row, col) = sum;
        }
    }
    return r;
}

Mat4 Mat4::inverse() const {
    // Cofactor expansion; fine for the handful of inversions a frame needs.
    const float* a = m;
    // Holds the cofactors already transposed; dividing them by the determinant gives the inverse.
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // A matrix that flattens space has no inverse, so the default matrix is returned and the
    // caller gets no signal. A very small scale counts as well: 1e-7 on all three axes gives a
    // determinant of about 1e-21.
    if (std::fabs(det) < 1e-20f) return r;
    float invDet = 1.0f / det;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * invDet;
    return r;
}

}  // namespace engine

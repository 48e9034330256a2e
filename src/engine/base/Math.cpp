// Matrix operations and the named colours.
#include "engine/base/Math.h"

namespace engine {

// Defines the colour constants, then builds, multiplies, applies and inverts 4x4 matrices. Apart
// from perspective(), the builders start from the identity a new Mat4 holds and overwrite just the
// cells they need. In a product the right factor acts first, so translation * scaling scales a
// point and then moves it.
const Color3B Color3B::WHITE(255, 255, 255);
const Color3B Color3B::BLACK(0, 0, 0);
const Color3B Color3B::GREEN(0, 255, 0);
const Color4F Color4F::BLACK(0, 0, 0, 1);
const Color4F Color4F::WHITE(1, 1, 1, 1);

namespace {
constexpr float kPi = 3.14159265358979323846f;
float radians(float degrees) {
    return degrees * kPi / 180.0f;
}
}  // namespace

Mat4 Mat4::translation(const Vec3& t) {
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Mat4 Mat4::scaling(const Vec3& s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

Mat4 Mat4::rotationX(float degrees) {
    // A positive angle turns +y towards +z: at 90 degrees (0, 1, 0) becomes (0, 0, 1).
    float c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
    Mat4 r;
    r.m[5] = c;
    r.m[6] = s;
    r.m[9] = -s;
    r.m[10] = c;
    return r;
}

Mat4 Mat4::rotationY(float degrees) {
    // The minus sign sits on m[2] here, unlike the other two axes, so that +z turns towards +x: at
    // 90 degrees (0, 0, 1) becomes (1, 0, 0).
    float c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
    Mat4 r;
    r.m[0] = c;
    r.m[2] = -s;
    r.m[8] = s;
    r.m[10] = c;
    return r;
}

Mat4 Mat4::rotationZ(float degrees) {
    // Counterclockwise as seen by the viewer: at 90 degrees (1, 0, 0) becomes (0, 1, 0).
    float c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
    Mat4 r;
    r.m[0] = c;
    r.m[1] = s;
    r.m[4] = -s;
    r.m[5] = c;
    return r;
}

// Maps the view down -z to OpenGL clip space, with depth from -1 at zNear to 1 at zFar after the
// divide by w. The aspect must not be 0 and the two distances must differ. With zNear 1 and zFar
// 3, m[10] is -2 and m[14] is -3: z = -3 gives 6 - 3 = 3, and 3 / w = 1.
Mat4 Mat4::perspective(float fovYDegrees, float aspect, float zNear, float zFar) {
    float f = 1.0f / std::tan(radians(fovYDegrees) / 2);
    Mat4 r;
    // Clears the identity's diagonal; a 1 left in m[15] would be added to w, which must be exactly
    // -z.
    for (float& v : r.m) v = 0;
    r.m[0] = f / aspect;
    r.m[5] = f;
    r.m[10] = (zFar + zNear) / (zNear - zFar);
    r.m[11] = -1;
    r.m[14] = 2 * zFar * zNear / (zNear - zFar);
    return r;
}

// The rows become the camera's side, up and backward axes, so the eye lands on the origin and the
// target on -z. An `up` parallel to the view direction, or a target equal to the eye, makes the
// side vector zero and the matrix singular.
Mat4 Mat4::lookAt(const Vec3& eye, const Vec3& target, const Vec3& up) {
    Vec3 forward = (target - eye).normalized();
    Vec3 side = forward.cross(up).normalized();
    Vec3 trueUp = side.cross(forward);
    Mat4 r;
    r.m[0] = side.x;
    r.m[4] = side.y;
    r.m[8] = side.z;
    r.m[1] = trueUp.x;
    r.m[5] = trueUp.y;
    r.m[9] = trueUp.z;
    r.m[2] = -forward.x;
    r.m[6] = -forward.y;
    r.m[10] = -forward.z;
    // The last column is the rotation applied to -eye. For an eye at (0, 0, 5) looking at the
    // origin, m[14] is -5, which puts the origin 5 units ahead.
    r.m[12] = -side.dot(eye);
    r.m[13] = -trueUp.dot(eye);
    r.m[14] = forward.dot(eye);
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            // Row of this matrix times column of `o`. The sums go to a separate result because
            // both operands are still being read.
            for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * o.m[col * 4 + k];
            r.m[col * 4 + row] = sum;
        }
    }
    return r;
}

// Takes w as 1 and ignores the bottom row, so it suits affine matrices; a perspective matrix needs
// transformVec4() and a divide by w.
Vec3 Mat4::transformPoint(const Vec3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Rect Mat4::transformRect(const Rect& r) const {
    const Vec3 corners[4] = {{r.getMinX(), r.getMinY(), 0},
                             {r.getMaxX(), r.getMinY(), 0},
                             {r.getMinX(), r.getMaxY(), 0},
                             {r.getMaxX(), r.getMaxY(), 0}};
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        Vec3 p = transformPoint(corners[i]);
        // The first corner sets all four bounds; starting from the zeros would stretch the box to
        // the origin.
        if (i == 0 || p.x < minX) minX = p.x;
        if (i == 0 || p.x > maxX) maxX = p.x;
        if (i == 0 || p.y < minY) minY = p.y;
        if (i == 0 || p.y > maxY) maxY = p.y;
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

Vec4 Mat4::transformVec4(const Vec4& v) const {
    Vec4 r;
    r.x = m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w;
    r.y = m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w;
    r.z = m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w;
    r.w = m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w;
    return r;
}

Mat4 Mat4::inverse() const {
    // Cofactor expansion; fine for the handful of inverses a frame needs (touch mapping).
    const float* a = m;
    // Holds the transposed cofactors, which become the inverse once divided by the determinant.
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first column, whose cofactors are already in inv[0], inv[4], inv[8] and
    // inv[12].
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    if (std::fabs(det) < 1e-12f) return Mat4{};
    Mat4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

}  // namespace engine

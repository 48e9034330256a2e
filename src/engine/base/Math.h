// Small value types of the engine: vectors, a 4x4 matrix (column-major, column vectors),
// rectangles, sizes and colours. Units are design points, y up.
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

// Holds the plain value types that geometry and colour code passes around by copy. Vectors, sizes
// and rectangles start at zero, a matrix starts as the identity and colours start as opaque white.
// The equality operators compare exactly, without a tolerance, so two results that differ by a
// rounding error are unequal.
struct Vec2 {
    float x = 0, y = 0;
    Vec2() = default;
    Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return !(*this == o); }
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    // A zero vector stays zero instead of dividing by 0. (3, 4) has length 5 and gives (0.6, 0.8).
    Vec2 normalized() const { float l = length(); return l > 0 ? Vec2{x / l, y / l} : Vec2{}; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    Vec3() = default;
    Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const Vec3& o) const { return !(*this == o); }
    float dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    // Right-handed, so x cross y is +z; swapping the operands flips the sign.
    Vec3 cross(const Vec3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    float length() const { return std::sqrt(dot(*this)); }
    // Returns zero for a zero vector, so Mat4::lookAt() gets no NaN from a degenerate view
    // direction.
    Vec3 normalized() const { float l = length(); return l > 0 ? *this / l : Vec3{}; }
};

// For Mat4::transformVec4(), w is 1 for a point and 0 for a direction. The default of 0 cancels a
// matrix's translation, so set w for points.
struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

struct Size {
    float width = 0, height = 0;
    Size() = default;
    Size(float w, float h) : width(w), height(h) {}
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
};

// The origin is the bottom left corner, as y points up. Sizes are meant to be non-negative: with a
// negative width getMaxX() falls below getMinX() and containsPoint() finds nothing inside.
struct Rect {
    Vec2 origin;
    Size size;
    Rect() = default;
    Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    float getMinX() const { return origin.x; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMaxY() const { return origin.y + size.height; }
    float getMidX() const { return origin.x + size.width / 2; }
    float getMidY() const { return origin.y + size.height / 2; }
    /// Edges count as inside.
    bool containsPoint(const Vec2& p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // True unless a gap separates the two on some axis, so touching edges count: (0, 0, 10, 10)
    // and (10, 0, 5, 5) intersect.
    bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

/// Column-major 4x4 matrix acting on column vectors: m[col * 4 + row].
struct Mat4 {
    // Each group of four is a column, not a row; a translation therefore sits in m[12], m[13] and
    // m[14].
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return Mat4{}; }
    static Mat4 translation(const Vec3& t);
    static Mat4 scaling(const Vec3& s);
    /// Rotations in degrees, right-handed: +z points at the viewer.
    static Mat4 rotationX(float degrees);
    static Mat4 rotationY(float degrees);
    static Mat4 rotationZ(float degrees);
    // `fovYDegrees` is the full vertical angle; the horizontal one follows from `aspect`, width
    // over height. Both distances are positive, though the camera looks down -z.
    static Mat4 perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Mat4 lookAt(const Vec3& eye, const Vec3& target, const Vec3& up);

    // The right operand acts first, so a parent's matrix goes on the left of its child's.
    Mat4 operator*(const Mat4& o) const;
    // Does no divide by w; use transformVec4() for projections.
    Vec3 transformPoint(const Vec3& p) const;
    /// The smallest upright rectangle holding `r` (at z = 0) once transformed.
    Rect transformRect(const Rect& r) const;
    Vec4 transformVec4(const Vec4& v) const;
    /// The general inverse; identity when the matrix is singular.
    Mat4 inverse() const;
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    Color3B() = default;
    Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    static const Color3B WHITE, BLACK, GREEN;
};

// Channels are bytes from 0 to 255, whereas Color4F uses 1 for full intensity.
struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    Color4B() = default;
    Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// Values are stored as given, with no clamping to 0..1.
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    Color4F() = default;
    Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    static const Color4F BLACK, WHITE;
};

}  // namespace engine

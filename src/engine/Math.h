// Small value types shared by the engine and the game: vectors, colours, rectangles.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace eng {

struct Vec2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor must not be zero: nothing here checks it, and the components would become
    // infinite or NaN.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    // Exact comparison per component, with no tolerance for rounding; a NaN component makes a
    // vector unequal even to itself.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0.f;
    float y = 0.f;
    float z = 0.f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0.f) : x(x_), y(y_), z(z_) {}
    // Not explicit, so a Vec2 turns into a Vec3 at z 0 wherever one is expected. A Distance call
    // that mixes the two types therefore measures in 3D with that z.
    constexpr Vec3(Vec2 v, float z_ = 0.f) : x(v.x), y(v.y), z(z_) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    static constexpr Vec3 One() { return {1.f, 1.f, 1.f}; }
    static constexpr Vec3 Zero() { return {0.f, 0.f, 0.f}; }
};

// Multiplies component by component: (1, 2, 3) and (2, 2, 2) give (2, 4, 6).
constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
inline float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }

// Linear RGBA colour, each channel 0..1.
struct Color {
    float r = 1.f;
    float g = 1.f;
    float b = 1.f;
    float a = 1.f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    // Replaces the alpha instead of multiplying it, so any earlier fade is lost.
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    static constexpr Color White() { return {1.f, 1.f, 1.f, 1.f}; }
    static constexpr Color Black() { return {0.f, 0.f, 0.f, 1.f}; }
    static constexpr Color Clear() { return {0.f, 0.f, 0.f, 0.f}; }

    // Parses "#rrggbb" or "#rrggbbaa" (the '#' is required). Returns false and leaves `out`
    // untouched on anything else.
    static bool FromHtml(const std::string& text, Color& out);
};

// Axis-aligned rectangle by centre and size, in world units.
struct Rect {
    Vec2 center;
    Vec2 size;

    // The four edges expect a size that is not negative; a negative one puts min above max, and
    // Contains then finds no point inside.
    constexpr float xMin() const { return center.x - size.x * 0.5f; }
    constexpr float xMax() const { return center.x + size.x * 0.5f; }
    constexpr float yMin() const { return center.y - size.y * 0.5f; }
    constexpr float yMax() const { return center.y + size.y * 0.5f; }
    // Points on an edge count as inside, unlike in Overlaps.
    constexpr bool Contains(Vec2 p) const {
        return p.x >= xMin() && p.x <= xMax() && p.y >= yMin() && p.y <= yMax();
    }
    // Strict comparisons: boxes that only share an edge do not overlap, so x ranges 0..1 and 1..2
    // give false.
    constexpr bool Overlaps(const Rect& o) const {
        return xMin() < o.xMax() && o.xMin() < xMax() && yMin() < o.yMax() && o.yMin() < yMax();
    }
    // The overlap of two boxes (size 0 where they do not meet).
    static constexpr Rect Intersect(const Rect& a, const Rect& b) {
        const float x0 = a.xMin() > b.xMin() ? a.xMin() : b.xMin();
        const float x1 = a.xMax() < b.xMax() ? a.xMax() : b.xMax();
        const float y0 = a.yMin() > b.yMin() ? a.yMin() : b.yMin();
        const float y1 = a.yMax() < b.yMax() ? a.yMax() : b.yMax();
        const float w = x1 > x0 ? x1 - x0 : 0.f;
        const float h = y1 > y0 ? y1 - y0 : 0.f;
        // Where the boxes do not meet, the centre falls in the middle of the gap: x ranges 0..1
        // and 3..5 give x0 = 3 and x1 = 1, so centre 2 and width 0.
        return Rect{{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}, {w, h}};
    }
};

// The factor is not clamped: Lerp(2, 4, 1.5) gives 5. Pass it through Clamp01 first where
// overshoot is unwanted.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }
constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
// Channels blend independently of alpha, so halfway from Clear() to White() is grey at half alpha,
// not white at half alpha.
constexpr Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
// NaN fails both comparisons and comes back as NaN.
constexpr float Clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }

}  // namespace eng

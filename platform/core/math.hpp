/*
 * Small value types for positions, scales and colours, with angle helpers that take degrees and
 * convert to radians only for the trigonometric calls.
 */
#pragma once

#include <cmath>

namespace wh {

struct Vec2 {
    float x = 0;
    float y = 0;
    // Compares the floats exactly, with no tolerance, so results of different calculations may
    // differ in the last bit.
    friend bool operator==(const Vec2&, const Vec2&) = default;
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;
    friend bool operator==(const Vec3&, const Vec3&) = default;
    Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec2 xy() const { return {x, y}; }
};

struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

constexpr float PI = 3.14159265358979323846f;
constexpr float DEG_TO_RAD = PI / 180.0f;
constexpr float RAD_TO_DEG = 180.0f / PI;

// Rotates v by the given angle about z, counter-clockwise, in degrees.
inline Vec2 rotateDegrees(Vec2 v, float degrees) {
    const float r = degrees * DEG_TO_RAD;
    const float c = std::cos(r);
    const float s = std::sin(r);
    // For example, (1, 0) turned by 90 degrees gives (0, 1), up to rounding.
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// An angle folded into [0, 360).
inline float normaliseDegrees(float degrees) {
    // fmod keeps the sign of its input: -450 leaves -90, and the next line lifts that to 270.
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    // Adding 360 to a tiny negative such as -0.000001 rounds to exactly 360 in a float, which
    // would break the half-open range.
    if (d >= 360.0f) d = 0;
    return d;
}

}  // namespace wh

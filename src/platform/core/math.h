#pragma once
// Small value types shared by the engine, the UI and the renderer.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zx {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vec3&) const = default;
};

// Axis-aligned rectangle, y pointing down.
struct RectF {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr float right() const { return x + w; }
  constexpr float bottom() const { return y + h; }
  constexpr Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  constexpr bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  constexpr bool operator==(const RectF&) const = default;
};

struct RectI {
  int x = 0, y = 0, w = 0, h = 0;
  constexpr bool operator==(const RectI&) const = default;
};

// 8-bit straight-alpha colour.
struct Color {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr Color() = default;
  constexpr Color(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color hex(uint32_t rgb, uint8_t alpha = 255) {
    return Color(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), alpha);
  }
  constexpr Color withAlpha(uint8_t alpha) const { return Color(r, g, b, alpha); }
  // Component-wise product, as a tint multiplies a picture.
  constexpr Color operator*(Color o) const {
    return Color(uint8_t(r * o.r / 255), uint8_t(g * o.g / 255), uint8_t(b * o.b / 255), uint8_t(a * o.a / 255));
  }
  constexpr Color scaledAlpha(float f) const {
    return Color(r, g, b, uint8_t(std::clamp(a * f, 0.0f, 255.0f)));
  }
  constexpr bool operator==(const Color&) const = default;
};

inline Color lerp(Color a, Color b, float t) {
  auto mix = [t](uint8_t p, uint8_t q) { return uint8_t(std::lround(p + (q - p) * t)); };
  return Color(mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a));
}

inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Ease out with an overshoot ("back" easing): 0 at t = 0, a little past 1 on the way, settling on 1 at t = 1.
// A larger overshoot swings further past the end (pops, bounces).
inline double easeOutBack(double t, double overshoot) {
  double u = t - 1;
  return 1 + (overshoot + 1) * u * u * u + overshoot * u * u;
}

}  // namespace zx

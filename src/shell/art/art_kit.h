#pragma once
// Building blocks of the app's pictures: shapes as signed-distance functions with bounds, set
// operations on them, the 0..100 design box, colour helpers and the glossy casual-game finish
// (darker rim, light-to-dark body, soft top highlight, subtle drop shadow inside the picture).
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/paint_canvas.h"

namespace zx::art {

constexpr float kPi = 3.14159265358979f;

// The 100 x 100 design box, centred in the canvas and scaled to its shorter side.
struct Box {
  Vec2 origin;
  float u = 1;  // pixels per design unit
  explicit Box(const PaintCanvas& c);
  Vec2 operator()(float x, float y) const { return {origin.x + x * u, origin.y + y * u}; }
  float operator()(float v) const { return v * u; }
};

// A shape: signed distance in pixels (negative inside) and the rectangle outside which it is empty.
struct Shape {
  std::function<float(Vec2)> sd;
  RectF bounds;
  float operator()(Vec2 p) const { return sd(p); }
  Shape grow(float by) const;          // wider by `by` pixels (negative: thinner)
  Shape moved(Vec2 by) const;
  Shape rotated(Vec2 pivot, float deg) const;  // clockwise on screen
  Shape scaledY(Vec2 pivot, float factor) const;  // squashed or stretched vertically (approximate distance)
  Shape outline(float width) const;    // a band `width` wide centred on the edge
};

Shape circle(Vec2 c, float r);
Shape ellipse(Vec2 c, Vec2 radii);
Shape box(RectF r, float radius = 0);
Shape capsule(Vec2 a, Vec2 b, float r);
// A capsule whose radius changes from ra at a to rb at b.
Shape taperedCapsule(Vec2 a, Vec2 b, float ra, float rb);
Shape polygon(std::vector<Vec2> pts);  // even-odd
Shape ring(Vec2 c, float outer, float inner);
Shape star(Vec2 c, float outer, float inner, int points, float rotationDeg = 0);
// An arc of a circle, `width` thick, from startDeg to endDeg clockwise from 12 o'clock, round ends.
Shape arc(Vec2 c, float radius, float width, float startDeg, float endDeg);
Shape pie(Vec2 c, float radius, float startDeg, float endDeg);

Shape operator|(const Shape& a, const Shape& b);  // union
Shape operator&(const Shape& a, const Shape& b);  // intersection
Shape operator-(const Shape& a, const Shape& b);  // a without b
Shape smoothUnion(const Shape& a, const Shape& b, float k);

void fill(PaintCanvas& c, const Shape& s, const Paint& p);
void fill(PaintCanvas& c, const Shape& s, Color col);
void erase(PaintCanvas& c, const Shape& s);
// A vertical gradient across the shape's bounds.
Paint vertical(const Shape& s, Color top, Color bottom);

// Colours.
Color mixColor(Color a, Color b, float t);
Color darker(Color c, float by);   // towards black
Color lighter(Color c, float by);  // towards white
Color hsv(float hueDeg, float s, float v, uint8_t a = 255);

// The glossy finish.
struct Gloss {
  float rim = 3;          // design units of darker rim
  float shadow = 1;       // strength of the soft shadow under the shape (0: none)
  float highlight = 1;    // strength of the top highlight (0: none)
  float lightTop = 0.35f;   // how much lighter the top of the body is
  float darkBottom = 0.18f; // how much darker its bottom is
  float rimDark = 0.35f;    // how much darker the rim is
};
void glossy(PaintCanvas& c, const Box& d, const Shape& s, Color base, const Gloss& g = {});
// The soft shadow a shape casts, offset and blurred (in pixels).
void dropShadow(PaintCanvas& c, const Shape& s, Vec2 offset, float blurPx, Color col);
// A soft glow around a shape.
void glow(PaintCanvas& c, const Shape& s, float blurPx, Color col);
// The top highlight alone (a light crescent following the shape's outline).
void highlight(PaintCanvas& c, const Shape& s, float strength = 1);

// Game accent tile: the rounded square behind every game icon.
void iconTile(PaintCanvas& c, const Box& d, Color accent);

// Text painted with an outline, for letters on cards and badges.
void outlinedText(PaintCanvas& c, std::string_view text, Vec2 center, float size, const Paint& fillPaint,
                  Color outlineColor, float outlineWidth, bool bold = true);

// The theme's colours.
namespace palette {
constexpr Color pink = Color::hex(0xff4f9a);
constexpr Color purple = Color::hex(0x8a4dff);
constexpr Color green = Color::hex(0x2fd16b);
constexpr Color gold = Color::hex(0xffc21a);
constexpr Color grey = Color::hex(0x9aa0b5);
constexpr Color violet = Color::hex(0x3a1c8c);
constexpr Color blue = Color::hex(0x1e4fd8);
constexpr Color white = Color(255, 255, 255);
constexpr Color ink = Color::hex(0x2a1650);  // dark outlines
constexpr Color red = Color::hex(0xff4757);
constexpr Color sky = Color::hex(0x3da5ff);
constexpr Color orange = Color::hex(0xff8a3d);
constexpr Color teal = Color::hex(0x1fc8b8);
}  // namespace palette

}  // namespace zx::art

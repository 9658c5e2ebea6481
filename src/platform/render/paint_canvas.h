#pragma once
// A CPU canvas that pictures are painted on: anti-aliased shapes (coverage from signed distances),
// solid or linear-gradient paint, composited "over" in straight-alpha RGBA8. Coordinates are canvas
// pixels, y down. Painters usually work in a 0..100 design box and scale with unit():
//
//   void paintCoin(PaintCanvas& c) {
//     float u = c.unit();                       // min(width, height) / 100
//     Vec2 m = c.center();
//     c.fillCircle(m, 48 * u, Paint::linear({0, 0}, gold, {0, 100 * u}, darkGold));
//     c.strokeCircle(m, 40 * u, 4 * u, Paint::solid(light));
//   }
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace zx {

struct Paint {
  Color a;
  Color b;
  Vec2 from{0, 0}, to{0, 1};
  bool gradient = false;
  static Paint solid(Color c) { return Paint{c, c, {0, 0}, {0, 1}, false}; }
  // Colour `ca` at point `p0` blending to `cb` at point `p1` (clamped beyond).
  static Paint linear(Vec2 p0, Color ca, Vec2 p1, Color cb) { return Paint{ca, cb, p0, p1, true}; }
  Color at(Vec2 p) const;
};

class PaintCanvas {
 public:
  PaintCanvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  float unit() const { return float(width_ < height_ ? width_ : height_) / 100.0f; }
  Vec2 center() const { return {width_ * 0.5f, height_ * 0.5f}; }
  // RGBA8, straight alpha, row-major.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  std::vector<uint8_t>& pixels() { return pixels_; }

  void clear(Color c = Color(0, 0, 0, 0));
  void fillRect(RectF r, const Paint& p);
  void fillRoundedRect(RectF r, float radius, const Paint& p);
  void strokeRoundedRect(RectF r, float radius, float width, const Paint& p);
  void fillCircle(Vec2 center, float radius, const Paint& p);
  void strokeCircle(Vec2 center, float radius, float width, const Paint& p);
  void fillEllipse(Vec2 center, Vec2 radii, const Paint& p);
  void fillRing(Vec2 center, float outerRadius, float innerRadius, const Paint& p);
  // A pie slice between two angles in degrees, clockwise from 12 o'clock.
  void fillPie(Vec2 center, float radius, float startDeg, float endDeg, const Paint& p);
  // Any simple or self-intersecting polygon (even-odd rule).
  void fillPolygon(const std::vector<Vec2>& points, const Paint& p);
  // A thick line with round ends.
  void line(Vec2 a, Vec2 b, float width, const Paint& p);
  void strokePolyline(const std::vector<Vec2>& points, float width, const Paint& p, bool closed = false);
  // Text in DejaVu Sans (Bold when `bold`) centred on `center`, `size` pixels high.
  void drawText(std::string_view utf8, Vec2 center, float size, bool bold, Color c);
  // Softens the alpha of the whole canvas by a box blur of `radius` pixels (shadows, glows).
  void blur(int radius);

 private:
  // Composites paint over the pixels where coverage(x, y) > 0, visiting only the bounding box.
  template <class Coverage>
  void shade(RectF bounds, const Paint& p, Coverage coverage);
  int width_, height_;
  std::vector<uint8_t> pixels_;
};

}  // namespace zx

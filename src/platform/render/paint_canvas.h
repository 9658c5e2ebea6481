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
#include <algorithm>
#include <cmath>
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
  bool radialGradient = false;  // blend by the distance from `from`, reaching `b` at |to - from|
  static Paint solid(Color c) { return Paint{c, c, {0, 0}, {0, 1}, false}; }
  // Colour `ca` at point `p0` blending to `cb` at point `p1` (clamped beyond).
  static Paint linear(Vec2 p0, Color ca, Vec2 p1, Color cb) { return Paint{ca, cb, p0, p1, true}; }
  // Colour `inner` at `center` blending to `outer` at `radius` from it (clamped beyond).
  static Paint radial(Vec2 center, Color inner, float radius, Color outer) {
    return Paint{inner, outer, center, {center.x + radius, center.y}, true, true};
  }
  // Colours blend in premultiplied form, so a fade to transparent keeps its hue.
  Color at(Vec2 p) const;
};

// Signed distance from p to a box centred at c with half extents h and corners rounded by r (negative
// inside): the rounded rectangles of the canvas and of the renderer's cached shapes.
inline float roundedBoxDistance(Vec2 p, Vec2 c, Vec2 h, float r) {
  float qx = std::fabs(p.x - c.x) - (h.x - r);
  float qy = std::fabs(p.y - c.y) - (h.y - r);
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// An 8-bit coverage image, such as the inked pixels of a text, painted with PaintCanvas::fillMask.
struct AlphaMask {
  int width = 0, height = 0;
  std::vector<uint8_t> alpha;  // row-major
  bool empty() const { return width <= 0 || height <= 0; }
};

// The ink of `utf8` in DejaVu Sans (Bold when `bold`) at a font size of `size` pixels, cropped to the
// inked pixels. Empty when the text is empty or the font cannot be opened.
AlphaMask textMask(std::string_view utf8, float size, bool bold);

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
  // Text in DejaVu Sans (Bold when `bold`) centred on `center`, `size` pixels high. The inked pixels
  // are centred, so a single letter or symbol sits in the middle of its card.
  void drawText(std::string_view utf8, Vec2 center, float size, bool bold, Color c);
  void drawText(std::string_view utf8, Vec2 center, float size, bool bold, const Paint& p);
  // Softens the alpha of the whole canvas by a box blur of `radius` pixels (shadows, glows).
  void blur(int radius);

  // Paints `mask` with its top-left corner at `topLeft`. `grow` > 0 widens the shape by that many
  // pixels on every side (outlines and glows around letters).
  void fillMask(const AlphaMask& mask, Vec2 topLeft, const Paint& p, float grow = 0);
  // Any shape given by its signed distance in pixels (negative inside), evaluated at pixel centres
  // within `bounds`; edges get about one pixel of smoothing like the built-in shapes.
  template <class SignedDistance>
  void fillSdf(RectF bounds, const Paint& p, SignedDistance sd);
  // Cuts a shape out of what is painted (holes, gaps): alpha is reduced by the shape's coverage.
  template <class SignedDistance>
  void eraseSdf(RectF bounds, SignedDistance sd);
  // Composites a canvas of the same size over this one ("over"), scaled by `opacity`.
  void draw(const PaintCanvas& layer, float opacity = 1);

  // Coverage of a pixel whose centre lies `d` pixels outside a shape's edge.
  static float coverageAt(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }
  // Composites colour `c` with extra coverage `cov` over pixel (x, y), which must be inside.
  void blendPixel(int x, int y, Color c, float cov);

 private:
  // Composites paint over the pixels where coverage(x, y) > 0, visiting only the bounding box.
  template <class Coverage>
  void shade(RectF bounds, const Paint& p, Coverage coverage);
  // Calls fn(x, y) for the canvas pixels that `bounds` touches, row by row.
  template <class Fn>
  void forEachPixelIn(RectF bounds, Fn fn);
  int width_, height_;
  std::vector<uint8_t> pixels_;
};

template <class Fn>
void PaintCanvas::forEachPixelIn(RectF bounds, Fn fn) {
  int x0 = std::max(0, int(std::floor(bounds.x)));
  int y0 = std::max(0, int(std::floor(bounds.y)));
  int x1 = std::min(width_, int(std::ceil(bounds.right())));
  int y1 = std::min(height_, int(std::ceil(bounds.bottom())));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) fn(x, y);
}

template <class Coverage>
void PaintCanvas::shade(RectF bounds, const Paint& p, Coverage coverage) {
  forEachPixelIn(bounds, [&](int x, int y) {
    float cov = coverage(x + 0.5f, y + 0.5f);
    if (cov <= 0.0f) return;
    blendPixel(x, y, p.gradient ? p.at({x + 0.5f, y + 0.5f}) : p.a, std::min(cov, 1.0f));
  });
}

template <class SignedDistance>
void PaintCanvas::fillSdf(RectF bounds, const Paint& p, SignedDistance sd) {
  shade(bounds, p, [&](float x, float y) { return coverageAt(sd(Vec2{x, y})); });
}

template <class SignedDistance>
void PaintCanvas::eraseSdf(RectF bounds, SignedDistance sd) {
  forEachPixelIn(bounds, [&](int x, int y) {
    float cov = coverageAt(sd(Vec2{x + 0.5f, y + 0.5f}));
    if (cov <= 0.0f) return;
    uint8_t& a = pixels_[(size_t(y) * width_ + x) * 4 + 3];
    a = uint8_t(std::lround(a * (1.0f - cov)));
  });
}

}  // namespace zx

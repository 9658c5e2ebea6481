/*
 * Paints antialiased shapes, text and masks into an 8-bit RGBA buffer on the CPU. Each shape
 * method hands fillSdf a bounding box and a function that gives the signed distance to the shape's
 * edge, negative inside. Text goes through textMask, which turns a rendered line into a trimmed
 * alpha mask, and then fillMask, which paints it. Mask pixels and whole layers end in blendPixel,
 * which composites source-over on straight alpha. blur works on a premultiplied float copy and
 * converts back when it stores the result.
 */
#include "platform/render/paint_canvas.h"

#include <SDL.h>

#include <cmath>
#include <limits>

#include "platform/render/fonts.h"

namespace zx {

namespace {

constexpr float kPi = 3.14159265358979f;

float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float length(Vec2 v) { return std::sqrt(dot(v, v)); }

// Distance from p to the segment ab.
float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a, ap = p - a;
  float len2 = dot(ab, ab);
  // Clamping t keeps the nearest point on the segment: for a=(0,0), b=(10,0), p=(13,4) it drops
  // from 1.3 to 1, giving distance 5. A zero-length segment uses t = 0, so the result is the
  // distance to a.
  float t = len2 > 0 ? std::clamp(dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return length(ap - ab * t);
}

// Limits a corner radius to half the shorter side, so opposite corners cannot overlap: a 40x10 box
// asked for 8 gets 5.
float clampRadius(RectF r, float radius) {
  return std::clamp(radius, 0.0f, std::min(r.w, r.h) * 0.5f);
}

RectF grown(RectF r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

// One dimension of the exact squared Euclidean distance transform (lower envelope of parabolas).
void distanceTransform1d(const double* f, double* d, int n, int* v, double* z) {
  // v[0..k] holds the positions whose parabolas form the envelope; parabola v[i] is the lowest
  // between z[i] and z[i+1], so z needs n + 1 slots.
  int k = 0;
  v[0] = 0;
  z[0] = -std::numeric_limits<double>::infinity();
  z[1] = std::numeric_limits<double>::infinity();
  for (int q = 1; q < n; ++q) {
    double s;
    while (true) {
      int p = v[k];
      // Where the parabolas rooted at p and q cross: with equal heights at 0 and 4 this is 16 / 8
      // = 2, halfway.
      s = ((f[q] + double(q) * q) - (f[p] + double(p) * p)) / (2.0 * (q - p));
      // If q takes over before p's range even starts, p is nowhere the lowest and is dropped. z[0]
      // at minus infinity ends the search at the first parabola, as long as the heights are
      // finite.
      if (s > z[k]) break;
      --k;
    }
    ++k;
    v[k] = q;
    z[k] = s;
    z[k + 1] = std::numeric_limits<double>::infinity();
  }
  k = 0;
  // Both q and the ranges ascend, so k only moves forward and the whole transform takes linear
  // time.
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < q) ++k;
    double dq = double(q - v[k]);
    d[q] = dq * dq + f[v[k]];
  }
}

// Squared distance from every cell to the nearest cell where `inside` is true.
std::vector<float> squaredDistanceTo(const std::vector<uint8_t>& inside, int w, int h) {
  // Farther than any real distance, yet small enough to keep the arithmetic exact.
  const double far = 2.0 * double(w + h) * double(w + h);
  std::vector<double> grid(size_t(w) * h);
  // Outside cells get a finite height because subtracting two infinities in the crossing formula
  // would give NaN. If no cell is inside, every result is simply `far`.
  for (size_t i = 0; i < grid.size(); ++i) grid[i] = inside[i] ? 0.0 : far;
  // The scratch buffers serve both the column and the row pass, so they are sized for the longer
  // side.
  int n = std::max(w, h);
  std::vector<double> f(n), d(n), z(n + 1);
  std::vector<int> v(n);
  // Columns first, then rows over their results, which adds the two squared offsets. With one
  // inside cell 3 columns and 4 rows away, the column pass leaves 16 in that cell's column and the
  // row pass makes it 9 + 16 = 25.
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) f[y] = grid[size_t(y) * w + x];
    distanceTransform1d(f.data(), d.data(), h, v.data(), z.data());
    for (int y = 0; y < h; ++y) grid[size_t(y) * w + x] = d[y];
  }
  std::vector<float> out(grid.size());
  for (int y = 0; y < h; ++y) {
    double* row = &grid[size_t(y) * w];
    std::copy(row, row + w, f.begin());
    distanceTransform1d(f.data(), d.data(), w, v.data(), z.data());
    for (int x = 0; x < w; ++x) out[size_t(y) * w + x] = float(d[x]);
  }
  return out;
}

}  // namespace

// The colour at p runs from a at `from` to b at `to`; a radial gradient is centred on `from` and
// reaches b at the distance of `to`. When both points coincide, t is 1 and the paint is b
// throughout.
Color Paint::at(Vec2 p) const {
  if (!gradient) return a;
  Vec2 d = to - from;
  float t;
  if (radialGradient) {
    float r = length(d);
    t = r > 0 ? length(p - from) / r : 1.0f;
  } else {
    float len2 = dot(d, d);
    t = len2 > 0 ? dot(p - from, d) / len2 : 1.0f;
  }
  t = std::clamp(t, 0.0f, 1.0f);
  // Channels are weighted by alpha so a transparent end does not tint the mix: opaque red to
  // transparent black at t = 0.5 stays pure red with alpha 128.
  float aa = a.a * (1 - t), ba = b.a * t;
  float alpha = aa + ba;
  if (alpha <= 0) return Color(0, 0, 0, 0);
  auto mix = [&](uint8_t x, uint8_t y) { return uint8_t(std::lround((x * aa + y * ba) / alpha)); };
  return Color(mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), uint8_t(std::lround(alpha)));
}

PaintCanvas::PaintCanvas(int width, int height)
    : width_(std::max(0, width)), height_(std::max(0, height)), pixels_(size_t(width_) * height_ * 4, 0) {}

// Overwrites instead of blending, so a transparent colour really empties the canvas.
void PaintCanvas::clear(Color c) {
  for (size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = c.r;
    pixels_[i + 1] = c.g;
    pixels_[i + 2] = c.b;
    pixels_[i + 3] = c.a;
  }
}

// x and y must lie inside the canvas, since the index is not checked here; fillMask clips before
// calling. cov scales the alpha of c.
void PaintCanvas::blendPixel(int x, int y, Color c, float cov) {
  uint8_t* d = &pixels_[(size_t(y) * width_ + x) * 4];
  float sa = c.a * cov * (1.0f / 255.0f);
  if (sa <= 0) return;
  if (sa >= 1.0f) {
    d[0] = c.r, d[1] = c.g, d[2] = c.b, d[3] = 255;
    return;
  }
  float da = d[3] * (1.0f / 255.0f);
  // What remains of the old pixel under the source. Over an empty pixel it is 0, so the colour is
  // stored undimmed and only alpha carries the coverage: an opaque colour at 0.25 gives alpha 64.
  float keep = da * (1 - sa);
  float oa = sa + keep;
  float inv = 1.0f / oa;
  d[0] = uint8_t(std::lround((c.r * sa + d[0] * keep) * inv));
  d[1] = uint8_t(std::lround((c.g * sa + d[1] * keep) * inv));
  d[2] = uint8_t(std::lround((c.b * sa + d[2] * keep) * inv));
  d[3] = uint8_t(std::lround(oa * 255.0f));
}

void PaintCanvas::fillRect(RectF r, const Paint& p) {
  Vec2 c = r.center(), h{r.w * 0.5f, r.h * 0.5f};
  // The box is grown by a pixel so the soft edge outside the shape is not cut off.
  fillSdf(grown(r, 1), p, [&](Vec2 q) { return roundedBoxDistance(q, c, h, 0); });
}

void PaintCanvas::fillRoundedRect(RectF r, float radius, const Paint& p) {
  Vec2 c = r.center(), h{r.w * 0.5f, r.h * 0.5f};
  float rad = clampRadius(r, radius);
  fillSdf(grown(r, 1), p, [&](Vec2 q) { return roundedBoxDistance(q, c, h, rad); });
}

void PaintCanvas::strokeRoundedRect(RectF r, float radius, float width, const Paint& p) {
  Vec2 c = r.center(), h{r.w * 0.5f, r.h * 0.5f};
  float rad = clampRadius(r, radius);
  float half = std::max(0.0f, width) * 0.5f;
  // Adding half puts the band wholly inside the rectangle: with width 4, distances 0 and -4 both
  // map to 0 and -2 maps to -2. The bounds therefore need no extra room for the stroke.
  fillSdf(grown(r, 1), p, [&](Vec2 q) { return std::fabs(roundedBoxDistance(q, c, h, rad) + half) - half; });
}

void PaintCanvas::fillCircle(Vec2 center, float radius, const Paint& p) {
  fillSdf({center.x - radius - 1, center.y - radius - 1, 2 * radius + 2, 2 * radius + 2}, p,
          [&](Vec2 q) { return length(q - center) - radius; });
}

void PaintCanvas::strokeCircle(Vec2 center, float radius, float width, const Paint& p) {
  float half = std::max(0.0f, width) * 0.5f;
  // This stroke is centred on the radius, unlike the rounded rectangle's: radius 10 and width 4
  // cover 8 to 12, so the bounds must include half the width.
  float outer = radius + half + 1;
  fillSdf({center.x - outer, center.y - outer, 2 * outer, 2 * outer}, p,
          [&](Vec2 q) { return std::fabs(length(q - center) - radius) - half; });
}

void PaintCanvas::fillEllipse(Vec2 center, Vec2 radii, const Paint& p) {
  float rx = std::max(radii.x, 1e-3f), ry = std::max(radii.y, 1e-3f);
  // A close approximation of the distance to an ellipse: its value divided by its gradient length.
  fillSdf({center.x - rx - 1, center.y - ry - 1, 2 * rx + 2, 2 * ry + 2}, p, [&](Vec2 q) {
    float x = (q.x - center.x), y = (q.y - center.y);
    float k0 = std::sqrt((x * x) / (rx * rx) + (y * y) / (ry * ry));
    float k1 = std::sqrt((x * x) / (rx * rx * rx * rx) + (y * y) / (ry * ry * ry * ry));
    // The gradient vanishes at the centre, where the nearest edge is the shorter radius away.
    if (k1 <= 0) return -std::min(rx, ry);
    // For a circle this is exact: radius 10 at distance 12 gives 1.2 * 0.2 / 0.12 = 2.
    return k0 * (k0 - 1.0f) / k1;
  });
}

void PaintCanvas::fillRing(Vec2 center, float outerRadius, float innerRadius, const Paint& p) {
  float o = outerRadius + 1;
  fillSdf({center.x - o, center.y - o, 2 * o, 2 * o}, p, [&](Vec2 q) {
    float d = length(q - center);
    // The larger of the two distances intersects the outer disc with the outside of the inner one.
    return std::max(d - outerRadius, innerRadius - d);
  });
}

void PaintCanvas::fillPie(Vec2 center, float radius, float startDeg, float endDeg, const Paint& p) {
  float sweep = endDeg - startDeg;
  if (sweep <= 0) return;
  // A full turn is drawn as a circle because the edge distance below is 0 along the start ray and
  // would leave a seam.
  if (sweep >= 360) {
    fillCircle(center, radius, p);
    return;
  }
  // Angles run clockwise from 12 o'clock with y down: direction (sin a, -cos a).
  auto dir = [](float deg) {
    float a = deg * kPi / 180.0f;
    return Vec2{std::sin(a), -std::cos(a)};
  };
  Vec2 d0 = dir(startDeg), d1 = dir(endDeg);
  // fmod keeps the sign of its argument, so a second round brings negative angles into range: -90
  // becomes 270.
  float start = std::fmod(std::fmod(startDeg, 360.0f) + 360.0f, 360.0f);
  auto rayDistance = [&](Vec2 q, Vec2 d) {
    // Points behind the centre are measured to the centre itself, not to the ray's backward
    // extension.
    float t = std::max(0.0f, dot(q, d));
    return length(q - d * t);
  };
  float o = radius + 1;
  fillSdf({center.x - o, center.y - o, 2 * o, 2 * o}, p, [&](Vec2 q) {
    Vec2 v = q - center;
    float ang = std::atan2(v.x, -v.y) * 180.0f / kPi;  // clockwise from 12 o'clock
    // Degrees past the start, with 720 added to keep the fmod argument positive. A pie from 350 to
    // 370 has sweep 20; a pixel at 5 gives 375, wrapped to 15, and is inside.
    float rel = std::fmod(ang - start + 720.0f, 360.0f);
    float edge = std::min(rayDistance(v, d0), rayDistance(v, d1));
    float wedge = rel <= sweep ? -edge : edge;
    return std::max(length(v) - radius, wedge);
  });
}

void PaintCanvas::fillPolygon(const std::vector<Vec2>& pts, const Paint& p) {
  if (pts.size() < 3) return;
  float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
  for (Vec2 q : pts) {
    minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
  }
  size_t n = pts.size();
  fillSdf({minX - 1, minY - 1, maxX - minX + 2, maxY - minY + 2}, p, [&](Vec2 q) {
    float d = std::numeric_limits<float>::max();
    bool inside = false;
    // j trails i and starts at the last point, so the outline closes itself. Horizontal edges
    // count for the distance but not as crossings, which also avoids dividing by zero.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      Vec2 a = pts[i], b = pts[j];
      d = std::min(d, segmentDistance(q, a, b));
      // Even-odd: count edges crossed by a ray to the right.
      if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside ? -d : d;
  });
}

void PaintCanvas::line(Vec2 a, Vec2 b, float width, const Paint& p) {
  float half = std::max(0.0f, width) * 0.5f;
  float o = half + 1;
  RectF bounds{std::min(a.x, b.x) - o, std::min(a.y, b.y) - o, std::fabs(a.x - b.x) + 2 * o,
               std::fabs(a.y - b.y) + 2 * o};
  // Distance to a segment, not to an endless line, gives the stroke round ends.
  fillSdf(bounds, p, [&](Vec2 q) { return segmentDistance(q, a, b) - half; });
}

void PaintCanvas::strokePolyline(const std::vector<Vec2>& pts, float width, const Paint& p, bool closed) {
  if (pts.empty()) return;
  if (pts.size() == 1) {
    fillCircle(pts[0], width * 0.5f, p);
    return;
  }
  float half = std::max(0.0f, width) * 0.5f;
  float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
  for (Vec2 q : pts) {
    minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
  }
  // A closed line has one more segment, from the last point back to the first through the modulo
  // below.
  size_t segments = closed ? pts.size() : pts.size() - 1;
  // One pass over the union of segments, so joints are not painted twice.
  fillSdf({minX - half - 1, minY - half - 1, maxX - minX + 2 * half + 2, maxY - minY + 2 * half + 2}, p,
          [&](Vec2 q) {
            float d = std::numeric_limits<float>::max();
            for (size_t i = 0; i < segments; ++i)
              d = std::min(d, segmentDistance(q, pts[i], pts[(i + 1) % pts.size()]));
            return d - half;
          });
}

AlphaMask textMask(std::string_view utf8, float size, bool bold) {
  AlphaMask m;
  // No colour layer is requested, so emoji arrive as silhouettes in the same alpha.
  SDL_Surface* s = fonts::renderLine(utf8, fonts::clampPx(size), bold);
  if (!s) return m;
  SDL_LockSurface(s);
  // The bounds start inverted; if no pixel has alpha, as with a line of spaces, maxX stays -1 and
  // the mask stays empty.
  int minX = s->w, minY = s->h, maxX = -1, maxY = -1;
  auto alphaAt = [&](int x, int y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    return uint8_t(row[x] >> 24);
  };
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      if (alphaAt(x, y)) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
      }
  if (maxX >= 0) {
    m.width = maxX - minX + 1;
    m.height = maxY - minY + 1;
    m.alpha.resize(size_t(m.width) * m.height);
    for (int y = 0; y < m.height; ++y)
      for (int x = 0; x < m.width; ++x) m.alpha[size_t(y) * m.width + x] = alphaAt(minX + x, minY + y);
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return m;
}

void PaintCanvas::drawText(std::string_view utf8, Vec2 center, float size, bool bold, Color c) {
  drawText(utf8, center, size, bold, Paint::solid(c));
}

void PaintCanvas::drawText(std::string_view utf8, Vec2 center, float size, bool bold, const Paint& p) {
  AlphaMask m = textMask(utf8, size, bold);
  if (m.empty()) return;
  // Centres the visible ink, not the line box, so strings with and without descenders sit on
  // different baselines for the same centre. Rounding keeps the glyphs on whole pixels.
  fillMask(m, {std::round(center.x - m.width * 0.5f), std::round(center.y - m.height * 0.5f)}, p);
}

void PaintCanvas::fillMask(const AlphaMask& m, Vec2 topLeft, const Paint& p, float grow) {
  if (m.empty()) return;
  int ox = int(std::lround(topLeft.x)), oy = int(std::lround(topLeft.y));
  if (grow <= 0) {
    for (int y = 0; y < m.height; ++y) {
      int cy = oy + y;
      if (cy < 0 || cy >= height_) continue;
      for (int x = 0; x < m.width; ++x) {
        int cx = ox + x;
        uint8_t a = m.alpha[size_t(y) * m.width + x];
        if (!a || cx < 0 || cx >= width_) continue;
        // Gradients are sampled at the pixel's centre.
        blendPixel(cx, cy, p.gradient ? p.at({cx + 0.5f, cy + 0.5f}) : p.a, a / 255.0f);
      }
    }
    return;
  }
  // Widen through a distance field of the mask's half-covered outline.
  int pad = int(std::ceil(grow)) + 2;
  // The padding makes room for the widened edge: grow 1.5 adds 4 cells on each side.
  int w = m.width + 2 * pad, h = m.height + 2 * pad;
  std::vector<uint8_t> inside(size_t(w) * h, 0);
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x) inside[size_t(y + pad) * w + x + pad] = m.alpha[size_t(y) * m.width + x] >= 128;
  std::vector<float> dist = squaredDistanceTo(inside, w, h);
  for (int y = 0; y < h; ++y) {
    int cy = oy - pad + y;
    if (cy < 0 || cy >= height_) continue;
    for (int x = 0; x < w; ++x) {
      int cx = ox - pad + x;
      if (cx < 0 || cx >= width_) continue;
      size_t i = size_t(y) * w + x;
      float cov;
      if (inside[i]) {
        cov = 1.0f;
      } else {
        // Pixels next to the outline keep the mask's own soft edge.
        int mx = x - pad, my = y - pad;
        float own = (mx >= 0 && my >= 0 && mx < m.width && my < m.height) ? m.alpha[size_t(my) * m.width + mx] / 255.0f : 0;
        // Distances run between cell centres, so the outline lies half a cell nearer, and grow
        // moves it outward: 3 cells away with grow 2 is 0.5 outside the new edge.
        cov = std::max(own, coverageAt(std::sqrt(dist[i]) - 0.5f - grow));
      }
      if (cov > 0) blendPixel(cx, cy, p.gradient ? p.at({cx + 0.5f, cy + 0.5f}) : p.a, cov);
    }
  }
}

void PaintCanvas::blur(int radius) {
  if (radius <= 0 || width_ == 0 || height_ == 0) return;
  // Premultiplied, so transparent pixels do not darken the colours they are mixed with.
  size_t n = size_t(width_) * height_;
  std::vector<float> buf(n * 4), tmp(n * 4);
  for (size_t i = 0; i < n; ++i) {
    float a = pixels_[i * 4 + 3] / 255.0f;
    for (int k = 0; k < 3; ++k) buf[i * 4 + k] = pixels_[i * 4 + k] * a;
    buf[i * 4 + 3] = pixels_[i * 4 + 3];
  }
  // The divisor stays the full window even at the borders, so content fades towards the canvas
  // edge.
  float inv = 1.0f / float(2 * radius + 1);
  // Running sums along rows, then along columns; outside the canvas counts as transparent.
  auto pass = [&](const std::vector<float>& src, std::vector<float>& dst, int len, int lines, size_t step, size_t lineStep) {
    for (int l = 0; l < lines; ++l) {
      size_t base = size_t(l) * lineStep;
      float sum[4] = {0, 0, 0, 0};
      for (int i = 0; i <= std::min(radius, len - 1); ++i)
        for (int k = 0; k < 4; ++k) sum[k] += src[(base + i * step) * 4 + k];
      for (int i = 0; i < len; ++i) {
        for (int k = 0; k < 4; ++k) dst[(base + i * step) * 4 + k] = sum[k] * inv;
        // The window spans i - radius to i + radius. With radius 2, moving on from 5 adds cell 8
        // and drops cell 3. Dropped cells are read again from src, so dst must be a different
        // buffer.
        int add = i + radius + 1, sub = i - radius;
        if (add < len)
          for (int k = 0; k < 4; ++k) sum[k] += src[(base + add * step) * 4 + k];
        if (sub >= 0)
          for (int k = 0; k < 4; ++k) sum[k] -= src[(base + sub * step) * 4 + k];
      }
    }
  };
  pass(buf, tmp, width_, height_, 1, size_t(width_));
  pass(tmp, buf, height_, width_, size_t(width_), 1);
  for (size_t i = 0; i < n; ++i) {
    // Repeated adding and subtracting can leave a tiny negative sum.
    float a = std::max(0.0f, buf[i * 4 + 3]);
    pixels_[i * 4 + 3] = uint8_t(std::clamp(std::lround(a), 0L, 255L));
    // Undoes the premultiplication: colour 200 at alpha 51 was stored as 40, and 40 * 255 / 51 is
    // 200 again. Near-zero alpha yields black instead of amplified rounding noise.
    float unpremul = a > 0.01f ? 255.0f / a : 0.0f;
    for (int k = 0; k < 3; ++k)
      pixels_[i * 4 + k] = uint8_t(std::clamp(std::lround(buf[i * 4 + k] * unpremul), 0L, 255L));
  }
}

// Composites a layer of the same size; any other size is ignored. Opacity acts as coverage on the
// finished layer, so shapes overlapping within it fade as one.
void PaintCanvas::draw(const PaintCanvas& layer, float opacity) {
  if (layer.width_ != width_ || layer.height_ != height_) return;
  opacity = std::clamp(opacity, 0.0f, 1.0f);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const uint8_t* s = &layer.pixels_[(size_t(y) * width_ + x) * 4];
      if (s[3]) blendPixel(x, y, Color(s[0], s[1], s[2], s[3]), opacity);
    }
}

}  // namespace zx

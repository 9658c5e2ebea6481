/*
 * Builds pictures from signed distance functions: a Shape pairs a function, negative inside and
 * positive outside, with a bounding rectangle. Transforms and set operators wrap those functions
 * in new closures and touch no pixels. Painting happens when fill or erase hands the function and
 * its slightly enlarged bounds to the canvas, so the bounds must cover whatever should appear.
 * Shadows, highlights and gloss are layers of such fills, painted from back to front, while text
 * goes through an alpha mask instead. Shapes work in canvas pixels; Box supplies the step from the
 * 100-unit design square.
 */
#include "shell/art/art_kit.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zx::art {

namespace {

float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float len(Vec2 v) { return std::sqrt(dot(v, v)); }

RectF unionRect(RectF a, RectF b) {
  float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  float x1 = std::max(a.right(), b.right()), y1 = std::max(a.bottom(), b.bottom());
  return {x0, y0, x1 - x0, y1 - y0};
}

// Rectangles that don't meet give a width or height of 0, never a negative one.
RectF intersectRect(RectF a, RectF b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.right(), b.right()), y1 = std::min(a.bottom(), b.bottom());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

RectF grownRect(RectF r, float by) { return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by}; }

// With y pointing down, positive degrees turn clockwise on screen: (1, 0) about the origin by 90
// degrees becomes (0, 1), which is down.
Vec2 rotatePoint(Vec2 p, Vec2 pivot, float deg) {
  float a = deg * kPi / 180, c = std::cos(a), s = std::sin(a);
  Vec2 v = p - pivot;
  return {pivot.x + v.x * c - v.y * s, pivot.y + v.x * s + v.y * c};
}

// Unit vector for an angle counted clockwise from straight up: 0 gives (0, -1) and 90 gives (1,
// 0). Stars, pies and arcs share this convention.
Vec2 dirFromTop(float deg) {
  float a = deg * kPi / 180;
  return {std::sin(a), -std::cos(a)};
}

}  // namespace

// Centres the design square on the canvas. With a unit of 1, a canvas of 120 by 100 gets the
// origin (10, 0).
Box::Box(const PaintCanvas& c) {
  u = c.unit();
  origin = {(c.width() - 100 * u) * 0.5f, (c.height() - 100 * u) * 0.5f};
}

// A positive value pushes the outline outwards, a negative one pulls it in. Bounds are not reduced
// when shrinking, so a vertical() gradient on a shrunk shape still spans the original height.
Shape Shape::grow(float by) const {
  // The closure holds its own copy of the function. Chained calls work on temporaries, so a
  // captured `this` would dangle by the time the shape is painted.
  auto f = sd;
  return {[f, by](Vec2 p) { return f(p) - by; }, grownRect(bounds, std::max(0.0f, by))};
}

Shape Shape::moved(Vec2 by) const {
  auto f = sd;
  return {[f, by](Vec2 p) { return f(p - by); }, {bounds.x + by.x, bounds.y + by.y, bounds.w, bounds.h}};
}

// Turns the query point backwards instead of the shape. The new bounds enclose the four turned
// corners and may be loose: a 10 by 10 square turned by 45 degrees gets about 14.1 by 14.1.
Shape Shape::rotated(Vec2 pivot, float deg) const {
  auto f = sd;
  Vec2 corners[4] = {{bounds.x, bounds.y}, {bounds.right(), bounds.y}, {bounds.x, bounds.bottom()},
                     {bounds.right(), bounds.bottom()}};
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (Vec2 q : corners) {
    Vec2 r = rotatePoint(q, pivot, deg);
    x0 = std::min(x0, r.x), y0 = std::min(y0, r.y), x1 = std::max(x1, r.x), y1 = std::max(y1, r.y);
  }
  return {[f, pivot, deg](Vec2 p) { return f(rotatePoint(p, pivot, -deg)); }, {x0, y0, x1 - x0, y1 - y0}};
}

// k divides the coordinate, so it must not be 0. Squashing shortens vertical distances, and the
// factor min(1, k) keeps the result from overstating them: with k = 0.2, a point 10 units above an
// edge before scaling is 2 above it afterwards.
Shape Shape::scaledY(Vec2 pivot, float k) const {
  auto f = sd;
  float y0 = pivot.y + (bounds.y - pivot.y) * k, y1 = pivot.y + (bounds.bottom() - pivot.y) * k;
  float m = std::min(1.0f, k);
  return {[f, pivot, k, m](Vec2 p) { return f({p.x, pivot.y + (p.y - pivot.y) / k}) * m; },
          {bounds.x, std::min(y0, y1), bounds.w, std::fabs(y1 - y0)}};
}

// The band is centred on the old edge, half inside and half outside, so a width of 2.2 adds 1.1 to
// the bounds on each side.
Shape Shape::outline(float width) const {
  auto f = sd;
  float h = width * 0.5f;
  return {[f, h](Vec2 p) { return std::fabs(f(p)) - h; }, grownRect(bounds, h)};
}

Shape circle(Vec2 c, float r) {
  return {[c, r](Vec2 p) { return len(p - c) - r; }, {c.x - r, c.y - r, 2 * r, 2 * r}};
}

Shape ellipse(Vec2 c, Vec2 radii) {
  float rx = std::max(radii.x, 1e-3f), ry = std::max(radii.y, 1e-3f);
  return {[c, rx, ry](Vec2 p) {
            float x = p.x - c.x, y = p.y - c.y;
            float k0 = std::sqrt(x * x / (rx * rx) + y * y / (ry * ry));
            float k1 = std::sqrt(x * x / (rx * rx * rx * rx) + y * y / (ry * ry * ry * ry));
            return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(rx, ry);
          },
          {c.x - rx, c.y - ry, 2 * rx, 2 * ry}};
}

Shape box(RectF r, float radius) {
  Vec2 c = r.center(), h{r.w * 0.5f, r.h * 0.5f};
  // A radius above half the shorter side is cut back, so a box of 40 by 20 with radius 30 gets 10
  // and becomes a pill.
  float rad = std::clamp(radius, 0.0f, std::min(h.x, h.y));
  return {[c, h, rad](Vec2 p) {
            float qx = std::fabs(p.x - c.x) - (h.x - rad), qy = std::fabs(p.y - c.y) - (h.y - rad);
            float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
            // The root measures outside the inner rectangle, rounding the corners; the min term
            // supplies the negative depth inside it.
            return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - rad;
          },
          r};
}

Shape capsule(Vec2 a, Vec2 b, float r) {
  RectF bounds{std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::fabs(a.x - b.x) + 2 * r,
               std::fabs(a.y - b.y) + 2 * r};
  return {[a, b, r](Vec2 p) {
            Vec2 ab = b - a, ap = p - a;
            float l2 = dot(ab, ab);
            // Clamping to the segment gives the round ends. When both points coincide, t stays 0
            // and the shape is a plain circle.
            float t = l2 > 0 ? std::clamp(dot(ap, ab) / l2, 0.0f, 1.0f) : 0.0f;
            return len(ap - ab * t) - r;
          },
          bounds};
}

Shape taperedCapsule(Vec2 a, Vec2 b, float ra, float rb) {
  float r = std::max(ra, rb);
  RectF bounds{std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::fabs(a.x - b.x) + 2 * r,
               std::fabs(a.y - b.y) + 2 * r};
  // Distance to an "uneven capsule": two circles joined by their tangent lines.
  return {[a, b, ra, rb](Vec2 p) {
            Vec2 ab = b - a;
            float h = len(ab);
            // With the centres practically on the same spot there is no axis to divide by, so the
            // larger circle stands for the whole.
            if (h < 1e-4f) return len(p - a) - std::max(ra, rb);
            Vec2 dir = ab * (1 / h);
            Vec2 q = p - a;
            float y = dot(q, dir);
            // The shape is symmetric about its axis, so both sides are folded onto one.
            float x = std::fabs(q.x * dir.y - q.y * dir.x);
            float s = (ra - rb) / h;
            // When one circle lies inside the other, s exceeds 1 in size; the clamp keeps the root
            // real.
            float c = std::sqrt(std::max(0.0f, 1 - s * s));
            // Position along the tangent line picks the part to measure: before 0 the first
            // circle, past c * h the second, between them the straight side. With ra = 5, rb = 2
            // and h = 5, s is 0.6, c is 0.8 and the side is 4 long.
            float along = -x * s + y * c;
            if (along < 0) return len(Vec2{x, y}) - ra;
            if (along > c * h) return len(Vec2{x, y - h}) - rb;
            return x * c + y * s - ra;
          },
          bounds};
}

Shape polygon(std::vector<Vec2> pts) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (Vec2 q : pts) x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
  return {[pts](Vec2 p) {
            float d = std::numeric_limits<float>::max();
            bool inside = false;
            size_t n = pts.size();
            // j trails i and starts at the last point, so the closing edge is included without
            // repeating the first point.
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
              Vec2 a = pts[i], b = pts[j];
              Vec2 ab = b - a, ap = p - a;
              float l2 = dot(ab, ab);
              float t = l2 > 0 ? std::clamp(dot(ap, ab) / l2, 0.0f, 1.0f) : 0.0f;
              d = std::min(d, len(ap - ab * t));
              // Even-odd test: each edge crossed to the right of p flips the flag, so the winding
              // direction doesn't matter. Comparing both ends with the same strict test counts a
              // shared corner once and skips level edges, which would divide by zero.
              if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
            }
            return inside ? -d : d;
          },
          {x0, y0, x1 - x0, y1 - y0}};
}

Shape ring(Vec2 c, float outer, float inner) {
  return {[c, outer, inner](Vec2 p) {
            float d = len(p - c);
            return std::max(d - outer, inner - d);
          },
          {c.x - outer, c.y - outer, 2 * outer, 2 * outer}};
}

// Outer and inner corners alternate, 180 / points degrees apart: five points give ten corners at
// 36-degree steps. With rotation 0 the first tip points up.
Shape star(Vec2 c, float outer, float inner, int points, float rotationDeg) {
  std::vector<Vec2> pts;
  for (int i = 0; i < points * 2; ++i) {
    float r = i % 2 ? inner : outer;
    Vec2 d = dirFromTop(rotationDeg + i * 180.0f / points);
    pts.push_back(c + d * r);
  }
  return polygon(pts);
}

// Covers the sweep clockwise from startDeg to endDeg, so endDeg must be the larger; a range across
// the top is written as 350 to 390.
Shape pie(Vec2 c, float radius, float startDeg, float endDeg) {
  float sweep = endDeg - startDeg;
  Vec2 d0 = dirFromTop(startDeg), d1 = dirFromTop(endDeg);
  float start = std::fmod(std::fmod(startDeg, 360.0f) + 360.0f, 360.0f);
  return {[=](Vec2 p) {
            Vec2 v = p - c;
            auto ray = [&](Vec2 d) {
              // Behind the centre the projection is held at 0, so the distance is taken to the
              // centre itself.
              float t = std::max(0.0f, dot(v, d));
              return len(v - d * t);
            };
            float ang = std::atan2(v.x, -v.y) * 180 / kPi;
            // Angle past the start, wrapped to 0 to 360; the added 720 keeps fmod's input
            // positive. With start 350 and a point at 10 degrees, 10 - 350 + 720 = 380 becomes 20.
            float rel = std::fmod(ang - start + 720.0f, 360.0f);
            float edge = std::min(ray(d0), ray(d1));
            // A sweep of 360 or more switches the wedge off and leaves the full disc.
            float wedge = sweep >= 360 ? -1e9f : (rel <= sweep ? -edge : edge);
            return std::max(len(v) - radius, wedge);
          },
          {c.x - radius, c.y - radius, 2 * radius, 2 * radius}};
}

// Measures the angle from the middle of the arc, so ranges such as -90 to 90 or 180 to 360 need no
// wrapping. Past the ends the distance goes to the nearer end point, which makes round caps that
// reach half the width beyond the given angles.
Shape arc(Vec2 c, float radius, float width, float startDeg, float endDeg) {
  float h = width * 0.5f;
  float sweep = endDeg - startDeg;
  float mid = startDeg + sweep * 0.5f;
  Vec2 e0 = c + dirFromTop(startDeg) * radius, e1 = c + dirFromTop(endDeg) * radius;
  Vec2 m = dirFromTop(mid);
  float halfSweep = sweep * 0.5f * kPi / 180;
  return {[=](Vec2 p) {
            Vec2 v = p - c;
            // Inside the arc's angular range: distance to the circle; else to the nearer end.
            float cosAng = dot(v, m) / std::max(len(v), 1e-6f);
            float ang = std::acos(std::clamp(cosAng, -1.0f, 1.0f));
            if (ang <= halfSweep) return std::fabs(len(v) - radius) - h;
            return std::min(len(p - e0), len(p - e1)) - h;
          },
          {c.x - radius - h, c.y - radius - h, 2 * (radius + h), 2 * (radius + h)}};
}

Shape operator|(const Shape& a, const Shape& b) {
  auto fa = a.sd, fb = b.sd;
  return {[fa, fb](Vec2 p) { return std::min(fa(p), fb(p)); }, unionRect(a.bounds, b.bounds)};
}

Shape operator&(const Shape& a, const Shape& b) {
  auto fa = a.sd, fb = b.sd;
  return {[fa, fb](Vec2 p) { return std::max(fa(p), fb(p)); }, intersectRect(a.bounds, b.bounds)};
}

// Cutting can't enlarge a shape, so the bounds of `a` still hold.
Shape operator-(const Shape& a, const Shape& b) {
  auto fa = a.sd, fb = b.sd;
  return {[fa, fb](Vec2 p) { return std::max(fa(p), -fb(p)); }, a.bounds};
}

// Where the two distances differ by k or more this equals the plain union. Where they are equal
// the result lies k / 4 lower, so the outline can bulge by that much, and the bounds grow to
// match. k must not be 0.
Shape smoothUnion(const Shape& a, const Shape& b, float k) {
  auto fa = a.sd, fb = b.sd;
  return {[fa, fb, k](Vec2 p) {
            float x = fa(p), y = fb(p);
            float h = std::clamp(0.5f + 0.5f * (y - x) / k, 0.0f, 1.0f);
            return y + (x - y) * h - k * h * (1 - h);
          },
          grownRect(unionRect(a.bounds, b.bounds), k * 0.25f)};
}

// The margin of 1.5 pixels leaves room for edge pixels that the outline covers only in part.
void fill(PaintCanvas& c, const Shape& s, const Paint& p) { c.fillSdf(grownRect(s.bounds, 1.5f), p, s.sd); }
void fill(PaintCanvas& c, const Shape& s, Color col) { fill(c, s, Paint::solid(col)); }
void erase(PaintCanvas& c, const Shape& s) { c.eraseSdf(grownRect(s.bounds, 1.5f), s.sd); }

// The gradient spans the bounds rather than the visible outline, so loose bounds show only part of
// the colour range.
Paint vertical(const Shape& s, Color top, Color bottom) {
  return Paint::linear({0, s.bounds.y}, top, {0, s.bounds.bottom()}, bottom);
}

Color mixColor(Color a, Color b, float t) { return lerp(a, b, std::clamp(t, 0.0f, 1.0f)); }
// The black takes over the colour's own alpha, so darkening doesn't change transparency; lighter()
// does the same with white.
Color darker(Color c, float by) { return mixColor(c, Color(0, 0, 0, c.a), by); }
Color lighter(Color c, float by) { return mixColor(c, Color(255, 255, 255, c.a), by); }

Color hsv(float h, float s, float v, uint8_t a) {
  // The double fmod wraps negative hues too, -30 becoming 330. Dividing by 60 gives the sector
  // and, after the point, the position within it: 90 becomes 1.5, sector 1, halfway.
  h = std::fmod(std::fmod(h, 360.0f) + 360.0f, 360.0f) / 60.0f;
  int i = int(h);
  float f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  float r, g, b;
  switch (i) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
  }
  auto to8 = [](float x) { return uint8_t(std::lround(std::clamp(x, 0.0f, 1.0f) * 255)); };
  return Color(to8(r), to8(g), to8(b), a);
}

// Works on a layer of its own so that the blur leaves the picture already on the canvas untouched.
// Call it before painting the shape, or the shadow lands on top. The offset is in pixels, and the
// blur radius is at least 1.
void dropShadow(PaintCanvas& c, const Shape& s, Vec2 offset, float blurPx, Color col) {
  PaintCanvas layer(c.width(), c.height());
  fill(layer, s.moved(offset), col);
  // Two box passes approach a Gaussian and avoid square-looking shadows.
  int r = std::max(1, int(std::lround(blurPx * 0.5f)));
  layer.blur(r);
  layer.blur(r);
  c.draw(layer);
}

void glow(PaintCanvas& c, const Shape& s, float blurPx, Color col) { dropShadow(c, s, {0, 0}, blurPx, col); }

void highlight(PaintCanvas& c, const Shape& s, float strength) {
  if (strength <= 0) return;
  float h = s.bounds.h;
  // The part of the shape that is still inside when the shape is lifted by half its height: a
  // crescent along the top whose lower edge follows the outline.
  Shape top = s & s.moved({0, -h * 0.42f}).grow(-h * 0.02f);
  // Strength 0.9 gives an alpha of 135; anything from 1.7 up is capped at 255.
  uint8_t a = uint8_t(std::clamp(150.0f * strength, 0.0f, 255.0f));
  // Fades to a sixth of the alpha at 55 percent of the height, close to where the crescent ends: 1
  // - 0.42 - 0.02 = 0.56.
  fill(c, top, Paint::linear({0, s.bounds.y}, Color(255, 255, 255, a), {0, s.bounds.y + h * 0.55f},
                             Color(255, 255, 255, uint8_t(a / 6))));
}

// Paints shadow, rim, body and highlight in that order, each over the last. The rim is whatever
// the shrunken body leaves uncovered, so g.rim is its width in design units.
void glossy(PaintCanvas& c, const Box& d, const Shape& s, Color base, const Gloss& g) {
  if (g.shadow > 0)
    dropShadow(c, s, {0, d(2.2f)}, d(3.0f), Color(20, 0, 50, uint8_t(std::clamp(70.0f * g.shadow, 0.0f, 255.0f))));
  Color rim = darker(base, g.rimDark);
  fill(c, s, vertical(s, darker(base, g.rimDark * 0.7f), rim));
  Shape body = s.grow(-d(g.rim));
  fill(c, body, vertical(body, lighter(base, g.lightTop), darker(base, g.darkBottom)));
  highlight(c, body.grow(-d(g.rim * 0.4f)), g.highlight);
}

// Leaves a margin of 4 units round the tile. Gloss fields not set here keep their defaults.
void iconTile(PaintCanvas& c, const Box& d, Color accent) {
  Shape tile = box({d.origin.x + d(4), d.origin.y + d(4), d(92), d(92)}, d(22));
  Gloss g;
  g.rim = 2.5f;
  g.highlight = 0.55f;
  g.lightTop = 0.3f;
  g.darkBottom = 0.22f;
  glossy(c, d, tile, accent, g);
}

// Position, size and outline width are in pixels, so callers convert design units with d() first.
void outlinedText(PaintCanvas& c, std::string_view text, Vec2 center, float size, const Paint& fillPaint,
                  Color outlineColor, float outlineWidth, bool bold) {
  AlphaMask m = textMask(text, size, bold);
  if (m.empty()) return;
  // Rounded to whole pixels so that the mask lines up with the pixel grid.
  Vec2 tl{std::round(center.x - m.width * 0.5f), std::round(center.y - m.height * 0.5f)};
  // The outline goes first, and the fill then covers its middle, leaving the border visible.
  if (outlineWidth > 0) c.fillMask(m, tl, Paint::solid(outlineColor), outlineWidth);
  c.fillMask(m, tl, fillPaint);
}

}  // namespace zx::art

#include "party/rps/rps_art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/render/picture_library.h"
#include "platform/ui/theme.h"

namespace zx {

namespace {

Color shade(Color c, float f) {
  auto ch = [f](uint8_t v) { return uint8_t(std::clamp(v * f, 0.0f, 255.0f)); };
  return Color(ch(c.r), ch(c.g), ch(c.b), c.a);
}

Color tintTowardWhite(Color c, float t) { return lerp(c, Color(255, 255, 255, c.a), t); }

// A glossy rounded tile like a pressable key: a darker lip along the bottom, a face with a soft
// top-to-bottom gradient, and a shine across its upper half. Painted at the size it is shown.
void paintTile(PaintCanvas& c, Color base) {
  float w = float(c.width()), h = float(c.height());
  float s = std::min(w, h);
  float radius = s * 0.2f;
  float lip = std::max(2.0f, s * 0.05f);
  float pad = std::max(1.0f, s * 0.015f);
  RectF outer{pad, pad, w - 2 * pad, h - 2 * pad};
  c.fillRoundedRect(outer, radius, Paint::linear({0, outer.y}, shade(base, 0.62f), {0, outer.bottom()}, shade(base, 0.5f)));
  RectF face{outer.x, outer.y, outer.w, outer.h - lip};
  c.fillRoundedRect(face, radius,
                    Paint::linear({0, face.y}, tintTowardWhite(base, 0.22f), {0, face.bottom()}, shade(base, 0.92f)));
  float inset = s * 0.05f;
  RectF shine{face.x + inset, face.y + inset * 0.7f, face.w - 2 * inset, face.h * 0.42f};
  c.fillRoundedRect(shine, radius * 0.8f,
                    Paint::linear({0, shine.y}, Color(255, 255, 255, 95), {0, shine.bottom()}, Color(255, 255, 255, 0)));
  c.strokeRoundedRect(face, radius, std::max(1.0f, s * 0.012f), Paint::solid(Color(255, 255, 255, 70)));
}

// The arena floor: a soft spotlight in the middle of a rounded stage, with a dashed centre line
// between the computer's half (top) and the player's half (bottom).
void paintArena(PaintCanvas& c) {
  float w = float(c.width()), h = float(c.height());
  float s = std::min(w, h);
  float radius = s * 0.09f;
  RectF r{0, 0, w, h};
  c.fillRoundedRect(r, radius, Paint::linear({0, 0}, Color(255, 122, 69, 70), {0, h}, Color(138, 77, 255, 70)));
  c.fillEllipse({w * 0.5f, h * 0.5f}, {w * 0.48f, h * 0.36f},
                Paint::radial({w * 0.5f, h * 0.5f}, Color(255, 255, 255, 60), w * 0.48f, Color(255, 255, 255, 0)));
  float dash = s * 0.045f, gap = s * 0.03f, thick = std::max(2.0f, s * 0.008f);
  for (float x = w * 0.06f; x < w * 0.94f; x += dash + gap)
    c.line({x, h * 0.5f}, {std::min(x + dash, w * 0.94f), h * 0.5f}, thick, Paint::solid(Color(255, 255, 255, 90)));
  c.strokeRoundedRect({thick, thick, w - 2 * thick, h - 2 * thick}, radius, thick * 1.5f,
                      Paint::solid(Color(255, 255, 255, 80)));
}


// ---- hands ------------------------------------------------------------------------------------------------
// Cartoon hands, fingers up, in a 100 x 100 design box: a silhouette made of capsules and rounded boxes,
// painted as one shape (so the outline runs round the whole hand), then creases and nails on top, and a
// cuff at the wrist.

float dot2(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

float capsuleDistance(Vec2 p, Vec2 a, Vec2 b, float r) {
  Vec2 ab = b - a, ap = p - a;
  float len2 = dot2(ab, ab);
  float t = len2 > 0 ? std::clamp(dot2(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
  Vec2 d = ap - ab * t;
  return std::sqrt(dot2(d, d)) - r;
}

float boxDistance(Vec2 p, RectF box, float r) {
  Vec2 c = box.center();
  float qx = std::fabs(p.x - c.x) - (box.w * 0.5f - r);
  float qy = std::fabs(p.y - c.y) - (box.h * 0.5f - r);
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

struct Capsule {
  Vec2 a, b;
  float r;
};

struct HandShape {
  std::vector<RectF> boxes;  // with corner radius `boxRadius`
  float boxRadius = 14;
  std::vector<Capsule> parts;
  std::vector<std::pair<Vec2, Vec2>> creases;
  std::vector<Vec2> nails;  // fingertip centres
};

const Color kSkinLight = Color::hex(0xFFD9B3);
const Color kSkinDark = Color::hex(0xF0A877);
const Color kSkinLine = Color::hex(0x9A5230);
const Color kCuff = Color::hex(0xFF7A45);

void paintHand(PaintCanvas& c, const HandShape& h) {
  float u = c.unit();
  Vec2 off{(c.width() - 100 * u) * 0.5f, (c.height() - 100 * u) * 0.5f};
  auto P = [&](Vec2 v) { return Vec2{off.x + v.x * u, off.y + v.y * u}; };
  auto sd = [&](Vec2 p) {
    Vec2 q{(p.x - off.x) / u, (p.y - off.y) / u};
    float d = 1e9f;
    for (auto& b : h.boxes) d = std::min(d, boxDistance(q, b, h.boxRadius));
    for (auto& k : h.parts) d = std::min(d, capsuleDistance(q, k.a, k.b, k.r));
    return d * u;
  };
  RectF all{0, 0, float(c.width()), float(c.height())};
  // Cuff behind the wrist.
  RectF cuff{off.x + 30 * u, off.y + 82 * u, 40 * u, 17 * u};
  c.fillRoundedRect({cuff.x - 2.5f * u, cuff.y - 2.5f * u, cuff.w + 5 * u, cuff.h + 5 * u}, 6 * u, Paint::solid(kSkinLine));
  c.fillRoundedRect(cuff, 5 * u, Paint::linear({0, cuff.y}, lerp(kCuff, Color(255, 255, 255), 0.2f), {0, cuff.bottom()}, shade(kCuff, 0.8f)));
  float outline = 2.6f * u;
  c.fillSdf(all, Paint::solid(kSkinLine), [&](Vec2 p) { return sd(p) - outline; });
  c.fillSdf(all, Paint::linear(P({0, 8}), kSkinLight, P({0, 90}), kSkinDark), sd);
  // A soft highlight on the upper left.
  c.fillSdf(all, Paint::solid(Color(255, 255, 255, 55)), [&](Vec2 p) {
    Vec2 q{p.x - 3.5f * u, p.y - 3.5f * u};
    return std::max(sd(p) + 1.2f * u, -(sd(q)));
  });
  for (auto& [a, b] : h.creases) c.line(P(a), P(b), 1.7f * u, Paint::solid(shade(kSkinLine, 1.15f).withAlpha(200)));
  for (Vec2 n : h.nails) c.fillEllipse(P(n), {2.6f * u, 2.0f * u}, Paint::solid(Color(255, 240, 228, 230)));
}

HandShape rockShape() {
  HandShape h;
  h.boxes = {{24, 36, 52, 50}};
  h.boxRadius = 15;
  // The four curled fingers as knuckle bumps across the top, and the thumb folded across the front.
  for (int i = 0; i < 4; ++i) {
    float x = 32.5f + i * 11.7f;
    h.parts.push_back({{x, 37}, {x, 47}, 7.2f});
  }
  h.parts.push_back({{25, 66}, {55, 58}, 8.0f});
  for (int i = 0; i < 3; ++i) {
    float x = 38.4f + i * 11.7f;
    h.creases.push_back({{x, 33}, {x, 50}});
  }
  h.creases.push_back({{28, 54}, {72, 54}});
  h.nails = {{57, 58}};
  return h;
}

HandShape paperShape() {
  HandShape h;
  h.boxes = {{28, 44, 46, 44}};
  h.boxRadius = 16;
  h.parts = {{{36.5f, 48}, {31, 14}, 6.4f},  // index
             {{46.5f, 46}, {45.5f, 8}, 6.7f},  // middle
             {{56.5f, 46}, {59, 11}, 6.4f},  // ring
             {{66, 52}, {72, 24}, 5.6f},     // little
             {{32, 70}, {15, 47}, 7.0f}};    // thumb
  h.creases = {{{36, 66}, {60, 62}}, {{41, 75}, {58, 73}}};
  h.nails = {{31, 14}, {45.5f, 8}, {59, 11}, {72, 24}, {15, 47}};
  return h;
}

HandShape scissorsShape() {
  HandShape h;
  h.boxes = {{26, 46, 48, 40}};
  h.boxRadius = 15;
  h.parts = {{{41, 50}, {27, 11}, 6.5f},   // index, up and out
             {{53, 50}, {68, 11}, 6.5f},   // middle, the other blade
             {{59, 50}, {59, 56}, 7.0f},   // ring, curled
             {{69, 52}, {69, 58}, 6.2f},   // little, curled
             {{25, 70}, {52, 63}, 7.6f}};  // thumb over the curled fingers
  h.creases = {{{64.2f, 46}, {64.2f, 60}}, {{29, 58}, {72, 58}}};
  h.nails = {{27, 11}, {68, 11}, {52, 63}};
  return h;
}

// ---- turn results and markers -----------------------------------------------------------------------------

// A round badge with a soft ring, in the result's colour.
void paintBadge(PaintCanvas& c, Color base, const std::function<void(PaintCanvas&, Vec2, float)>& symbol) {
  float u = c.unit();
  Vec2 m = c.center();
  c.fillCircle({m.x, m.y + 3 * u}, 46 * u, Paint::solid(Color(20, 6, 48, 60)));
  c.fillCircle(m, 46 * u, Paint::linear({0, m.y - 46 * u}, tintTowardWhite(base, 0.25f), {0, m.y + 46 * u}, shade(base, 0.8f)));
  c.strokeCircle(m, 40 * u, 3 * u, Paint::solid(Color(255, 255, 255, 120)));
  c.fillEllipse({m.x, m.y - 22 * u}, {30 * u, 14 * u}, Paint::solid(Color(255, 255, 255, 50)));
  symbol(c, m, u);
}

std::vector<Vec2> starPoints(Vec2 m, float outer, float inner) {
  std::vector<Vec2> pts;
  for (int i = 0; i < 10; ++i) {
    float a = float(i) * 3.14159265f / 5 - 3.14159265f / 2;
    float r = (i % 2 == 0) ? outer : inner;
    pts.push_back({m.x + r * std::cos(a), m.y + r * std::sin(a)});
  }
  return pts;
}

void paintWin(PaintCanvas& c) {
  paintBadge(c, theme::kGreen, [](PaintCanvas& c, Vec2 m, float u) {
    c.fillPolygon(starPoints({m.x, m.y + 2 * u}, 30 * u, 13 * u), Paint::solid(Color(20, 90, 40, 90)));
    c.fillPolygon(starPoints(m, 30 * u, 13 * u), Paint::linear({0, m.y - 30 * u}, Color::hex(0xFFF1A8), {0, m.y + 30 * u}, theme::kGold));
  });
}

void paintLose(PaintCanvas& c) {
  paintBadge(c, theme::kRed, [](PaintCanvas& c, Vec2 m, float u) {
    float d = 16 * u;
    c.line({m.x - d, m.y - d}, {m.x + d, m.y + d}, 11 * u, Paint::solid(theme::kCard));
    c.line({m.x + d, m.y - d}, {m.x - d, m.y + d}, 11 * u, Paint::solid(theme::kCard));
  });
}

void paintDraw(PaintCanvas& c) {
  paintBadge(c, Color::hex(0x36C5F0), [](PaintCanvas& c, Vec2 m, float u) {
    c.line({m.x - 18 * u, m.y - 9 * u}, {m.x + 18 * u, m.y - 9 * u}, 10 * u, Paint::solid(theme::kCard));
    c.line({m.x - 18 * u, m.y + 9 * u}, {m.x + 18 * u, m.y + 9 * u}, 10 * u, Paint::solid(theme::kCard));
  });
}

void paintRoundEmpty(PaintCanvas& c) {
  float u = c.unit();
  Vec2 m = c.center();
  c.fillCircle(m, 44 * u, Paint::solid(Color(20, 8, 60, 90)));
  c.strokeCircle(m, 40 * u, 7 * u, Paint::solid(Color(255, 255, 255, 150)));
}

void paintRoundDone(PaintCanvas& c) {
  float u = c.unit();
  Vec2 m = c.center();
  c.fillCircle(m, 46 * u, Paint::linear({0, m.y - 46 * u}, Color::hex(0xFFE08A), {0, m.y + 46 * u}, theme::kGoldDark));
  c.strokeCircle(m, 42 * u, 4 * u, Paint::solid(Color(255, 255, 255, 140)));
  c.strokePolyline({{m.x - 20 * u, m.y + 1 * u}, {m.x - 5 * u, m.y + 16 * u}, {m.x + 22 * u, m.y - 14 * u}}, 11 * u,
                   Paint::solid(theme::kCard));
}

// Registers `painter` under `name` unless the app's shared picture set already has it.
void registerUnlessPresent(const char* name, PictureFn painter) {
  if (!hasPicture(name)) registerPicture(name, std::move(painter));
}

}  // namespace

void registerRpsArt() {
  static std::once_flag once;
  std::call_once(once, [] {
    registerPicture(kRpsTilePurple, [](PaintCanvas& c) { paintTile(c, theme::kPurple); });
    registerPicture(kRpsTilePink, [](PaintCanvas& c) { paintTile(c, theme::kPink); });
    registerPicture(kRpsArena, paintArena);
    // The hands, the turn results and the turn markers belong to the shared picture set; these stand in
    // for any of them that set does not provide.
    registerUnlessPresent("hand_rock", [](PaintCanvas& c) { paintHand(c, rockShape()); });
    registerUnlessPresent("hand_paper", [](PaintCanvas& c) { paintHand(c, paperShape()); });
    registerUnlessPresent("hand_scissors", [](PaintCanvas& c) { paintHand(c, scissorsShape()); });
    registerUnlessPresent("result_win", paintWin);
    registerUnlessPresent("result_lose", paintLose);
    registerUnlessPresent("result_draw", paintDraw);
    registerUnlessPresent("round_empty", paintRoundEmpty);
    registerUnlessPresent("round_done", paintRoundDone);
  });
}

}  // namespace zx

// The coin wheel and its pointer. The wheel has twelve equal segments, one per prize sector of the
// game: segment k is centred k × 30 degrees clockwise from 12 o'clock, so the pointer at the top
// shows the middle of a segment at every resting angle. The prizes are written over it by the game.
#include <cmath>

#include "shell/art/art_kit.h"
#include "shell/art/art_parts.h"

namespace zx::art {

namespace {

constexpr int kSegments = 12;

void paintWheel(PaintCanvas& c) {
  Box d(c);
  Vec2 m = d(50, 50);
  const Color colours[6] = {palette::pink, palette::purple, palette::sky, palette::green, palette::gold, palette::orange};
  Shape outer = circle(m, d(49));
  dropShadow(c, outer, {0, d(1.5f)}, d(2), Color(20, 0, 50, 110));
  fill(c, outer, Paint::linear(d(0, 0), Color::hex(0x8a4dff), d(0, 100), Color::hex(0x3a1c8c)));
  fill(c, ring(m, d(43.5f), d(42)), Color::hex(0xffd84a));
  float step = 360.0f / kSegments;
  for (int k = 0; k < kSegments; ++k) {
    Color col = colours[k % 6];
    Shape seg = pie(m, d(42.2f), k * step - step / 2, k * step + step / 2);
    fill(c, seg, Paint::radial(m, lighter(col, 0.35f), d(42), darker(col, 0.08f)));
  }
  // Thin light separators between segments.
  for (int k = 0; k < kSegments; ++k) {
    float a = (k * step + step / 2) * kPi / 180;
    Vec2 dir{std::sin(a), -std::cos(a)};
    fill(c, capsule(m + dir * d(8), m + dir * d(42), d(0.6f)), Color(255, 255, 255, 200));
  }
  // Bulbs around the rim, bright and dim in turn.
  for (int i = 0; i < 24; ++i) {
    float a = (i * 15.0f) * kPi / 180;
    Vec2 p = m + Vec2{std::sin(a), -std::cos(a)} * d(46.3f);
    bool bright = i % 2 == 0;
    if (bright) glow(c, circle(p, d(2.2f)), d(2.5f), Color(255, 240, 160, 200));
    fill(c, circle(p, d(2)), bright ? Color(255, 252, 225) : Color::hex(0xffc21a));
  }
  highlight(c, circle(m, d(42)), 0.35f);
  // The hub.
  Shape hub = circle(m, d(9));
  dropShadow(c, hub, {0, d(1)}, d(1.5f), Color(20, 0, 50, 110));
  fill(c, hub, Color::hex(0xb86a00));
  fill(c, circle(m, d(7.8f)), vertical(hub, Color::hex(0xffe680), Color::hex(0xe89400)));
  fill(c, star(m, d(5), d(2.2f), 5), Color(255, 255, 255));
}

void paintPointer(PaintCanvas& c) {
  Box d(c);
  Shape pin = smoothUnion(circle(d(50, 34), d(22)), polygon({d(31, 44), d(69, 44), d(50, 94)}), d(6));
  Gloss g;
  g.rim = 3;
  glossy(c, d, pin, Color::hex(0xff3d6e), g);
  Shape dot = circle(d(50, 34), d(9));
  fill(c, dot, Color::hex(0xb0103c));
  fill(c, dot.grow(-d(1.5f)), vertical(dot, Color(255, 255, 255), Color::hex(0xffd6e2)));
}

}  // namespace

void addWheel(PictureList& out) {
  out.push_back({"wheel", paintWheel});
  out.push_back({"wheel_pointer", paintPointer});
}

}  // namespace zx::art

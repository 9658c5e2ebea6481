#include "online/online_art.h"

#include <algorithm>
#include <mutex>

#include "platform/render/picture_library.h"
#include "shell/art/art_kit.h"

namespace zx {

namespace {

using namespace art;

// A thick gold ring; drawn with a radial fill it becomes the countdown that drains clockwise.
void paintRing(PaintCanvas& c) {
  Box d(c);
  Shape r = ring(d(50, 50), d(48), d(37));
  fill(c, r.grow(d(0.8f)), Color::hex(0xb86a00));
  fill(c, r, Paint::linear(d(0, 2), Color::hex(0xffe680), d(0, 98), Color::hex(0xff9a1a)));
  // A light line along the ring's outer half, as on the coins.
  fill(c, ring(d(50, 50), d(46), d(44)), Color(255, 255, 255, 110));
}

// The ring's empty track: a dark translucent band with a faint rim.
void paintRingTrack(PaintCanvas& c) {
  Box d(c);
  fill(c, ring(d(50, 50), d(48.5f), d(36.5f)), Color(20, 6, 60, 120));
  fill(c, ring(d(50, 50), d(48.5f), d(47.3f)), Color(255, 255, 255, 60));
  fill(c, ring(d(50, 50), d(37.7f), d(36.5f)), Color(255, 255, 255, 40));
}

// A comet: an arc of a quarter turn that fades out towards its tail. Turned by its object it reads as
// "still looking".
void paintArc(PaintCanvas& c) {
  Box d(c);
  const int steps = 36;
  const float sweep = 110;
  for (int i = 0; i < steps; ++i) {
    float a0 = sweep * i / steps, a1 = sweep * (i + 1) / steps + 0.6f;
    float t = float(i + 1) / steps;  // 0 at the tail, 1 at the head
    Shape s = pie(d(50, 50), d(50), a0, a1) - circle(d(50, 50), d(43));
    fill(c, s, Color(255, 255, 255, uint8_t(20 + 235 * t * t)));
  }
  fill(c, circle(d(50, 50) + Vec2{d(46.5f) * std::sin(sweep * kPi / 180), -d(46.5f) * std::cos(sweep * kPi / 180)},
                 d(4.2f)),
       Color(255, 255, 255));
}

// A free place on a waiting screen: a translucent disc inside a dashed circle.
void paintFreePlace(PaintCanvas& c) {
  Box d(c);
  fill(c, circle(d(50, 50), d(44)), Color(255, 255, 255, 40));
  const int dashes = 16;
  for (int i = 0; i < dashes; ++i) {
    float a = 360.0f * i / dashes;
    fill(c, arc(d(50, 50), d(46), d(3.2f), a + 4, a + 360.0f / dashes - 8), Color(255, 255, 255, 210));
  }
}

// A pink star burst with a gold heart, for the "VS" between two players.
void paintBurst(PaintCanvas& c) {
  Box d(c);
  Shape outer = star(d(50, 50), d(49), d(38), 14);
  dropShadow(c, outer, {0, d(2)}, d(3), Color(20, 0, 50, 110));
  fill(c, outer.grow(d(1)), Color::hex(0xa8125a));
  fill(c, outer, Paint::linear(d(0, 2), Color::hex(0xff7ab8), d(0, 98), Color::hex(0xd92f78)));
  Shape inner = circle(d(50, 50), d(32));
  fill(c, inner.grow(d(1)), Color::hex(0xb86a00));
  fill(c, inner, Paint::linear(d(0, 18), Color::hex(0xffe680), d(0, 82), Color::hex(0xff9a1a)));
  highlight(c, inner, 0.8f);
}

}  // namespace

void registerOnlineArt() {
  static std::once_flag once;
  std::call_once(once, [] {
    registerPicture(kOnlineRing, paintRing);
    registerPicture(kOnlineRingTrack, paintRingTrack);
    registerPicture(kOnlineArc, paintArc);
    registerPicture(kOnlineFreePlace, paintFreePlace);
    registerPicture(kOnlineBurst, paintBurst);
  });
}

}  // namespace zx

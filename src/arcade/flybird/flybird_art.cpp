// Fly bird's pictures: the bird (its body and, apart, the wing that beats), the star and a cloud.
#include <cmath>

#include "arcade/flybird/flybird_module.h"
#include "shell/art/art_kit.h"

namespace zx::art {

namespace {

void paintBird(PaintCanvas& c) {
  Box d(c);
  Shape body = ellipse(d(48, 52), {d(36), d(33)});
  glossy(c, d, body, Color::hex(0xffd23f), Gloss{3, 0, 0.9f, 0.4f, 0.18f, 0.35f});
  Shape belly = ellipse(d(44, 66), {d(22), d(15)}) & body.grow(-d(3));
  fill(c, belly, Color::hex(0xfff1b8));
  Shape beak = polygon({d(76, 44), d(98, 53), d(76, 62)});
  fill(c, beak.grow(d(1.5f)), Color::hex(0xc24a00));
  fill(c, beak, vertical(beak, Color::hex(0xffa04d), Color::hex(0xff6a00)));
  fill(c, circle(d(66, 38), d(10)), Color(255, 255, 255));
  fill(c, circle(d(69, 39), d(5.5f)), palette::ink);
  fill(c, circle(d(71, 37), d(2)), Color(255, 255, 255));
  Shape tuft = ellipse(d(45, 18), {d(4), d(9)}).rotated(d(45, 18), -20) |
               ellipse(d(52, 17), {d(3.5f), d(7)}).rotated(d(52, 17), 18);
  fill(c, tuft, Color::hex(0xf5a300));
  fill(c, ellipse(d(60, 56), {d(6), d(3.5f)}), Color(255, 120, 140, 120));  // a blush under the eye
}

void paintWing(PaintCanvas& c) {
  Box d(c);
  Shape wing = ellipse(d(50, 50), {d(44), d(30)});
  fill(c, wing, Color::hex(0xe08e00));
  fill(c, wing.grow(-d(4)), vertical(wing, Color::hex(0xffe27a), Color::hex(0xffb52e)));
  fill(c, ellipse(d(38, 40), {d(16), d(7)}), Color(255, 255, 255, 110));
}

void paintStar(PaintCanvas& c) {
  Box d(c);
  Shape s = star(d(50, 52), d(46), d(21), 5, 0);
  glossy(c, d, s, Color::hex(0xffc21a), Gloss{3.5f, 0, 1, 0.45f, 0.2f, 0.4f});
  fill(c, circle(d(40, 38), d(5)), Color(255, 255, 255, 200));
}

void paintCloud(PaintCanvas& c) {
  Box d(c);
  // Wider than high: the design box is square, the cloud sits in its middle band.
  Shape cloud = circle(d(32, 56), d(18)) | circle(d(52, 46), d(24)) | circle(d(72, 58), d(16)) |
                box({d(18), d(56), d(66), d(18)}, d(9));
  fill(c, cloud.grow(d(1)), Color(200, 210, 255, 120));
  fill(c, cloud, vertical(cloud, Color(255, 255, 255), Color(226, 232, 255)));
}

// One period of the far hills, from their highest point (the picture's top) to the bottom of the view:
// 2.91 world units high, so the hills' shape is the same whatever size the picture is painted at.
void paintHills(PaintCanvas& c) {
  float w = float(c.width()), h = float(c.height());
  float u = h / 2.91f;  // pixels per world unit
  const Color top = Color::hex(0x6a3bd6), low = darker(top, 0.35f);
  for (int x = 0; x < c.width(); ++x) {
    float t = (float(x) + 0.5f) / w * 2 * kPi;
    float y = -3.0f + 0.7f * (0.5f + 0.5f * std::sin(t)) + 0.21f * std::sin(3 * t);
    float from = (-2.09f - y) * u;
    c.fillRect({float(x), from, 1, h - from}, Paint::linear({0, from}, top, {0, h}, low));
  }
}

// One stripe period of the ground: the light edge, the grass lip with its slanted stripe, the dirt.
void paintGround(PaintCanvas& c) {
  float w = float(c.width()), h = float(c.height());
  float u = h / 0.8f;  // the ground is 0.8 world units deep
  const Color grass = Color::hex(0x2fd37a), stripe = Color::hex(0x6be9a2);
  float lip = 0.32f * u;
  c.fillRect({0, 0, w, h}, Paint::linear({0, lip}, darker(grass, 0.55f), {0, h}, darker(grass, 0.35f)));
  c.fillRect({0, 0, w, lip}, Paint::solid(grass));
  fill(c, polygon({{0, 0}, {w / 2, 0}, {w / 2 - lip * 0.8f, lip}, {-lip * 0.8f, lip}}), stripe);
  fill(c, polygon({{w, 0}, {w + w / 2, 0}, {w + w / 2 - lip * 0.8f, lip}, {w - lip * 0.8f, lip}}), stripe);
  c.fillRect({0, 0, w, std::max(2.0f, lip * 0.18f)}, Paint::solid(lighter(grass, 0.4f)));
}

}  // namespace

}  // namespace zx::art

namespace zx {

art::PictureList flybirdPictures() {
  return {{"flybird_bird", art::paintBird},
          {"flybird_wing", art::paintWing},
          {"flybird_star", art::paintStar},
          {"flybird_cloud", art::paintCloud},
          {"flybird_hills_band", art::paintHills},
          {"flybird_ground_band", art::paintGround}};
}

}  // namespace zx

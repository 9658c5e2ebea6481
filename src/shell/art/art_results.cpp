// The results screens' pictures: the winner's cup, the two cups of a draw, the lucky clover of a game
// without points, confetti and the place medals.
#include <cmath>
#include <string>

#include "shell/art/art_kit.h"
#include "shell/art/art_parts.h"

namespace zx::art {

namespace {

const Color kGoldTop = Color::hex(0xffe680), kGoldMid = Color::hex(0xffc21a), kGoldLow = Color::hex(0xe08a00),
            kGoldRim = Color::hex(0xa85c00);

// A rectangle of the design box: its top-left corner at design point (x, y), w by h design units.
RectF at(const Box& d, float x, float y, float w, float h) {
  const Vec2 o = d(x, y);
  return {o.x, o.y, d(w), d(h)};
}

// The cup in the design box `d` (the whole picture, or a part of it).
void paintCupIn(PaintCanvas& c, const Box& d, bool sparkles) {
  glow(c, circle(d(50, 40), d(34)), d(10), Color(255, 230, 120, 110));
  Shape bowl = box(at(d, 24, 10, 52, 28), d(3)) | (ellipse(d(50, 36), {d(26), d(28)}) & box(at(d, 20, 34, 60, 34)));
  Shape handles = arc(d(24, 30), d(12), d(6), 180, 360) | arc(d(76, 30), d(12), d(6), 0, 180);
  Shape stem = polygon({d(44, 62), d(56, 62), d(60, 76), d(40, 76)});
  Shape knob = ellipse(d(50, 64), {d(9), d(4)});
  Shape gold = bowl | handles | stem | knob;
  Shape base = box(at(d, 28, 76, 44, 16), d(4));
  dropShadow(c, gold | base, {0, d(2.5f)}, d(3.5f), Color(20, 0, 50, 100));
  fill(c, gold.grow(d(1.5f)), kGoldRim);
  fill(c, gold, Paint::linear(d(26, 0), kGoldTop, d(74, 0), kGoldLow));
  // A bright band down the bowl's left, as a curved metal surface shows.
  fill(c, bowl & box({d(30, 0).x, d(30, 0).y, d(8), 1e5f}), Color(255, 255, 240, 120));
  fill(c, ellipse(d(50, 12), {d(25), d(4)}), Color::hex(0xb86a00));
  fill(c, base.grow(d(1.2f)), Color::hex(0x2a1650));
  fill(c, base, vertical(base, Color::hex(0x7b4dff), Color::hex(0x4a23b0)));
  Shape plate = box(at(d, 38, 81, 24, 6), d(2));
  fill(c, plate, vertical(plate, kGoldTop, kGoldLow));
  Shape st = star(d(50, 38), d(13), d(6), 5).grow(d(1));
  fill(c, st.moved({d(0.6f), d(1.2f)}), Color(168, 92, 0, 160));
  fill(c, st, vertical(st, Color(255, 255, 255), Color::hex(0xfff1b0)));
  if (!sparkles) return;
  fill(c, star(d(22, 14), d(6), d(1.4f), 4), Color(255, 255, 255, 240));
  fill(c, star(d(80, 56), d(4), d(1), 4), Color(255, 255, 255, 220));
}

void paintCup(PaintCanvas& c) { paintCupIn(c, Box(c), true); }

// A design box of `scale` times the size of `d`, with its top-left corner at design point (x, y) of `d`.
Box subBox(const Box& d, float x, float y, float scale) {
  Box b = d;
  b.origin = d(x, y);
  b.u = d.u * scale;
  return b;
}

// A draw: two cups side by side, leaning towards each other, and a spark between them.
void paintDrawCups(PaintCanvas& c) {
  Box d(c);
  glow(c, ellipse(d(50, 46), {d(44), d(30)}), d(10), Color(255, 230, 120, 90));
  paintCupIn(c, subBox(d, -3, 14, 0.7f), false);
  paintCupIn(c, subBox(d, 33, 14, 0.7f), false);
  fill(c, star(d(50, 18), d(9), d(2.2f), 4), Color(255, 255, 255, 245));
  fill(c, star(d(14, 20), d(4), d(1), 4), Color(255, 255, 255, 210));
  fill(c, star(d(88, 70), d(4), d(1), 4), Color(255, 255, 255, 210));
}

// No points this time: a four-leaf clover for luck, glossy green, with a few sparkles.
void paintLuckyClover(PaintCanvas& c) {
  Box d(c);
  const Vec2 centre = d(50, 44);
  glow(c, circle(centre, d(34)), d(10), Color(150, 255, 170, 90));
  // A point `along` design units out from the centre towards angle a (clockwise from 12 o'clock), moved
  // `across` units to its right.
  auto toward = [&](float aDeg, float along, float across) {
    const float r = aDeg * kPi / 180;
    const Vec2 dir{std::sin(r), -std::cos(r)}, side{std::cos(r), std::sin(r)};
    return Vec2{centre.x + (dir.x * along + side.x * across) * d.u, centre.y + (dir.y * along + side.y * across) * d.u};
  };
  // Each leaf a heart: two round lobes and its point at the centre.
  auto leaf = [&](float aDeg) {
    return circle(toward(aDeg, 21, -8), d(9.5f)) | circle(toward(aDeg, 21, 8), d(9.5f)) |
           polygon({toward(aDeg, 1.5f, 0), toward(aDeg, 20, -16.5f), toward(aDeg, 26, 0), toward(aDeg, 20, 16.5f)});
  };
  Shape stem = capsule(d(53, 56), d(64, 93), d(3.2f));
  Shape all = stem;
  for (int k = 0; k < 4; ++k) all = all | leaf(float(k) * 90 + 45);
  dropShadow(c, all, {0, d(2.5f)}, d(3.5f), Color(0, 50, 20, 110));
  glossy(c, d, stem, Color::hex(0x1f9a4a));
  for (int k = 0; k < 4; ++k) {
    const float a = float(k) * 90 + 45;
    glossy(c, d, leaf(a), palette::green, {2});
    fill(c, capsule(toward(a, 6, 0), toward(a, 20, 0), d(1)), Color(220, 255, 225, 140));
  }
  fill(c, circle(centre, d(3.5f)), Color::hex(0x1f9a4a));
  fill(c, star(d(16, 14), d(6), d(1.4f), 4), Color(255, 255, 255, 240));
  fill(c, star(d(86, 22), d(4.5f), d(1.1f), 4), Color(255, 255, 255, 230));
  fill(c, star(d(84, 80), d(3.5f), d(0.9f), 4), Color(255, 255, 255, 210));
}

void paintConfetti(PaintCanvas& c) {
  Box d(c);
  const Color colours[] = {palette::pink, palette::gold, palette::green, palette::sky, palette::purple,
                           palette::orange, Color(255, 255, 255)};
  // A fixed little generator, so the scatter is the same at every size.
  uint32_t seed = 0x2545f491u;
  auto next = [&]() {
    seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
    return (seed & 0xffffff) / float(0x1000000);
  };
  for (int i = 0; i < 46; ++i) {
    Vec2 p = d(4 + next() * 92, 4 + next() * 92);
    Color col = colours[int(next() * 7) % 7];
    float angle = next() * 180;
    int kind = int(next() * 3);
    Shape bit;
    if (kind == 0) bit = box({p.x - d(3.5f), p.y - d(1.6f), d(7), d(3.2f)}, d(0.8f)).rotated(p, angle);
    if (kind == 1) bit = circle(p, d(2.2f));
    if (kind == 2) bit = arc(p + Vec2{0, d(4)}, d(4), d(1.8f), -60, 60).rotated(p, angle);
    fill(c, bit, col);
    fill(c, bit & bit.moved({0, d(1.2f)}).grow(-d(0.2f)), lighter(col, 0.35f));
  }
}

void paintMedal(PaintCanvas& c, int place) {
  Box d(c);
  struct Metal {
    Color top, mid, low, rim, ribbon;
  };
  const Metal metals[4] = {
      {Color::hex(0xffe680), Color::hex(0xffc21a), Color::hex(0xe08a00), Color::hex(0xa85c00), Color::hex(0xff4f6a)},
      {Color::hex(0xffffff), Color::hex(0xd5dae6), Color::hex(0x9aa3b8), Color::hex(0x6a7288), Color::hex(0x3da5ff)},
      {Color::hex(0xffc9a0), Color::hex(0xe08a52), Color::hex(0xb0582a), Color::hex(0x7a3410), Color::hex(0x2fd16b)},
      {Color::hex(0xd9d0ff), Color::hex(0x9b87ff), Color::hex(0x6a4fe0), Color::hex(0x3f2a9a), Color::hex(0xffb020)},
  };
  const Metal& m = metals[std::clamp(place, 1, 4) - 1];
  // Ribbon: two straps meeting behind the medal.
  Shape left = polygon({d(22, 2), d(40, 2), d(58, 50), d(42, 56)});
  Shape right = polygon({d(78, 2), d(60, 2), d(42, 50), d(58, 56)});
  fill(c, left, vertical(left, darker(m.ribbon, 0.1f), darker(m.ribbon, 0.35f)));
  fill(c, right, vertical(right, m.ribbon, darker(m.ribbon, 0.2f)));
  fill(c, right & box({d(64), 0, d(4), d(12)}), Color(255, 255, 255, 110));
  Vec2 mc = d(50, 62);
  Shape disc = circle(mc, d(32));
  dropShadow(c, disc, {0, d(2.5f)}, d(3), Color(20, 0, 50, 100));
  fill(c, disc, m.rim);
  Shape face = circle(mc, d(29));
  fill(c, face, Paint::linear(d(30, 40), m.top, d(70, 90), m.low));
  Shape inner = circle(mc, d(22));
  fill(c, inner.outline(d(1.5f)), Color(m.rim.r, m.rim.g, m.rim.b, 130));
  fill(c, inner, Paint::linear(d(70, 44), m.top, d(34, 84), m.mid));
  std::string digit = std::to_string(std::clamp(place, 1, 4));
  outlinedText(c, digit, mc + Vec2{d(0.8f), d(1.6f)}, d(30), Paint::solid(Color(m.rim.r, m.rim.g, m.rim.b, 150)), Color(0, 0, 0, 0), 0);
  outlinedText(c, digit, mc, d(30), Paint::solid(Color(255, 255, 255)), darker(m.rim, 0.1f), d(1.5f));
  highlight(c, face, 0.6f);
}

}  // namespace

void addResults(PictureList& out) {
  out.push_back({"winner_cup", paintCup});
  out.push_back({"draw_cups", paintDrawCups});
  out.push_back({"lucky_clover", paintLuckyClover});
  out.push_back({"confetti", paintConfetti});
  for (int place = 1; place <= 4; ++place)
    out.push_back({"medal_" + std::to_string(place), [place](PaintCanvas& c) { paintMedal(c, place); }});
}

}  // namespace zx::art

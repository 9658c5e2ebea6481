// The knife game's pictures, drawn by code in the app's glossy style: the wooden target and its four
// broken quarters, the five bosses, twelve knives (blade up) and the plain icon knife, the rim coin and its
// chips, the obstacle, and the ring of the revive offer.
#include "platform/app/app.h"
#include "arcade/knife/knife_art.h"

#include <cmath>

#include "platform/render/picture_library.h"
#include "shell/art/art_kit.h"

namespace zx::knife {

using namespace art;

namespace {

const Color kInk = Color::hex(0x2a1650);
const Color kShade(20, 0, 50, 90);

// ---- knives -------------------------------------------------------------------------------------------

struct KnifeLook {
  // kLooks fills these by position, so reordering the fields would recolour the knives. The shape
  // and accent may be left out of a row.
  Color bladeLight, bladeDark, guard, handle;
  enum Shape { Straight, Curved, Cleaver, Katana, Dagger } shape = Straight;
  Color accent{255, 255, 255, 0};  // a gem or band on the handle (transparent: none)
};

// The knife fills the canvas, blade up: tip at the top, pommel at the bottom. Coordinates are in a
// 100-wide, 400-high design box stretched over the canvas.
void paintKnife(PaintCanvas& c, const KnifeLook& k) {
  float sx = c.width() / 100.0f, sy = c.height() / 400.0f;
  auto p = [&](float x, float y) { return Vec2{x * sx, y * sy}; };
  // The unit for radii and line widths equals the shorter canvas side divided by 100, so round
  // parts stay round when sx and sy differ: a 64 by 256 canvas gives 0.64.
  float u = std::min(sx, sy * 4);
  std::vector<Vec2> bladePts;
  // Each outline goes once round the blade and ends just below y 228, where the guard, filled
  // later, covers its flat foot. A new shape needs its own case, or bladePts stays empty.
  switch (k.shape) {
    case KnifeLook::Curved: bladePts = {p(58, 6), p(82, 90), p(80, 230), p(20, 230), p(24, 120)}; break;
    case KnifeLook::Cleaver: bladePts = {p(14, 20), p(88, 8), p(88, 230), p(14, 230)}; break;
    case KnifeLook::Katana: bladePts = {p(50, 4), p(70, 40), p(66, 232), p(34, 232), p(36, 60)}; break;
    case KnifeLook::Dagger: bladePts = {p(50, 4), p(80, 150), p(70, 232), p(30, 232), p(20, 150)}; break;
    case KnifeLook::Straight: bladePts = {p(50, 6), p(80, 70), p(78, 232), p(22, 232), p(20, 70)}; break;
  }
  Shape blade = polygon(bladePts);
  // The parts overlap on purpose: the guard spans y 228 to 254, the handle 250 to 380, and the
  // pommel is centred at 384, so no gap opens between them.
  Shape guard = box({p(4, 228).x, p(4, 228).y, 92 * sx, 26 * sy}, 10 * u);
  Shape handle = box({p(26, 250).x, p(26, 250).y, 48 * sx, 130 * sy}, 14 * u);
  Shape pommel = circle(p(50, 384), 14 * u);
  Shape all = blade | guard | handle | pommel;
  // The ink goes down first, grown from the joined shape. The parts then cover its middle and
  // leave an outline round the whole knife, with no ink line where they meet.
  fill(c, all.grow(3.5f * u), kInk);
  // The shading runs across the blade, light at x 20 and dark at x 80, whatever its shape.
  fill(c, blade, Paint::linear(p(20, 0), k.bladeLight, p(80, 0), k.bladeDark));
  // The edge's shine along the blade.
  fill(c, capsule(p(44, 40), p(44, 220), 3 * u), Color(255, 255, 255, 170));
  fill(c, guard, vertical(guard, lighter(k.guard, 0.35f), darker(k.guard, 0.2f)));
  fill(c, handle, vertical(handle, lighter(k.handle, 0.25f), darker(k.handle, 0.3f)));
  for (float y : {285.0f, 315.0f, 345.0f}) fill(c, capsule(p(32, y), p(68, y), 3 * u), Color(255, 255, 255, 70));
  fill(c, pommel, vertical(pommel, lighter(k.guard, 0.35f), darker(k.guard, 0.25f)));
  // Drawn last so that the gem lies over the grip lines; the default accent has alpha 0 and is
  // skipped.
  if (k.accent.a > 0) fill(c, circle(p(50, 300), 9 * u), k.accent);
}

// Row i is registered under kKnifeNames[i], so both tables need the same length and order; a row
// added here needs its name at the same place there.
const KnifeLook kLooks[] = {
    {Color::hex(0xf4f7ff), Color::hex(0x9aa3bf), Color::hex(0xffc21a), Color::hex(0x5b4bd6)},
    {Color::hex(0xe8fbff), Color::hex(0x7fb8d8), Color::hex(0x36c5f0), Color::hex(0x1e4fd8), KnifeLook::Dagger},
    {Color::hex(0xf0efe8), Color::hex(0x9a9482), Color::hex(0x8a5a2b), Color::hex(0x6b3f1d), KnifeLook::Curved},
    {Color::hex(0xfff0fa), Color::hex(0xff9ad0), Color::hex(0xff4f9a), Color::hex(0x8a4dff), KnifeLook::Straight,
     Color::hex(0xffffff)},
    {Color::hex(0xe9fff4), Color::hex(0x5fd3a0), Color::hex(0x1fc8b8), Color::hex(0x17785b), KnifeLook::Dagger},
    {Color::hex(0xfff4d6), Color::hex(0xff8a3d), Color::hex(0xff4757), Color::hex(0x3b1d1d), KnifeLook::Curved,
     Color::hex(0xffc21a)},
    {Color::hex(0xffffff), Color::hex(0xa8dcff), Color::hex(0x9ae6ff), Color::hex(0x2a6fd8), KnifeLook::Katana},
    {Color::hex(0xfff8e0), Color::hex(0xd8b45a), Color::hex(0xffc21a), Color::hex(0x8a1e4f), KnifeLook::Straight,
     Color::hex(0x3da5ff)},
    {Color::hex(0xeef0f6), Color::hex(0x7c8296), Color::hex(0x4a4f60), Color::hex(0x2f3242), KnifeLook::Cleaver},
    {Color::hex(0x8d86a8), Color::hex(0x2e2844), Color::hex(0x8a4dff), Color::hex(0x1b1530), KnifeLook::Dagger,
     Color::hex(0xff4f9a)},
    {Color::hex(0xffffff), Color::hex(0xb9c2d8), Color::hex(0x24203a), Color::hex(0xd63a40), KnifeLook::Katana},
    {Color::hex(0xfff6c2), Color::hex(0xe5a412), Color::hex(0xfff0a0), Color::hex(0xc98a00), KnifeLook::Straight,
     Color::hex(0xff4757)},
};
// The first name doubles as the fallback in knifePictureName(), and the game manager uses it when
// there is no character manager, so it has to stay registered.
const char* kKnifeNames[] = {"knife_classic", "knife_ocean", "knife_hunter", "knife_candy",  "knife_jade",   "knife_ember",
                             "knife_frost",   "knife_royal", "knife_cleaver", "knife_shadow", "knife_katana", "knife_golden"};

// A white knife shape for the play screen's row of icons (tinted by the row's colours).
void paintKnifeIcon(PaintCanvas& c) {
  float sx = c.width() / 100.0f, sy = c.height() / 400.0f, u = std::min(sx, sy * 4);
  auto p = [&](float x, float y) { return Vec2{x * sx, y * sy}; };
  // Nearly the outline of paintKnife, slightly wider and without pommel or shading. The parts are
  // joined and filled once, so no seams show in the flat white.
  Shape k = polygon({p(50, 6), p(82, 70), p(80, 232), p(20, 232), p(18, 70)}) |
            box({p(6, 226).x, p(6, 226).y, 88 * sx, 28 * sy}, 10 * u) | box({p(28, 250).x, p(28, 250).y, 44 * sx, 140 * sy}, 14 * u);
  fill(c, k, Color(255, 255, 255));
}

// The knife as a square glyph for round buttons: white, turned to the diagonal.
void paintKnifeGlyph(PaintCanvas& c) {
  Box d(c);
  // Each part begins one unit before the previous one ends, the guard at 55 against 56 and the
  // handle at 60 against 61, so the joined shape has no gaps.
  Shape k = (polygon({d(50, 8), d(58, 24), d(57, 56), d(43, 56), d(42, 24)}) | box({d(36), d(55), d(28), d(6)}, d(3)) |
             box({d(44), d(60), d(12), d(30)}, d(5)))
                .rotated(d(50, 50), 35);
  fill(c, k, Color(255, 255, 255));
}

// ---- the target ---------------------------------------------------------------------------------------

struct TargetLook {
  // The looks below are written by position in this order, so a field moved here changes their
  // colours.
  Color rim, woodLight, woodDark, rings, centre;
};

// Draws the disc shared by the target, its quarters and the bosses. Every measure is a fraction of
// r, so the same look and seed give the same pattern at another size; the seed moves nothing but
// the grain.
void paintDisc(PaintCanvas& c, Vec2 m, float r, const TargetLook& t, int seed) {
  Shape outer = circle(m, r);
  dropShadow(c, outer, {0, r * 0.04f}, r * 0.05f, kShade);
  fill(c, outer, t.rim);
  // The wood stops at 0.9 r, which leaves the outer tenth of the disc showing as the rim.
  Shape wood = circle(m, r * 0.9f);
  fill(c, wood, Paint::radial(m, t.woodLight, r * 0.95f, t.woodDark));
  // Each ring is 0.03 r wide: with r 100 the outermost one runs from 70.5 to 73.5.
  for (float k : {0.72f, 0.52f, 0.3f}) fill(c, ring(m, r * k + r * 0.015f, r * k - r * 0.015f), t.rings);
  // Grain: short arcs between the rings.
  for (int i = 0; i < 9; ++i) {
    // Steps of 7 modulo 9 give the nine arcs nine different radii from 0.4 r to 0.8 r, inside the
    // wood. With seed 1, arc 0 starts at 31 degrees on 0.45 r and arc 1 at 78 degrees on 0.8 r.
    float a = float((i * 47 + seed * 31) % 360), k = 0.4f + 0.05f * float((i * 7 + seed) % 9);
    fill(c, arc(m, r * k, r * 0.012f, a, a + 22), t.rings);
  }
  fill(c, circle(m, r * 0.1f), t.centre);
  fill(c, circle(m, r * 0.045f), lighter(t.centre, 0.5f));
  // The gloss is laid over the finished wood, so it comes after the rings, grain and centre.
  highlight(c, wood, 0.45f);
}

const TargetLook kWood{Color::hex(0x6b3410), Color::hex(0xf2c184), Color::hex(0xb8733a), Color(120, 60, 20, 140),
                       Color::hex(0xff4757)};

void paintTarget(PaintCanvas& c) {
  float r = std::min(c.width(), c.height()) * 0.5f;
  paintDisc(c, c.center(), r * 0.98f, kWood, 1);
}

// A quarter of the target, the disc's centre at the canvas corner given by (cx, cy) in {0, 1}.
void paintQuarter(PaintCanvas& c, int cx, int cy) {
  // The radius is taken from the full side here, not half of it as in paintTarget, because a
  // single quadrant fills the canvas. Look and seed match paintTarget, so the grain agrees with
  // the whole disc.
  float r = std::min(c.width(), c.height()) * 0.98f;
  Vec2 m{cx * float(c.width()), cy * float(c.height())};
  PaintCanvas disc(c.width(), c.height());
  paintDisc(disc, m, r, kWood, 1);
  // Jagged break lines along the two straight edges.
  c.draw(disc);
  std::vector<Vec2> cut;
  for (int i = 0; i <= 8; ++i) {
    // Odd points lie 0.04 r inside the picture and even ones 0.02 r beyond its edge, which makes
    // the zigzag. With r 98 that is 3.92 in and 1.96 out.
    float t = i / 8.0f, j = (i % 2 ? 0.04f : -0.02f) * r;
    // The points start at the disc's centre and run along the horizontal edge, leftwards when the
    // centre is on the right.
    cut.push_back({m.x + (cx ? -1 : 1) * t * r, m.y + j * (cy ? -1 : 1)});
  }
  c.strokePolyline(cut, r * 0.02f, Paint::solid(Color(90, 45, 15, 200)));
}

// ---- bosses -------------------------------------------------------------------------------------------

void paintBossFace(PaintCanvas& c, Vec2 m, float r, Color eyes, Color brow) {
  for (float side : {-1.0f, 1.0f}) {
    // Side -1 is the left eye and 1 the right; y grows downwards, so subtracting from it raises
    // the eyes above the middle.
    Vec2 e{m.x + side * r * 0.32f, m.y - r * 0.12f};
    fill(c, ellipse(e, {r * 0.14f, r * 0.11f}), Color(255, 255, 255));
    fill(c, circle({e.x + side * r * 0.02f, e.y + r * 0.02f}, r * 0.065f), eyes);
    // The brow's outer end is at 0.24 r and its inner end at 0.16 r above the eye on both sides,
    // so the brows slope down to the middle in a frown.
    Shape b = capsule({e.x - r * 0.16f, e.y - r * (side < 0 ? 0.24f : 0.16f)}, {e.x + r * 0.16f, e.y - r * (side < 0 ? 0.16f : 0.24f)},
                      r * 0.035f);
    fill(c, b, brow);
  }
  // The sweep from 300 to 420 passes through 360, which makes one unbroken arc of 120 degrees
  // centred on angle 0.
  Shape mouth = arc({m.x, m.y + r * 0.42f}, r * 0.26f, r * 0.05f, 300, 420);
  fill(c, mouth, brow);
}

void paintBoss(PaintCanvas& c, const TargetLook& t, Color eyes, int spikes, Color spikeColor) {
  Vec2 m = c.center();
  float r = std::min(c.width(), c.height()) * 0.5f * 0.98f;
  if (spikes > 0) {
    // The notches reach in to 0.82 r and the disc painted next has radius 0.86 r, so it hides them
    // and leaves the tips showing. A larger inner radius or a smaller disc would open gaps between
    // the two.
    Shape s = star(m, r, r * 0.82f, spikes, 0);
    fill(c, s, spikeColor);
  }
  // Without spikes the disc takes the full radius. The spike count also feeds the seed, so bosses
  // with different counts get different grain.
  paintDisc(c, m, spikes > 0 ? r * 0.86f : r, t, spikes + 3);
  paintBossFace(c, m, r * 0.8f, eyes, darker(t.rim, 0.3f));
}

// ---- coins and obstacles ------------------------------------------------------------------------------

void paintCoin(PaintCanvas& c) {
  Box d(c);
  Shape coin = circle(d(50, 50), d(46));
  // The dark edge brings the radius to 46 + 2 = 48, still inside the half width of 50.
  fill(c, coin.grow(d(2)), Color::hex(0x8a5a00));
  fill(c, coin, vertical(coin, Color::hex(0xffe27a), Color::hex(0xe59a12)));
  fill(c, ring(d(50, 50), d(36), d(30)), Color(255, 255, 255, 90));
  fill(c, star(d(50, 50), d(22), d(10), 5, 0), Color::hex(0xfff3b0));
  highlight(c, coin, 0.7f);
}

void paintCoinPiece(PaintCanvas& c) {
  Box d(c);
  // The chip uses the coin's gold shades and dark edge, so a colour changed in paintCoin has to be
  // changed here too.
  Shape s = polygon({d(10, 30), d(70, 8), d(92, 70), d(35, 92)});
  fill(c, s.grow(d(3)), Color::hex(0x8a5a00));
  fill(c, s, vertical(s, Color::hex(0xffe27a), Color::hex(0xe59a12)));
}

// A steel spike pointing up (away from the target), on a round base.
void paintObstacle(PaintCanvas& c) {
  Box d(c);
  Shape spike = polygon({d(50, 4), d(72, 70), d(28, 70)});
  // The base reaches from y 52 to 96 and is filled after the spike, so it covers the spike's flat
  // foot at y 70.
  Shape base = circle(d(50, 74), d(22));
  Shape all = spike | base;
  fill(c, all.grow(d(3)), kInk);
  fill(c, spike, Paint::linear(d(28, 0), Color::hex(0xf4f7ff), d(72, 0), Color::hex(0x7c8296)));
  fill(c, base, vertical(base, Color::hex(0x9aa0b5), Color::hex(0x4a4f60)));
  fill(c, circle(d(50, 74), d(8)), Color::hex(0xff4757));
  highlight(c, base, 0.6f);
}

// The revive offer's countdown ring (filled radially by the screen).
void paintRing(PaintCanvas& c) {
  Box d(c);
  fill(c, ring(d(50, 50), d(49), d(40)), Color(255, 255, 255));
}

}  // namespace

std::string knifePictureName(int index) {
  // An index outside the table, such as -1 or 12, gives the first knife's name, so the result is a
  // name that registerKnifePictures() registers.
  return index >= 0 && index < int(std::size(kKnifeNames)) ? kKnifeNames[index] : kKnifeNames[0];
}

void registerKnifePictures() {
  for (size_t i = 0; i < std::size(kLooks); ++i) {
    KnifeLook look = kLooks[i];
    // The look is captured by value: a reference to the loop's local copy would dangle once the
    // painter is called after that turn.
    registerPicture(kKnifeNames[i], [look](PaintCanvas& c) { paintKnife(c, look); });
  }
  registerPicture("knife_icon", paintKnifeIcon);
  registerPicture("knife_glyph", paintKnifeGlyph);
  registerPicture("knife_target", paintTarget);
  // The two numbers name the corner that holds the disc's centre, opposite the quadrant drawn: (0,
  // 1) puts the centre at the bottom left, so the top right quarter shows. The pieces run
  // anticlockwise from there.
  registerPicture("knife_target_piece_0", [](PaintCanvas& c) { paintQuarter(c, 0, 1); });  // top right
  registerPicture("knife_target_piece_1", [](PaintCanvas& c) { paintQuarter(c, 1, 1); });  // top left
  registerPicture("knife_target_piece_2", [](PaintCanvas& c) { paintQuarter(c, 1, 0); });  // bottom left
  registerPicture("knife_target_piece_3", [](PaintCanvas& c) { paintQuarter(c, 0, 0); });  // bottom right
  registerPicture("knife_coin", paintCoin);
  registerPicture("knife_coin_piece", paintCoinPiece);
  registerPicture("knife_obstacle", paintObstacle);
  registerPicture("knife_ring", paintRing);
  registerPicture("knife_boss_oak", [](PaintCanvas& c) {
    // With 0 spikes no star is painted, so the empty spike colour is not used.
    paintBoss(c, {Color::hex(0x3f5f1a), Color::hex(0xd8c48a), Color::hex(0x7a6a30), Color(70, 60, 20, 150), Color::hex(0x2fd16b)},
              Color::hex(0x2a1650), 0, {});
  });
  registerPicture("knife_boss_iron", [](PaintCanvas& c) {
    // The braces hold rim, light wood, dark wood, rings and centre; the eye colour, the number of
    // spikes and the spike colour follow.
    paintBoss(c, {Color::hex(0x3a3f50), Color::hex(0xdfe4ee), Color::hex(0x7c8296), Color(40, 44, 60, 150), Color::hex(0x3da5ff)},
              Color::hex(0xff4757), 12, Color::hex(0x4a4f60));
  });
  registerPicture("knife_boss_lava", [](PaintCanvas& c) {
    paintBoss(c, {Color::hex(0x5a1010), Color::hex(0xffd25a), Color::hex(0xd8401a), Color(120, 20, 10, 170), Color::hex(0xffc21a)},
              Color::hex(0x5a1010), 10, Color::hex(0xff8a3d));
  });
  registerPicture("knife_boss_frost", [](PaintCanvas& c) {
    paintBoss(c, {Color::hex(0x1e4fd8), Color::hex(0xf2fbff), Color::hex(0x7fc8f0), Color(40, 90, 160, 140), Color::hex(0x9ae6ff)},
              Color::hex(0x1e4fd8), 8, Color::hex(0xbfe9ff));
  });
  registerPicture("knife_boss_shadow", [](PaintCanvas& c) {
    paintBoss(c, {Color::hex(0x140c28), Color::hex(0x8a4dff), Color::hex(0x2a1650), Color(10, 0, 30, 170), Color::hex(0xff4f9a)},
              Color::hex(0xff4f9a), 14, Color::hex(0x3a1c8c));
  });
}

}  // namespace zx::knife

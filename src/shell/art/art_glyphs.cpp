// UI glyphs: plain white symbols on transparent, tinted by the screen that shows them. One stroke
// weight for all, so buttons side by side look like one family.
#include "shell/art/art_kit.h"
#include "shell/art/art_parts.h"

namespace zx::art {

namespace {

// Each glyph fills with this one colour, so inner detail such as eyes, keyholes and gaps has to
// come from erase or from subtracting shapes.
const Color kW(255, 255, 255);
constexpr float kStroke = 11;  // design units

using GlyphFn = void (*)(PaintCanvas&, const Box&);

// Takes design units and a full stroke width, while capsule wants a radius, hence the halving. The
// round caps reach half the width past both end points: at the default weight a stroke ending at x
// = 80 shows up to 85.5.
Shape seg(const Box& d, float x0, float y0, float x1, float y1, float w = kStroke) {
  return capsule(d(x0, y0), d(x1, y1), d(w * 0.5f));
}

void back(PaintCanvas& c, const Box& d) {
  fill(c, seg(d, 46, 22, 20, 50) | seg(d, 20, 50, 46, 78) | seg(d, 22, 50, 80, 50), kW);
}

void closeGlyph(PaintCanvas& c, const Box& d) { fill(c, seg(d, 24, 24, 76, 76, 13) | seg(d, 76, 24, 24, 76, 13), kW); }

// One tooth, 43 to 57 across and 8 to 28 down, is turned about the centre in 45-degree steps. The
// disc of radius 29 reaches up to y = 21, so a tooth overlaps it by 7 units and sticks out by 13.
void settings(PaintCanvas& c, const Box& d) {
  Vec2 m = d(50, 50);
  Shape gear = circle(m, d(29));
  for (int i = 0; i < 8; ++i) gear = gear | box({d(43), d(8), d(14), d(20)}, d(3)).rotated(m, i * 45.0f);
  fill(c, gear - circle(m, d(12)), kW);
}

// The grow applies to the cone polygon alone, rounding its corners; the box has its own corner
// radius. Both sound glyphs share this shape, so the speaker stays put when one replaces the
// other.
Shape speaker(const Box& d) {
  return box({d(12), d(37), d(18), d(26)}, d(3)) | polygon({d(26, 37), d(48, 18), d(48, 82), d(26, 63)}).grow(d(1.5f));
}

// Arc angles run clockwise from the top, so ranges centred on 90 degrees open to the right, away
// from the speaker.
void soundOn(PaintCanvas& c, const Box& d) {
  fill(c, speaker(d) | arc(d(50, 50), d(13), d(7.5f), 50, 130) | arc(d(50, 50), d(28), d(7.5f), 45, 135), kW);
}

void soundOff(PaintCanvas& c, const Box& d) {
  fill(c, speaker(d) | seg(d, 62, 38, 86, 62, 9) | seg(d, 86, 38, 62, 62, 9), kW);
}

// Each stem ends at the height of its head's centre, 24 + 52 = 76 and 16 + 52 = 68, so moving a
// head means moving its stem as well.
void music(PaintCanvas& c, const Box& d) {
  Shape heads = ellipse(d(31, 76), {d(12), d(9)}).rotated(d(31, 76), -20) |
                ellipse(d(71, 68), {d(12), d(9)}).rotated(d(71, 68), -20);
  Shape stems = box({d(37), d(24), d(7), d(52)}) | box({d(77), d(16), d(7), d(52)});
  Shape beam = polygon({d(37, 22), d(84, 12), d(84, 28), d(37, 38)});
  fill(c, heads | stems | beam, kW);
}

// Growing the triangle by 6 units rounds its corners, because the distance outside a corner is
// measured to the corner point.
void play(PaintCanvas& c, const Box& d) {
  fill(c, polygon({d(34, 24), d(76, 50), d(34, 76)}).grow(d(6)), kW);
}

// Lays the figure out on the usual 100-unit square, then scales it by s about (50, 50) and moves
// that point to `at`, which is in design units. P maps points only, so lengths must be multiplied
// by s separately. The shoulders are an ellipse cut by a box from y = 55 to 88, which gives the
// flat lower edge.
Shape person(const Box& d, Vec2 at, float s) {
  auto P = [&](float x, float y) { return d(at.x + (x - 50) * s, at.y + (y - 50) * s); };
  Shape head = circle(P(50, 31), d(17 * s));
  Vec2 tl = P(16, 55);
  Shape body = ellipse(P(50, 86), {d(34 * s), d(31 * s)}) & box({tl.x, tl.y, d(68 * s), d(33 * s)});
  return head | body;
}

void user(PaintCanvas& c, const Box& d) { fill(c, person(d, {50, 50}, 1), kW); }

// The pencil is laid out level with its tip at the left, then turned by -45 degrees, which brings
// the tip to the lower left.
void edit(PaintCanvas& c, const Box& d) {
  Vec2 m = d(50, 50);
  Shape body = box({d(22), d(39), d(50), d(22)}, d(3));
  Shape tip = polygon({d(12, 50), d(24, 39), d(24, 61)});
  Shape cap = box({d(76), d(39), d(14), d(22)}, d(5));
  Shape pencil = (body | tip.grow(d(1)) | cap).rotated(m, -45);
  fill(c, pencil, kW);
  // Needs the same pivot and angle as the pencil to stay square to it. The body ends at 72 and the
  // cap starts at 76; cutting from 70 to 74 widens that gap to 6 units and trims the body's
  // rounded end.
  erase(c, box({d(70), d(37), d(4), d(26)}).rotated(m, -45));
}

void starGlyph(PaintCanvas& c, const Box& d) { fill(c, star(d(50, 53), d(42), d(19), 5).grow(d(3)), kW); }

// The parts overlap so no seam shows: the half ellipse under the bowl reaches down to y = 62,
// while the stem starts at 58 and runs to the top of the base at 74.
Shape trophyShape(const Box& d) {
  Shape bowl = box({d(28), d(14), d(44), d(27)}) | (ellipse(d(50, 38), {d(22), d(24)}) & box({d(20), d(38), d(60), d(30)}));
  Shape handles = arc(d(27, 32), d(10), d(6), 180, 360) | arc(d(73, 32), d(10), d(6), 0, 180);
  Shape stem = box({d(44), d(58), d(12), d(16)});
  Shape base = box({d(30), d(74), d(40), d(12)}, d(4));
  return bowl | handles | stem | base;
}

void trophy(PaintCanvas& c, const Box& d) { fill(c, trophyShape(d), kW); }

void crown(PaintCanvas& c, const Box& d) {
  Shape body = polygon({d(14, 34), d(32, 56), d(50, 26), d(68, 56), d(86, 34), d(80, 74), d(20, 74)}).grow(d(2));
  Shape band = box({d(20), d(74), d(60), d(10)}, d(3));
  fill(c, body | band | circle(d(14, 32), d(6)) | circle(d(50, 23), d(6)) | circle(d(86, 32), d(6)), kW);
  // Cut after the fill, since erase affects what is already on the canvas. The line from y = 70 to
  // 73 sets the band, which starts at 74, apart from the points.
  erase(c, box({d(18), d(70), d(64), d(3)}));
}

void wifiOff(PaintCanvas& c, const Box& d) {
  Vec2 m = d(50, 78);
  Shape waves = arc(m, d(54), d(9), -45, 45) | arc(m, d(36), d(9), -45, 45) | arc(m, d(18), d(9), -45, 45) |
                circle(m, d(6));
  fill(c, waves, kW);
  Shape slash = seg(d, 18, 14, 82, 86, 9);
  // The order matters: the waves come first, then a slash widened by 5 units is erased, then the
  // slash itself is drawn. That leaves a clear 5-unit gap on both sides of it; erasing last would
  // remove the slash too.
  erase(c, slash.grow(d(5)));
  fill(c, slash, kW);
}

// The straight legs continue the arc: radius 18 with width 9 spans 13.5 to 22.5 from the centre,
// so the legs lie at 27.5 to 36.5 and 63.5 to 72.5. They run down to y = 48, 4 units into the
// body.
void lock(PaintCanvas& c, const Box& d) {
  Shape shackle = arc(d(50, 40), d(18), d(9), -90, 90) | box({d(27.5f), d(40), d(9), d(8)}) | box({d(63.5f), d(40), d(9), d(8)});
  Shape body = box({d(20), d(44), d(60), d(44)}, d(9));
  fill(c, shackle | body, kW);
  erase(c, circle(d(50, 62), d(6)) | box({d(47), d(62), d(6), d(14)}, d(2)));
}

void share(PaintCanvas& c, const Box& d) {
  Vec2 a = d(72, 24), b = d(28, 50), e = d(72, 76);
  fill(c, capsule(a, b, d(4)) | capsule(b, e, d(4)) | circle(a, d(13)) | circle(b, d(13)) | circle(e, d(13)), kW);
}

void home(PaintCanvas& c, const Box& d) {
  Shape roof = polygon({d(50, 14), d(88, 48), d(12, 48)}).grow(d(3));
  Shape body = box({d(22), d(42), d(56), d(44)}, d(4));
  Shape chimney = box({d(66), d(18), d(10), d(20)}, d(2));
  fill(c, roof | body | chimney, kW);
  // The door runs to y = 90, past the house's lower edge at 86, so its rounded lower corners fall
  // outside and the opening meets the ground squarely.
  erase(c, box({d(42), d(60), d(16), d(30)}, d(4)));
}

void refresh(PaintCanvas& c, const Box& d) {
  Vec2 m = d(50, 52);
  // Runs clockwise from 40 to 320 degrees, leaving an 80-degree gap centred on the top.
  Shape loop = arc(m, d(30), d(kStroke), 40, 320);
  // The arrow head at the end of the loop, pointing on round the circle.
  Shape head = polygon({d(52, 4), d(72, 22), d(48, 36)}).grow(d(2)).rotated(m, -2);
  fill(c, loop | head, kW);
}

void check(PaintCanvas& c, const Box& d) { fill(c, seg(d, 20, 52, 41, 73, 14) | seg(d, 41, 73, 82, 30, 14), kW); }

void info(PaintCanvas& c, const Box& d) {
  fill(c, circle(d(50, 50), d(44)), kW);
  erase(c, circle(d(50, 28), d(7)) | seg(d, 50, 45, 50, 74, 13));
}

void robot(PaintCanvas& c, const Box& d) {
  Shape head = box({d(20), d(30), d(60), d(48)}, d(14));
  Shape antenna = seg(d, 50, 30, 50, 16, 6) | circle(d(50, 13), d(6));
  Shape ears = box({d(10), d(44), d(12), d(20)}, d(4)) | box({d(78), d(44), d(12), d(20)}, d(4));
  Shape neck = box({d(38), d(76), d(24), d(12)}, d(3));
  fill(c, head | antenna | ears | neck, kW);
  erase(c, circle(d(37, 50), d(7)) | circle(d(63, 50), d(7)) | box({d(36), d(64), d(28), d(5)}, d(2.5f)));
}

// The curved lines are the parts of two wide ellipses, centred near the top and bottom of the
// disc, that cross it at y = 36 and 64. Limiting the cuts to radius 38 keeps a 4-unit rim of the
// disc whole.
void globe(PaintCanvas& c, const Box& d) {
  Vec2 m = d(50, 50);
  Shape disc = circle(m, d(42));
  fill(c, disc, kW);
  Shape lines = ellipse(m, {d(17), d(42)}).outline(d(5)) | box({d(8), d(47.5f), d(84), d(5)}) |
                (ellipse(d(50, 6), {d(60), d(30)}).outline(d(4.5f)) & circle(m, d(39))) |
                (ellipse(d(50, 94), {d(60), d(30)}).outline(d(4.5f)) & circle(m, d(39))) | box({d(47.5f), d(8), d(5), d(84)});
  erase(c, lines & circle(m, d(38)));
}

// A plain union would melt the two white figures together, so a 5-unit margin round the front one
// is erased from the back one before the front is drawn.
void friends(PaintCanvas& c, const Box& d) {
  Shape backOne = person(d, {64, 44}, 0.72f);
  Shape front = person(d, {40, 56}, 0.86f);
  fill(c, backOne, kW);
  erase(c, front.grow(d(5)));
  fill(c, front, kW);
}

void wheelGlyph(PaintCanvas& c, const Box& d) {
  Vec2 m = d(50, 54);
  Shape w = ring(m, d(38), d(30)) | circle(m, d(9));
  // A spoke reaches 34 units from the centre, halfway into the rim between 30 and 38, so no gap
  // opens where they join.
  for (int i = 0; i < 8; ++i) w = w | box({d(48), d(20), d(4), d(34)}).rotated(m, i * 45.0f);
  Shape pointer = polygon({d(40, 4), d(60, 4), d(50, 20)}).grow(d(2));
  fill(c, w | pointer, kW);
}

void gift(PaintCanvas& c, const Box& d) {
  Shape lid = box({d(14), d(34), d(72), d(16)}, d(4));
  Shape body = box({d(20), d(50), d(60), d(38)}, d(4));
  Shape bow = ellipse(d(37, 24), {d(14), d(9)}).rotated(d(37, 24), 25).outline(d(7)) |
              ellipse(d(63, 24), {d(14), d(9)}).rotated(d(63, 24), -25).outline(d(7)) | circle(d(50, 30), d(6));
  fill(c, lid | body | bow, kW);
  // One cut separates lid and body; the two upright cuts, 43 to 47 and 53 to 57, leave a 6-unit
  // ribbon standing between them.
  erase(c, box({d(14), d(49), d(72), d(4)}) | box({d(43), d(34), d(4), d(54)}) | box({d(53), d(34), d(4), d(54)}));
}

}  // namespace

void addGlyphs(PictureList& out) {
  const std::pair<const char*, GlyphFn> glyphs[] = {
      {"glyph_back", back},         {"glyph_close", closeGlyph}, {"glyph_settings", settings},
      {"glyph_sound_on", soundOn},  {"glyph_sound_off", soundOff}, {"glyph_music", music},
      {"glyph_play", play},         {"glyph_user", user},        {"glyph_edit", edit},
      {"glyph_star", starGlyph},    {"glyph_trophy", trophy},    {"glyph_crown", crown},
      {"glyph_wifi_off", wifiOff},  {"glyph_lock", lock},        {"glyph_share", share},
      {"glyph_home", home},         {"glyph_refresh", refresh},  {"glyph_check", check},
      {"glyph_info", info},         {"glyph_robot", robot},      {"glyph_globe", globe},
      {"glyph_friends", friends},   {"glyph_wheel", wheelGlyph}, {"glyph_gift", gift},
  };
  // The function pointer is captured by value because the table is gone once this returns. The Box
  // is built at paint time from the canvas given, so one entry serves different canvas sizes.
  for (auto [name, fn] : glyphs) out.push_back({name, [fn](PaintCanvas& c) { fn(c, Box(c)); }});
}

}  // namespace zx::art

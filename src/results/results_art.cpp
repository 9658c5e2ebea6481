/*
 * Paints the results pictures from plain shapes and puts them in the shared picture set under
 * fixed names. The cup, medal, robot and avatar painters lay out a square of 100 by 100 design
 * units, scale it by the canvas's unit and centre it, so their numbers read as percentages of the
 * square. The glow and the coin work outwards from the canvas's centre instead. Shapes cover what
 * was drawn before them, so the order of calls within a painter matters. registerResultsArt() ties
 * names to painters once and leaves alone a name that already has a picture.
 */
#include "results/results_art.h"

#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "platform/render/picture_library.h"
#include "platform/ui/theme.h"

namespace zx {

namespace {

constexpr float kPi = 3.14159265f;

// Scales the colour channels and keeps alpha. The clamp comes before the narrowing to a byte, so a
// factor above 1 stops at 255 instead of overflowing. With 0.7, a channel of 201 becomes 140.7 and
// is cut to 140.
Color shade(Color c, float f) {
  auto ch = [f](uint8_t v) { return uint8_t(std::clamp(v * f, 0.0f, 255.0f)); };
  return Color(ch(c.r), ch(c.g), ch(c.b), c.a);
}

// The white end of the blend takes the colour's own alpha, so a translucent colour gets paler
// without getting more opaque.
Color lighter(Color c, float t) { return lerp(c, Color(255, 255, 255, c.a), t); }

void registerUnlessPresent(const std::string& name, PictureFn painter) {
  if (!hasPicture(name)) registerPicture(name, std::move(painter));
}

const Color kGoldLight = Color::hex(0xFFE9A0);
const Color kGoldMid = Color::hex(0xFFC23D);
const Color kGoldDeep = Color::hex(0xC97A00);

// A gold cup on a two-step base, with handles and a star on its bowl.
void paintCup(PaintCanvas& c) {
  float u = c.unit();
  // Half of the space left over on each axis. On a 300 by 200 canvas with a unit of 2 the square
  // is 200 wide, so it starts at x 50, y 0.
  Vec2 o{(c.width() - 100 * u) * 0.5f, (c.height() - 100 * u) * 0.5f};
  auto P = [&](float x, float y) { return Vec2{o.x + x * u, o.y + y * u}; };
  Paint gold = Paint::linear(P(20, 0), kGoldLight, P(80, 0), kGoldDeep);
  Color line = shade(kGoldDeep, 0.7f);
  // Handles.
  c.strokeCircle(P(22, 30), 11 * u, 5 * u, Paint::solid(line));
  c.strokeCircle(P(78, 30), 11 * u, 5 * u, Paint::solid(line));
  // The same circles again with a thinner stroke: 3 units over 5 leave dark edges on the handles.
  c.strokeCircle(P(22, 30), 11 * u, 3 * u, Paint::solid(kGoldMid));
  c.strokeCircle(P(78, 30), 11 * u, 3 * u, Paint::solid(kGoldMid));
  // Bowl: a rim and a body narrowing into the stem.
  std::vector<Vec2> bowl = {P(20, 14), P(80, 14), P(78, 34), P(70, 50), P(58, 58), P(42, 58), P(30, 50), P(22, 34)};
  std::vector<Vec2> outline;
  // Grows the bowl about the point (50, 36), by 5% across and 6% down, for a dark border. The
  // corner (20, 14) moves to (18.5, 12.68). It has to be filled before the bowl, or it would hide
  // the gold.
  for (Vec2 p : bowl) outline.push_back({o.x + 50 * u + (p.x - o.x - 50 * u) * 1.05f, o.y + 36 * u + (p.y - o.y - 36 * u) * 1.06f});
  c.fillPolygon(outline, Paint::solid(line));
  c.fillPolygon(bowl, gold);
  c.fillRoundedRect({P(17, 10).x, P(17, 10).y, 66 * u, 8 * u}, 4 * u, Paint::solid(line));
  c.fillRoundedRect({P(18, 11).x, P(18, 11).y, 64 * u, 6 * u}, 3 * u, Paint::linear(P(0, 11), kGoldLight, P(0, 17), kGoldMid));
  // Stem and base.
  c.fillRoundedRect({P(44, 56).x, P(44, 56).y, 12 * u, 16 * u}, 2 * u, gold);
  // The stem runs from 56 to 72 and this step starts at 70, so the overlap leaves no gap between
  // them.
  c.fillRoundedRect({P(34, 70).x, P(34, 70).y, 32 * u, 9 * u}, 3 * u, Paint::solid(line));
  c.fillRoundedRect({P(35, 71).x, P(35, 71).y, 30 * u, 7 * u}, 3 * u, gold);
  c.fillRoundedRect({P(26, 79).x, P(26, 79).y, 48 * u, 14 * u}, 4 * u, Paint::solid(Color::hex(0x6A2FC0)));
  c.fillRoundedRect({P(27, 80).x, P(27, 80).y, 46 * u, 6 * u}, 3 * u, Paint::solid(Color::hex(0x8A4DFF)));
  // Star and shine.
  std::vector<Vec2> star;
  // Ten corners, 36 degrees apart, alternate between the outer and inner radius to make five
  // points. Taking off a quarter turn puts the first corner straight up, at (50, 22), because y
  // grows downwards.
  for (int i = 0; i < 10; ++i) {
    float a = float(i) * kPi / 5 - kPi / 2, r = (i % 2 == 0) ? 11.0f : 4.8f;
    star.push_back(P(50 + r * std::cos(a), 33 + r * std::sin(a)));
  }
  c.fillPolygon(star, Paint::solid(Color(255, 255, 255, 235)));
  c.fillEllipse(P(31, 28), {3.5f * u, 9 * u}, Paint::solid(Color(255, 255, 255, 110)));
}

// A medal on a ribbon: gold, silver, bronze, then plain.
void paintMedal(PaintCanvas& c, int place) {
  float u = c.unit();
  Vec2 o{(c.width() - 100 * u) * 0.5f, (c.height() - 100 * u) * 0.5f};
  auto P = [&](float x, float y) { return Vec2{o.x + x * u, o.y + y * u}; };
  const Color metals[] = {kGoldMid, Color::hex(0xC9D3E0), Color::hex(0xE0925A), Color::hex(0xB7B1C9)};
  // Place 1 takes index 0. Places past 4 get the plain metal and places below 1 get gold, but the
  // number drawn on the medal is the place as given.
  Color metal = metals[std::clamp(place - 1, 0, 3)];
  // The ribbon goes first so that the disc, whose top is at 32, covers the tails ending between 44
  // and 48.
  c.fillPolygon({P(24, 2), P(44, 2), P(58, 44), P(40, 48)}, Paint::solid(theme::kPink));
  c.fillPolygon({P(76, 2), P(56, 2), P(42, 44), P(60, 48)}, Paint::solid(theme::kPurple));
  c.fillCircle(P(50, 64), 32 * u, Paint::solid(shade(metal, 0.62f)));
  c.fillCircle(P(50, 64), 29 * u, Paint::linear(P(0, 36), lighter(metal, 0.45f), P(0, 92), shade(metal, 0.85f)));
  c.strokeCircle(P(50, 64), 22 * u, 2.5f * u, Paint::solid(Color(255, 255, 255, 120)));
  c.drawText(std::to_string(place), P(50, 65), 30 * u, true, shade(metal, 0.5f));
}

// Rays of soft light for a glow behind a prize.
void paintSpark(PaintCanvas& c) {
  float u = c.unit();
  Vec2 m = c.center();
  // The glow fades to zero alpha exactly at its radius, so no edge shows.
  c.fillCircle(m, 36 * u, Paint::radial(m, Color(255, 255, 255, 170), 36 * u, Color(255, 255, 255, 0)));
  for (int i = 0; i < 12; ++i) {
    // Twelve rays start 30 degrees apart and fill the circle. Each is 11 degrees wide with a gap
    // of 19, and the last runs from 330 to 341.
    float a0 = float(i) * 30.0f, a1 = a0 + 11.0f;
    c.fillPie(m, 50 * u, a0, a1, Paint::radial(m, Color(255, 255, 255, 140), 50 * u, Color(255, 255, 255, 0)));
  }
}

// The bright face sits 2 units above the centre of the dark disc, so the dark edge is 1 unit at
// the top and 5 at the bottom, which makes the coin look thick. The ring and the sign are moved up
// with the face.
void paintCoin(PaintCanvas& c) {
  float u = c.unit();
  Vec2 m = c.center();
  c.fillCircle(m, 47 * u, Paint::solid(kGoldDeep));
  c.fillCircle({m.x, m.y - 2 * u}, 44 * u, Paint::linear({0, m.y - 44 * u}, kGoldLight, {0, m.y + 44 * u}, kGoldMid));
  c.strokeCircle({m.x, m.y - 2 * u}, 33 * u, 4 * u, Paint::solid(shade(kGoldMid, 0.85f)));
  c.drawText("$", {m.x, m.y - 2 * u}, 42 * u, true, shade(kGoldDeep, 0.85f));
}

// The computer: a friendly robot head.
void paintRobot(PaintCanvas& c) {
  float u = c.unit();
  Vec2 o{(c.width() - 100 * u) * 0.5f, (c.height() - 100 * u) * 0.5f};
  auto R = [&](float x, float y, float w, float h) { return RectF{o.x + x * u, o.y + y * u, w * u, h * u}; };
  auto P = [&](float x, float y) { return Vec2{o.x + x * u, o.y + y * u}; };
  Color steel = Color::hex(0x8FA3C8), dark = Color::hex(0x3A4A6E);
  // Antenna and ears come before the head, which covers their inner ends: the antenna reaches 22
  // and the head starts at 20.
  c.line(P(50, 8), P(50, 22), 4 * u, Paint::solid(dark));
  c.fillCircle(P(50, 8), 6 * u, Paint::solid(theme::kPink));
  c.fillRoundedRect(R(8, 40, 10, 26), 4 * u, Paint::solid(dark));
  c.fillRoundedRect(R(82, 40, 10, 26), 4 * u, Paint::solid(dark));
  c.fillRoundedRect(R(14, 20, 72, 68), 18 * u, Paint::solid(dark));
  c.fillRoundedRect(R(17, 23, 66, 62), 15 * u, Paint::linear(P(0, 23), lighter(steel, 0.4f), P(0, 85), steel));
  c.fillRoundedRect(R(24, 34, 52, 28), 12 * u, Paint::solid(Color::hex(0x1E2A48)));
  c.fillCircle(P(38, 48), 7 * u, Paint::solid(Color::hex(0x5BF0FF)));
  c.fillCircle(P(62, 48), 7 * u, Paint::solid(Color::hex(0x5BF0FF)));
  c.fillCircle(P(36, 46), 2.5f * u, Paint::solid(Color(255, 255, 255, 220)));
  c.fillCircle(P(60, 46), 2.5f * u, Paint::solid(Color(255, 255, 255, 220)));
  // Teeth 6 wide every 9.5 units: they start at 33, 42.5, 52 and 61.5.
  for (int i = 0; i < 4; ++i) c.fillRoundedRect(R(33 + i * 9.5f, 70, 6, 8), 2 * u, Paint::solid(dark));
}

// A person on a coloured disc; the variants differ in colours and hair.
void paintAvatar(PaintCanvas& c, Color disc, Color hair, Color shirt, int style) {
  float u = c.unit();
  Vec2 o{(c.width() - 100 * u) * 0.5f, (c.height() - 100 * u) * 0.5f};
  auto P = [&](float x, float y) { return Vec2{o.x + x * u, o.y + y * u}; };
  c.fillCircle(P(50, 50), 49 * u, Paint::linear(P(0, 0), lighter(disc, 0.25f), P(0, 100), disc));
  // Shoulders, clipped to the disc by drawing them inside it.
  c.fillSdf({o.x, o.y, 100 * u, 100 * u}, Paint::solid(shirt), [&](Vec2 p) {
    float dx = (p.x - P(50, 50).x) / u, dy = (p.y - P(50, 50).y) / u;
    // Signed distance to the disc's edge in design units, negative inside.
    float inDisc = std::sqrt(dx * dx + dy * dy) - 49;
    float ex = (p.x - P(50, 98).x) / u, ey = (p.y - P(50, 98).y) / u;
    // The shoulders are an ellipse centred at (50, 98), 34 units to each side and 26 up. The
    // result is zero on its edge and negative inside, but a true distance only straight above or
    // below the centre.
    float body = std::sqrt(ex * ex / (34.0f * 34.0f) + ey * ey / (26.0f * 26.0f)) * 26 - 26;
    // The larger of the two is negative only where a point lies inside both shapes, which does the
    // clipping. At (50, 100) the ellipse gives -24 but the disc gives 1, so nothing is painted.
    // Multiplying by the unit turns the result back into canvas lengths.
    return std::max(inDisc, body) * u;
  });
  Color skin = Color::hex(0xFFD3AE);
  c.fillRoundedRect({P(43, 60).x, P(43, 60).y, 14 * u, 12 * u}, 4 * u, Paint::solid(shade(skin, 0.92f)));
  // Goes between the neck and the face: it hides the neck, and the face then covers its middle.
  if (style == 2) c.fillRoundedRect({P(24, 30).x, P(24, 30).y, 52 * u, 44 * u}, 20 * u, Paint::solid(hair));  // long hair
  c.fillCircle(P(50, 44), 21 * u, Paint::solid(skin));
  // Hair on top.
  if (style == 1) {
    c.fillCircle(P(50, 30), 16 * u, Paint::solid(hair));  // bun
    c.fillEllipse(P(50, 32), {21 * u, 10 * u}, Paint::solid(hair));
  } else {
    // Style 2 gets this fringe as well as the long hair behind the face.
    c.fillEllipse(P(50, 30), {22 * u, 12 * u}, Paint::solid(hair));
  }
  c.fillCircle(P(42, 46), 2.6f * u, Paint::solid(Color::hex(0x3A2350)));
  c.fillCircle(P(58, 46), 2.6f * u, Paint::solid(Color::hex(0x3A2350)));
  c.strokePolyline({P(43, 54), P(50, 58), P(57, 54)}, 2.4f * u, Paint::solid(Color::hex(0xC0506A)));
}

}  // namespace

// May be called repeatedly and from several threads: the work runs once, and other callers wait
// until it is done.
void registerResultsArt() {
  static std::once_flag once;
  std::call_once(once, [] {
    registerUnlessPresent("winner_cup", paintCup);
    for (int i = 1; i <= 4; ++i)
      registerUnlessPresent("medal_" + std::to_string(i), [i](PaintCanvas& c) { paintMedal(c, i); });
    registerUnlessPresent("spark", paintSpark);
    registerUnlessPresent("coin", paintCoin);
    registerUnlessPresent("glyph_robot", paintRobot);
    registerUnlessPresent("avatar_guest", [](PaintCanvas& c) {
      paintAvatar(c, Color::hex(0x8F88A6), Color::hex(0x5A4A7A), Color::hex(0xB7B1C9), 0);
    });
    const Color discs[] = {Color::hex(0xFF7A45), Color::hex(0x36C5F0), Color::hex(0x2FD37A), Color::hex(0xFF4F9A),
                           Color::hex(0xA06BFF), Color::hex(0xFFC23D), Color::hex(0x4C6FFF), Color::hex(0xFF5A5F),
                           Color::hex(0x1FBFA8), Color::hex(0xC56BFF)};
    const Color hairs[] = {Color::hex(0x3B2416), Color::hex(0xE0A03A), Color::hex(0x1E1A2E), Color::hex(0x8A3B1C)};
    for (int i = 0; i < 10; ++i) {
      // The shirt takes the disc colour three places further on, wrapping round, with 15% white
      // mixed in, so it differs from the avatar's own disc. Avatar 8 uses entry 1.
      Color disc = discs[i], hair = hairs[i % 4], shirt = lerp(discs[(i + 3) % 10], Color(255, 255, 255), 0.15f);
      // Three styles against four hair colours repeat as a pair only after twelve, so the ten
      // avatars all differ in hair.
      int style = i % 3;
      // The colours are captured by value because the painter can run after these local arrays are
      // gone.
      registerUnlessPresent("avatar_" + std::to_string(i),
                            [disc, hair, shirt, style](PaintCanvas& c) { paintAvatar(c, disc, hair, shirt, style); });
    }
  });
}

}  // namespace zx

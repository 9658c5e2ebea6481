/*
 * Paints the bingo balls and the free centre's star in code and registers them as named pictures.
 * registerBingoArt ties each column's colour to the shared ball painter, then adds the bingo
 * pictures to the art set. Both painters measure in the canvas unit and build up layers from back
 * to front, so the order of their fills matters.
 */
#include "party/bingo/bingo_art.h"

#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "party/bingo/bingo_board.h"
#include "platform/render/picture_library.h"
#include "shell/art/shell_art.h"

namespace zx {

namespace {

// The blend target takes the colour's own alpha, so shading does not change its transparency.
Color lighter(Color c, float t) { return lerp(c, Color(255, 255, 255, c.a), t); }
Color darker(Color c, float t) { return lerp(c, Color(0, 0, 0, c.a), t); }

// A glossy ball lit from the upper left, with the white disc its number or letter is printed on.
void paintBall(PaintCanvas& c, Color col) {
  float u = c.unit();
  Vec2 m = c.center();
  // The shadow has its own canvas so that the blur softens it alone; the ball is then drawn sharp
  // on top.
  PaintCanvas shadow(c.width(), c.height());
  shadow.fillCircle(m + Vec2{0, 2.6f * u}, 44 * u, Paint::solid(Color(20, 0, 50, 110)));
  shadow.blur(int(std::max(1.0f, 2.2f * u)));
  c.draw(shadow);
  // Shows as a dark rim 1.6 units wide, since the lit ball over it has a radius of 43.4 against
  // 45.
  c.fillCircle(m, 45 * u, Paint::solid(darker(col, 0.38f)));
  c.fillCircle(m, 43.4f * u, Paint::radial(m + Vec2{-15 * u, -17 * u}, lighter(col, 0.5f), 64 * u, darker(col, 0.3f)));
  // A soft light bouncing up from below.
  c.fillEllipse(m + Vec2{0, 31 * u}, {22 * u, 7 * u}, Paint::solid(lighter(col, 0.35f).withAlpha(90)));
  c.fillCircle(m + Vec2{0, 1.2f * u}, 25.5f * u, Paint::solid(Color(0, 0, 0, 45)));
  c.fillCircle(m, 24.5f * u, Paint::linear(m - Vec2{0, 24 * u}, Color(255, 255, 255), m + Vec2{0, 24 * u},
                                           Color::hex(0xE9E4F5)));
  c.fillEllipse(m + Vec2{-18 * u, -27 * u}, {10 * u, 5 * u}, Paint::solid(Color(255, 255, 255, 160)));
  c.fillCircle(m + Vec2{-27 * u, -15 * u}, 3.2f * u, Paint::solid(Color(255, 255, 255, 120)));
}

// Ten points, 36 degrees apart, alternate between the outer and inner radius. The first lies at
// -90 degrees, at (m.x, m.y - outer), so the star stands on two points.
std::vector<Vec2> starPoints(Vec2 m, float outer, float inner) {
  std::vector<Vec2> pts;
  for (int i = 0; i < 10; ++i) {
    float a = float(-3.14159265 / 2 + i * 3.14159265 / 5);
    float r = i % 2 == 0 ? outer : inner;
    pts.push_back({m.x + r * std::cos(a), m.y + r * std::sin(a)});
  }
  return pts;
}

// The free centre's star: gold with a dark rim and a shine, on a soft glow.
void paintFreeStar(PaintCanvas& c) {
  float u = c.unit();
  // A star reaches 47 units up from its middle but only about 38 down, so it is lowered by 3 to
  // look centred.
  Vec2 m = c.center() + Vec2{0, 3 * u};
  PaintCanvas glow(c.width(), c.height());
  glow.fillPolygon(starPoints(m + Vec2{0, 3 * u}, 47 * u, 21 * u), Paint::solid(Color(120, 50, 0, 120)));
  glow.blur(int(std::max(1.0f, 2.5f * u)));
  c.draw(glow);
  c.fillPolygon(starPoints(m, 47 * u, 21 * u), Paint::solid(Color::hex(0xB8600A)));
  c.fillPolygon(starPoints(m, 41 * u, 18 * u),
                Paint::linear(m - Vec2{0, 40 * u}, Color::hex(0xFFF3B0), m + Vec2{0, 36 * u}, Color::hex(0xFFB21E)));
  c.fillEllipse(m + Vec2{-7 * u, -14 * u}, {7 * u, 4 * u}, Paint::solid(Color(255, 255, 255, 170)));
}

}  // namespace

void registerBingoArt() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int col = 0; col < 5; ++col) {
      // Captured by value below, because the painter can run after this loop variable is gone.
      Color color = bingoColumnColor(col);
      registerPicture(bingoColumnBall(col), [color](PaintCanvas& c) { paintBall(c, color); });
    }
    registerPicture("bingo_free", paintFreeStar);
    addToArtSet(art::bingoSetPictures());
  });
}

}  // namespace zx

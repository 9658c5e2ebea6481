// The arena's icon on the menu and the loading screen: three coloured balls in a walled arena and the
// spiky chaser coming for one of them.
#include "arcade/arena/arena_module.h"
#include "shell/art/art_kit.h"

namespace zx::art {

namespace {

void paintArenaIcon(PaintCanvas& c) {
  Box d(c);
  iconTile(c, d, Color::hex(0x1fc8b8));
  // The arena floor, a darker rounded court inside the tile.
  Shape court = box({d(14), d(14), d(72), d(72)}, d(14));
  fill(c, court, Color(10, 60, 70, 110));
  fill(c, court.outline(d(2.2f)), Color(255, 255, 255, 150));
  // The chaser's aim, dotted towards the pink ball.
  for (int i = 0; i < 4; ++i) fill(c, circle(d(33 + i * 7.5f, 66 - i * 6.0f), d(1.7f)), Color(255, 255, 255, 200));
  const struct {
    float x, y, r;
    Color color;
  } balls[] = {{64, 36, 10, Color::hex(0xff4f9a)}, {34, 34, 8, Color::hex(0xffc21a)}, {66, 66, 8, Color::hex(0x3da5ff)}};
  for (auto& b : balls) {
    Shape ball = circle(d(b.x, b.y), d(b.r));
    glossy(c, d, ball, b.color, Gloss{1.6f, 0.8f, 1, 0.4f, 0.15f, 0.35f});
    fill(c, circle(d(b.x + b.r * 0.3f, b.y - b.r * 0.1f), d(b.r * 0.22f)), palette::ink);
  }
  Shape spikes = star(d(27, 72), d(13), d(8.5f), 9, 10);
  glossy(c, d, spikes, Color::hex(0x3a1c8c), Gloss{1.4f, 0.9f, 0.6f, 0.3f, 0.2f, 0.4f});
  fill(c, circle(d(24, 71), d(2.2f)) | circle(d(31, 71), d(2.2f)), Color::hex(0xff4757));
}

}  // namespace

}  // namespace zx::art

namespace zx {

art::PictureList arenaIconPictures() { return {{"icon_arena", art::paintArenaIcon}}; }

}  // namespace zx

// Stack ball's icon on the menu and the loading screen: a ball smashing down a stack of rings.
#include "arcade/stack/stack_module.h"
#include "shell/art/art_kit.h"

namespace zx::art {

namespace {

void paintStackBallIcon(PaintCanvas& c) {
  Box d(c);
  iconTile(c, d, Color::hex(0x22b8e8));
  const Color rings[] = {Color::hex(0xff4f9a), Color::hex(0x8a4dff), Color::hex(0xff4f9a), Color::hex(0x8a4dff)};
  for (int i = 3; i >= 0; --i) {
    float y = 48 + i * 11.0f;
    Shape slab = ellipse(d(50, y + 4), {d(34), d(9)}) | box({d(16), d(y - 1), d(68), d(5)});
    Shape top = ellipse(d(50, y), {d(34), d(9)});
    Shape hole = ellipse(d(50, y), {d(8), d(2.5f)});
    fill(c, slab, darker(rings[i], 0.4f));
    fill(c, top - hole, vertical(top, lighter(rings[i], 0.3f), rings[i]));
    fill(c, hole, darker(rings[i], 0.6f));
    // A black danger segment on every ring.
    fill(c, (top - hole) & pie(d(50, y), d(40), 200, 235).scaledY(d(50, y), 0.27f), Color::hex(0x24203a));
  }
  Shape ball = circle(d(50, 28), d(12));
  glossy(c, d, ball, Color::hex(0xffc21a), Gloss{2, 1, 1, 0.45f, 0.1f, 0.35f});
  // The splash of a smash.
  fill(c, ellipse(d(50, 42), {d(16), d(3)}), Color(255, 230, 120, 150));
}

}  // namespace

}  // namespace zx::art

namespace zx {

art::PictureList stackIconPictures() { return {{"icon_stackball", art::paintStackBallIcon}}; }

}  // namespace zx

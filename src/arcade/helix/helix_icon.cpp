// Colour helix's icon on the menu and the loading screen: coloured rings on a pole.
#include "arcade/helix/helix_module.h"
#include "shell/art/art_kit.h"

namespace zx::art {

namespace {

void paintColorHelixIcon(PaintCanvas& c) {
  Box d(c);
  iconTile(c, d, Color::hex(0xd94ce6));
  Shape pole = box({d(42), d(12), d(16), d(80)}, d(3));
  fill(c, pole, Paint::linear(d(42, 0), Color::hex(0xe9e4ff), d(58, 0), Color::hex(0xa89cd8)));
  const Color rings[] = {Color::hex(0xff4f6a), Color::hex(0xffc21a), Color::hex(0x2fd16b), Color::hex(0x2f9dff)};
  for (int i = 0; i < 4; ++i) {
    float y = 26 + i * 17.0f;
    // A disc seen from the side, with a gap cut out where the ball falls through.
    Shape disc = ellipse(d(50, y), {d(34), d(7)});
    Shape gap = pie(d(50, y), d(40), 110 + i * 60.0f, 150 + i * 60.0f).scaledY(d(50, y), 0.2f);
    Shape ringShape = disc - gap;
    fill(c, ringShape.moved({0, d(3)}), darker(rings[i], 0.35f));
    fill(c, ringShape, vertical(ringShape, lighter(rings[i], 0.3f), rings[i]));
  }
  Shape ball = circle(d(70, 16), d(7));
  glossy(c, d, ball, Color::hex(0xffffff), Gloss{1.5f, 1, 0.8f, 0.1f, 0.12f, 0.3f});
}

}  // namespace

}  // namespace zx::art

namespace zx {

art::PictureList helixIconPictures() { return {{"icon_colorhelix", art::paintColorHelixIcon}}; }

}  // namespace zx

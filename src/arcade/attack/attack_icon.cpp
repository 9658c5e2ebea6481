// Attack ball's icon on the menu and the loading screen: the ball rolling at a spiked obstacle.
#include "arcade/attack/attack_module.h"
#include "shell/art/art_kit.h"

namespace zx::art {

namespace {

void paintAttackIcon(PaintCanvas& c) {
  Box d(c);
  iconTile(c, d, Color::hex(0xff6a3d));
  // Ground strip in perspective.
  Shape ground = polygon({d(30, 60), d(70, 60), d(92, 92), d(8, 92)}) & box({d(4), d(4), d(92), d(92)}, d(22));
  fill(c, ground, vertical(ground, Color::hex(0x5a3cc8), Color::hex(0x2f1f80)));
  for (int i = 0; i < 3; ++i) {
    float y = 66 + i * 9.0f;
    fill(c, capsule(d(50, y), d(50, y + 4), d(1.2f)), Color(255, 255, 255, 160));
  }
  // A spiked obstacle ahead and the ball rolling towards it.
  Vec2 m = d(70, 44);
  Shape spikes = star(m, d(15), d(8), 8, 0);
  fill(c, spikes.grow(d(1.2f)), darker(Color::hex(0x8a8fa8), 0.5f));
  fill(c, spikes, vertical(spikes, Color::hex(0xe8ecf5), Color::hex(0x8a8fa8)));
  fill(c, circle(m, d(6)), Color::hex(0xff4757));
  Shape ball = circle(d(36, 58), d(15));
  glossy(c, d, ball, Color::hex(0x2fd1ff), Gloss{2, 1, 1, 0.45f, 0.12f, 0.4f});
}

}  // namespace

}  // namespace zx::art

namespace zx {

art::PictureList attackIconPictures() { return {{"icon_attack", art::paintAttackIcon}}; }

}  // namespace zx

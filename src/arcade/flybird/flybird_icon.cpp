// Fly bird's icon on the menu and the loading screen: the bird in the sky.
#include "arcade/flybird/flybird_module.h"
#include "shell/art/art_kit.h"

namespace zx::art {

namespace {

void paintFlyBirdIcon(PaintCanvas& c) {
  Box d(c);
  iconTile(c, d, Color::hex(0x35c2ff));
  // Clouds in the sky behind the bird.
  Shape cloud = circle(d(24, 74), d(9)) | circle(d(34, 70), d(11)) | circle(d(44, 76), d(8)) |
                box({d(20), d(74), d(28), d(9)}, d(4));
  fill(c, cloud, Color(255, 255, 255, 200));
  Shape body = ellipse(d(50, 48), {d(25), d(22)});
  glossy(c, d, body, Color::hex(0xffd23f), Gloss{2.5f, 1, 0.8f, 0.4f, 0.15f, 0.35f});
  // Cut to the body shrunk by 2.5 units: the belly ellipse reaches down to y 68 but the shrunk
  // body ends at 67.5, so a rim of body colour stays below it.
  Shape belly = ellipse(d(47, 58), {d(15), d(10)}) & body.grow(-d(2.5f));
  fill(c, belly, Color::hex(0xfff1b8));
  Shape wing = ellipse(d(38, 52), {d(12), d(8)}).rotated(d(38, 52), -20);
  fill(c, wing, Color::hex(0xf5a300));
  // The inner fill is shrunk by 1.8 units, so the darker fill beneath remains as an outline.
  fill(c, wing.grow(-d(1.8f)), vertical(wing, Color::hex(0xffe27a), Color::hex(0xffb52e)));
  Shape beak = polygon({d(70, 44), d(86, 50), d(70, 56)});
  // The beak does it the other way round: the dark shape is grown by 1.2 units and must be painted
  // first, or it would cover the gradient.
  fill(c, beak.grow(d(1.2f)), Color::hex(0xc24a00));
  fill(c, beak, vertical(beak, Color::hex(0xffa04d), Color::hex(0xff6a00)));
  fill(c, circle(d(61, 39), d(7.5f)), Color(255, 255, 255));
  fill(c, circle(d(63, 40), d(4)), palette::ink);
  fill(c, circle(d(64.5f, 38.5f), d(1.4f)), Color(255, 255, 255));
  Shape tuft = ellipse(d(47, 26), {d(3), d(6)}).rotated(d(47, 26), -20) | ellipse(d(52, 25), {d(2.5f), d(5)}).rotated(d(52, 25), 15);
  fill(c, tuft, Color::hex(0xf5a300));
}

}  // namespace

}  // namespace zx::art

namespace zx {

art::PictureList flybirdIconPictures() { return {{"icon_flybird", art::paintFlyBirdIcon}}; }

}  // namespace zx

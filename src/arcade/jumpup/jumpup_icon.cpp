// Jump up's icon on the menu and the loading screen: a ball jumping past sliding bars.
#include "arcade/jumpup/jumpup_module.h"
#include "shell/art/art_kit.h"

namespace zx::art {

namespace {

void paintJumpUpIcon(PaintCanvas& c) {
  Box d(c);
  iconTile(c, d, Color::hex(0x8fd14f));
  const Color bars[] = {Color::hex(0xff4f9a), Color::hex(0x8a4dff), Color::hex(0x2f7dff)};
  const float ys[] = {78, 58, 38}, xs[] = {16, 40, 22}, ws[] = {52, 44, 30};
  for (int i = 0; i < 3; ++i) {
    Shape bar = box({d(xs[i]), d(ys[i]), d(ws[i]), d(8)}, d(4));
    glossy(c, d, bar, bars[i], Gloss{1.5f, 0.8f, 0.6f, 0.3f, 0.1f, 0.35f});
  }
  // Motion streaks under the ball, which is jumping up past the middle bar.
  for (int i = 0; i < 3; ++i)
    fill(c, capsule(d(63 + i * 6, 50 + i * 2), d(63 + i * 6, 64 - i * 2), d(1.3f)), Color(255, 255, 255, 150));
  Shape ball = circle(d(70, 30), d(13));
  glossy(c, d, ball, Color::hex(0xffc21a), Gloss{2, 1, 1, 0.45f, 0.1f, 0.35f});
}

}  // namespace

}  // namespace zx::art

namespace zx {

art::PictureList jumpupIconPictures() { return {{"icon_jumpup", art::paintJumpUpIcon}}; }

}  // namespace zx

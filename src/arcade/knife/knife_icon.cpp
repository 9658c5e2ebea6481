// Knife game's icon on the menu and the loading screen: a knife flying into the turning target.
#include "platform/app/app.h"
#include "arcade/knife/knife_module.h"
#include "shell/art/art_kit.h"

namespace zx::art {

namespace {

const Color kShade(20, 0, 50, 80);

void paintKnifeIcon(PaintCanvas& c) {
  Box d(c);
  iconTile(c, d, Color::hex(0xff3b6b));
  // The knife flies up into the target: drawn first, so the target hides its buried tip.
  Shape blade = polygon({d(50, 44), d(57, 58), d(56, 70), d(44, 70), d(43, 58)});
  Shape guard = box({d(38), d(69), d(24), d(5)}, d(2.5f));
  Shape handle = box({d(44.5f), d(73), d(11), d(19)}, d(4));
  Shape knife = blade | guard | handle;
  dropShadow(c, knife, {0, d(2)}, d(3), kShade);
  fill(c, knife.grow(d(1.3f)), Color::hex(0x2a2440));
  fill(c, blade, Paint::linear(d(43, 0), Color::hex(0xf4f7ff), d(57, 0), Color::hex(0x9aa3bf)));
  fill(c, capsule(d(49, 50), d(49, 68), d(0.8f)), Color(255, 255, 255, 210));
  fill(c, guard, vertical(guard, Color::hex(0xffd84a), Color::hex(0xd08a00)));
  fill(c, handle, vertical(handle, Color::hex(0x5b4bd6), Color::hex(0x34278f)));
  for (float y : {78.0f, 84.0f}) fill(c, capsule(d(46.5f, y), d(53.5f, y), d(0.8f)), Color(255, 255, 255, 90));

  Vec2 m = d(50, 34);
  Shape target = circle(m, d(26));
  dropShadow(c, target, {0, d(2.5f)}, d(3), kShade);
  fill(c, target, Color::hex(0x7a3f12));
  Shape wood = circle(m, d(23.5f));
  fill(c, wood, vertical(wood, Color::hex(0xe8ab68), Color::hex(0xb8733a)));
  for (float r : {17.0f, 10.5f}) fill(c, ring(m, d(r + 0.8f), d(r - 0.8f)), Color(120, 60, 20, 150));
  fill(c, circle(m, d(4.5f)), Color::hex(0xff4757));
  // Wood grain and the knives already thrown.
  for (int i = 0; i < 3; ++i) fill(c, arc(m, d(20.5f), d(0.8f), 210 + i * 25.0f, 225 + i * 25.0f), Color(110, 55, 15, 110));
  for (float a : {-35.0f, 40.0f}) {
    Shape stuck = (box({d(47.5f), d(1), d(5), d(10)}, d(2)) | box({d(45), d(9), d(10), d(3)}, d(1.5f))).rotated(m, a);
    fill(c, stuck.grow(d(1)), Color::hex(0x2a2440));
    fill(c, stuck, Color::hex(0x5b4bd6));
  }
  highlight(c, wood, 0.5f);
}

}  // namespace

}  // namespace zx::art

namespace zx {

art::PictureList knifeIconPictures() { return {{"icon_knife", art::paintKnifeIcon}}; }

}  // namespace zx

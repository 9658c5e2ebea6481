// Bingo in the app's picture set: its icon, the plain ball, the card's cell and the dauber's cross.
#include "party/bingo/bingo_art.h"
#include "shell/art/art_kit.h"
#include "shell/art/art_parts.h"
#include "shell/art/art_pieces.h"

namespace zx::art {

namespace {

void paintBingoIcon(PaintCanvas& c) {
  Box d(c);
  iconTile(c, d, Color::hex(0xff4d6a));
  paintBall(c, d, {50, 50}, 34, Color::hex(0x2f7dff), "7");
}

void paintBingoCell(PaintCanvas& c) {
  float w = float(c.width()), h = float(c.height()), s = std::min(w, h);
  Shape cell = box({s * 0.03f, s * 0.03f, w - s * 0.06f, h - s * 0.08f}, s * 0.18f);
  fill(c, cell.moved({0, s * 0.03f}), Color::hex(0xb9aee6));
  fill(c, cell, Color::hex(0xd9d2f5));
  Shape face = cell.grow(-s * 0.035f);
  fill(c, face, vertical(face, Color(255, 255, 255), Color::hex(0xf0ecfb)));
}

void paintBingoCross(PaintCanvas& c) {
  Box d(c);
  // A dauber stamp with a bold cross over it.
  fill(c, circle(d(50, 50), d(40)), Color(255, 79, 122, 70));
  Shape x = capsule(d(24, 24), d(76, 76), d(9)) | capsule(d(76, 24), d(24, 76), d(9));
  fill(c, x.grow(d(3.5f)), Color(255, 255, 255));
  paintX(c, d, {50, 50}, 33.3f, Color::hex(0xff3d6e));
}

}  // namespace

PictureList bingoSetPictures() {
  PictureList out;
  out.push_back({"icon_bingo", paintBingoIcon});
  out.push_back({"bingo_ball", [](PaintCanvas& c) { paintBall(c, Box(c), {50, 50}, 45, Color::hex(0xff4d6a), ""); }});
  out.push_back({"bingo_cross", paintBingoCross});
  out.push_back({"bingo_cell", paintBingoCell});
  return out;
}

}  // namespace zx::art

// Bingo and tic-tac-toe pieces: the ball, the cell and its mark, the X and O and the board.
#include "shell/art/art_kit.h"
#include "shell/art/art_parts.h"
#include "shell/art/art_pieces.h"

namespace zx::art {

namespace {

// Margins and corners scale with the shorter side, so they keep their proportions in a cell that
// isn't square.
void paintBingoCell(PaintCanvas& c) {
  float w = float(c.width()), h = float(c.height()), s = std::min(w, h);
  Shape cell = box({s * 0.03f, s * 0.03f, w - s * 0.06f, h - s * 0.08f}, s * 0.18f);
  // The darker copy, shifted down by 0.03 of the shorter side, shows as a lip under the cell. It
  // ends 0.02 above the canvas edge because the cell's height leaves room for it.
  fill(c, cell.moved({0, s * 0.03f}), Color::hex(0xb9aee6));
  fill(c, cell, Color::hex(0xd9d2f5));
  Shape face = cell.grow(-s * 0.035f);
  fill(c, face, vertical(face, Color(255, 255, 255), Color::hex(0xf0ecfb)));
}

void paintBingoCross(PaintCanvas& c) {
  Box d(c);
  // A dauber stamp with a bold cross over it.
  fill(c, circle(d(50, 50), d(40)), Color(255, 79, 122, 70));
  // This shape only supplies the white border, grown by 3.5 units; the coloured cross comes from
  // paintX on top.
  Shape x = capsule(d(24, 24), d(76, 76), d(9)) | capsule(d(76, 24), d(24, 76), d(9));
  fill(c, x.grow(d(3.5f)), Color(255, 255, 255));
  paintX(c, d, {50, 50}, 33.3f, Color::hex(0xff3d6e));
}

void paintBoard(PaintCanvas& c) {
  float w = float(c.width()), h = float(c.height()), s = std::min(w, h);
  Shape board = box({s * 0.02f, s * 0.02f, w - s * 0.04f, h - s * 0.04f}, s * 0.08f);
  fill(c, board, Color(255, 255, 255, 46));
  fill(c, board.outline(s * 0.012f), Color(255, 255, 255, 110));
  float lw = s * 0.028f;
  // Lines lie at the thirds: on a 300 by 300 canvas at 100 and 200, running from 21 to 279. They
  // are joined into one shape so that the translucent white isn't laid on twice where they cross.
  Shape grid = capsule({w / 3, h * 0.07f}, {w / 3, h * 0.93f}, lw) | capsule({w * 2 / 3, h * 0.07f}, {w * 2 / 3, h * 0.93f}, lw) |
               capsule({w * 0.07f, h / 3}, {w * 0.93f, h / 3}, lw) | capsule({w * 0.07f, h * 2 / 3}, {w * 0.93f, h * 2 / 3}, lw);
  fill(c, grid.moved({0, s * 0.01f}), Color(20, 0, 60, 80));
  fill(c, grid, Color(255, 255, 255, 235));
}

}  // namespace

// Only names and painters are stored here; each painter takes its size from the canvas it is given
// later.
void addBoards(PictureList& out) {
  out.push_back({"bingo_ball", [](PaintCanvas& c) { paintBall(c, Box(c), {50, 50}, 45, Color::hex(0xff4d6a), ""); }});
  out.push_back({"bingo_cross", paintBingoCross});
  out.push_back({"bingo_cell", paintBingoCell});
  out.push_back({"mark_x", [](PaintCanvas& c) { paintX(c, Box(c), {50, 50}, 44); }});
  out.push_back({"mark_o", [](PaintCanvas& c) { paintO(c, Box(c), {50, 50}, 42); }});
  out.push_back({"ttt_board", paintBoard});
}

}  // namespace zx::art

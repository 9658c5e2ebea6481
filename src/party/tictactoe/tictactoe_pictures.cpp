// Tic-tac-toe in the app's picture set: its icon, the X and O marks and the board.
#include "party/tictactoe/tictactoe_art.h"
#include "shell/art/art_kit.h"
#include "shell/art/art_parts.h"
#include "shell/art/art_pieces.h"

namespace zx::art {

namespace {

const Color kShade(20, 0, 50, 80);

// Later paint covers earlier, so the order is tile, grid shadow, grid, marks. The bars at 39 and
// 61 span 20 to 80, which puts the middles of the cells near 29, 50 and 71, where the marks go.
void paintTicTacToeIcon(PaintCanvas& c) {
  Box d(c);
  iconTile(c, d, palette::sky);
  Shape grid = capsule(d(39, 20), d(39, 80), d(2.6f)) | capsule(d(61, 20), d(61, 80), d(2.6f)) |
               capsule(d(20, 39), d(80, 39), d(2.6f)) | capsule(d(20, 61), d(80, 61), d(2.6f));
  dropShadow(c, grid, {0, d(1.5f)}, d(2), kShade);
  fill(c, grid, Color(255, 255, 255, 235));
  paintX(c, d, {29, 29}, 9.5f);
  paintO(c, d, {50, 50}, 9.5f);
  paintX(c, d, {71, 71}, 9.5f);
  paintO(c, d, {71, 29}, 9.5f);
}

// Bars are placed by width and height separately, so they stay at the thirds of a canvas that is
// not square, while thickness and margins follow the shorter side. At 870 by 870 the bars lie at
// 290 and 580.
void paintBoard(PaintCanvas& c) {
  float w = float(c.width()), h = float(c.height()), s = std::min(w, h);
  Shape board = box({s * 0.02f, s * 0.02f, w - s * 0.04f, h - s * 0.04f}, s * 0.08f);
  fill(c, board, Color(255, 255, 255, 46));
  fill(c, board.outline(s * 0.012f), Color(255, 255, 255, 110));
  float lw = s * 0.028f;
  Shape grid = capsule({w / 3, h * 0.07f}, {w / 3, h * 0.93f}, lw) | capsule({w * 2 / 3, h * 0.07f}, {w * 2 / 3, h * 0.93f}, lw) |
               capsule({w * 0.07f, h / 3}, {w * 0.93f, h / 3}, lw) | capsule({w * 0.07f, h * 2 / 3}, {w * 0.93f, h * 2 / 3}, lw);
  // The shadow is the grid's own shape shifted slightly, and must be filled before the white grid.
  fill(c, grid.moved({0, s * 0.01f}), Color(20, 0, 60, 80));
  fill(c, grid, Color(255, 255, 255, 235));
}

}  // namespace

// Scenes ask for these pictures by name, as boardFrame does for "ttt_board", so a renamed entry
// must be renamed there as well.
PictureList ticTacToeSetPictures() {
  PictureList out;
  out.push_back({"icon_tictactoe", paintTicTacToeIcon});
  out.push_back({"mark_x", [](PaintCanvas& c) { paintX(c, Box(c), {50, 50}, 44); }});
  out.push_back({"mark_o", [](PaintCanvas& c) { paintO(c, Box(c), {50, 50}, 42); }});
  out.push_back({"ttt_board", paintBoard});
  return out;
}

}  // namespace zx::art

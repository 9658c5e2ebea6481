#pragma once
// Tic-tac-toe's pictures, painted by code. Its part of the app's picture set (icon, marks, board; see
// tictactoe_pictures.cpp), and pictures only its screens use: the winning-line strokes of crosses and
// circles. Registered once at start-up.
#include "shell/art/art_parts.h"

namespace zx {

inline constexpr const char* kCrossWinLinePicture = "ttt_line_x";
inline constexpr const char* kCircleWinLinePicture = "ttt_line_o";

void registerTicTacToePictures();

namespace art {
PictureList ticTacToeSetPictures();
}

}  // namespace zx

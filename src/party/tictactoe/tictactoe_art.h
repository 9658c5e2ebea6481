#pragma once
// Pictures of tic-tac-toe that only this game uses: the winning-line strokes of crosses and circles.
// Painted by code, registered once at start-up.
namespace zx {

inline constexpr const char* kCrossWinLinePicture = "ttt_line_x";
inline constexpr const char* kCircleWinLinePicture = "ttt_line_o";

void registerTicTacToePictures();

}  // namespace zx

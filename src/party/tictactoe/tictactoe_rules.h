#pragma once
// The pure rules of tic-tac-toe against the computer: the cell numbering, the two tables of lines, the
// line checks and the computer's depth-scored search. The scene's controller keeps the board in the
// texts of its cells; these functions work on the same board written as bit masks, so the search runs
// without touching any object and without allocating, and without scoring again a position it has reached by another order of moves.
#include <array>
#include <cstdint>
#include <string_view>

namespace zx::ttt {

// Cells 0..8 in row-major order: 0 1 2 / 3 4 5 / 6 7 8.
inline constexpr int kCells = 9;
using Line = std::array<int, 3>;

// The order the text line check visits the lines in: rows, columns, diagonal 0-4-8, diagonal 6-4-2.
inline constexpr std::array<Line, 8> kTextLines = {{
    {0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6}, {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {6, 4, 2}}};

// The numbering of the winning-line pictures.
inline constexpr std::array<Line, 8> kPictureLines = {{
    {0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6}, {1, 4, 7}, {2, 5, 8}, {2, 4, 6}, {0, 4, 8}}};

// The marks a cell's text can hold. A circle cell whose picture has taken over holds a single space: it
// is still the computer's circle, and the search and the line checks count it as one.
inline constexpr std::string_view kCross = "X";
inline constexpr std::string_view kCircle = "O";
inline constexpr std::string_view kTaken = " ";

// A board as three masks of cells (bit i = cell i). A circle counts whether it is still written "O" or
// its picture has taken it over (" "); `taken` holds cells occupied by any other text, a mark of neither
// side.
struct Position {
  uint16_t crosses = 0;
  uint16_t circles = 0;
  uint16_t taken = 0;

  uint16_t occupied() const { return uint16_t(crosses | circles | taken); }
  bool isEmpty(int cell) const { return !(occupied() & (1u << cell)); }
  // Reads one cell's text: "X", "O" or a single space (a circle), "" (free).
  void set(int cell, std::string_view text);
  static Position fromTexts(const std::array<std::string_view, kCells>& texts);
};

inline constexpr uint16_t bit(int cell) { return uint16_t(1u << cell); }

// Whether the cells of `marks` hold a complete line (any of the eight).
bool hasLine(uint16_t marks);
// The first line of kTextLines that `marks` completes, or -1.
int firstTextLine(uint16_t marks);
// Every picture line that `marks` completes, as a mask of line numbers (bit k = kPictureLines[k]).
uint8_t pictureLines(uint16_t marks);

// The corner the opening shortcut takes for a draw r of 0..3: 0 -> cell 0, 1 -> 6, 2 -> 2, 3 -> 8.
int cornerForDraw(int r);

struct SearchResult {
  int score = 0;
  int cell = -1;          // -1: no cell (the board had no free field)
  bool shortcut = false;  // the opening shortcut chose the cell; `score` means nothing then
};

// Draws r uniformly from 0..3 for the opening shortcut.
struct CornerDraw {
  virtual ~CornerDraw() = default;
  virtual int draw() = 0;
};

// Whether the opening shortcuts choose the cell (when on) on a board with `fieldsLeft` free cells.
inline constexpr bool isOpening(int fieldsLeft) { return fieldsLeft == 9 || fieldsLeft == 8; }
// The opening shortcut's cell: on a board with one mark the centre if it is free, else a random corner
// drawn from `corners` (cell 0 without one).
int openingCell(int fieldsLeft, bool centreFree, CornerDraw* corners);

// The computer's search from `depth` for the side to move. Crosses maximise and circles minimise the
// score; a move that completes a line scores 10 - depth for crosses and -(10 - depth) for circles, and
// ends its level; a full board without a line scores 0. Cells are tried 0 to 8 and ties keep the lower
// cell. `fieldsLeft` is the controller's count of free cells. With `useShortcuts` an empty board gets a
// random corner, and a board with one mark gets the centre if it is free, else a random corner.
SearchResult search(const Position& board, bool crossesToMove, int fieldsLeft, int depth, bool useShortcuts,
                    CornerDraw* corners);

// The score a line made at `depth` is worth for the side that made it.
inline constexpr int lineScore(bool crosses, int depth) { return crosses ? 10 - depth : -(10 - depth); }

}  // namespace zx::ttt

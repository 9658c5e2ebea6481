#pragma once
// The parts both tic-tac-toe scenes are built from (against the computer and online): the title bar, a player's card,
// the board's frame and grid, a mark picture that pops onto its cell, and the winning-line stroke that
// sweeps across its three cells. Sizes are reference pixels.
#include <functional>
#include <string>

#include "platform/ui/builder.h"

namespace zx::tictactoe {

inline constexpr float kBoardSide = 870, kCellSide = kBoardSide / 3;

// The rectangle of the given size around a centre point.
RectF aroundCentre(Vec2 centre, Vec2 size);
// The centre of cell 0..8 on the board.
Vec2 cellCentre(int cell);

// The top bar's left side: the home button ("HomeButtonclicked", calling `home`), the game's icon and title.
struct TitleBar {
  ui::Button* home;
  ui::Image* icon;
  ui::Text* title;
};
TitleBar titleBar(GameObject* screen, std::function<void()> home);

// One player's card: a round picture, the name, and the mark the player plays with its side's name.
struct PlayerCard {
  ui::Image* card;
  ui::Image* avatar;
  ui::Text* name;
  ui::Image* mark;
};
PlayerCard playerCard(GameObject* screen, const std::string& name, RectF where, const std::string& mark,
                      const std::string& side);

// The board at `where` (a square of kBoardSide): its translucent card and the grid. Returns the board's
// object, which cells, marks and lines go into.
GameObject* boardFrame(GameObject* screen, RectF where);

// The mark picture of a cell ("mark_x" or "mark_o"), hidden until shown; it pops in with a sound.
ui::Image* markPicture(GameObject* layer, const std::string& name, const std::string& sprite, int cell);

// The winning-line picture of picture line `line`: a stroke through its three cells, sweeping from the
// first, hidden until shown.
ui::Image* winLine(GameObject* layer, const std::string& name, const char* sprite, int line);

}  // namespace zx::tictactoe

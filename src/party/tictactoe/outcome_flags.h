#pragma once
// How the last tic-tac-toe game ended, handed to the results screens instead of a score. Kept per app,
// like the rest of the games' process-wide state.
namespace zx {

class App;

// Against the computer.
struct TicTacToeSingleOutcome {
  bool Player_Win = false;
  bool CPU_Win = false;
  bool Draw = false;
};

// Online: the first player plays crosses (the room's master when the game started; after a lost
// connection the master may be the other player, so the flags are read with localPlayedCrosses).
struct TicTacToeTwoPlayerOutcome {
  bool firstplayerwin = false;
  bool secondplayerwin = false;
  bool Draw = false;
  bool localPlayedCrosses = false;
};

TicTacToeSingleOutcome& ticTacToeSingleOutcome(App& app);
TicTacToeTwoPlayerOutcome& ticTacToeTwoPlayerOutcome(App& app);

}  // namespace zx

#pragma once
// Playing tic-tac-toe against the computer through the automation commands.
#include <gtest/gtest.h>

#include <string>

#include "party/tictactoe/outcome_flags.h"
#include "party/tictactoe/tictactoe_controller.h"
#include "party/tictactoe/tictactoe_settings.h"
#include "platform/core/single_instance.h"
#include "shell/scene_names.h"
#include "support/harness.h"

namespace zx::test {

inline std::string cellName(int i) { return "buttons[" + std::to_string(i) + "]"; }

// The board as the cells' mark texts: 'X', 'O', '_' (a circle taken over by its picture) or '.'.
inline std::string board(Harness& h) {
  std::string out;
  for (int i = 0; i < 9; ++i) {
    std::string t = h.text(cellName(i));
    out += t.empty() ? '.' : t == " " ? '_' : t[0];
  }
  return out;
}

inline TicTacToeSingleOutcome& outcome(Harness& h) { return ticTacToeSingleOutcome(h.app()); }

inline TicTacToeController* controller(Harness& h) {
  return h.app().world().findComponent<TicTacToeController>(true);
}
inline TicTacToeSettings* settings(Harness& h) { return h.app().world().findComponent<TicTacToeSettings>(true); }

// From the menu as a player goes: party games, tic-tac-toe, against the computer, the loading screen.
inline void enterFromMenu(Harness& h) {
  h.closeRatePanel();
  h.tap("SelectYourMood(1)");
  h.tap("OnTicTacToeGameButtonClick");
  h.tap("OnClickVsComputer");
  for (int i = 0; i < 80 && h.scene() != scene::kTicTacToeSingle; ++i) h.advance(0.1);
  ASSERT_EQ(h.scene(), scene::kTicTacToeSingle);
  h.advance(1.0);  // the side panel slides away
}

// Straight into the scene (the edge cases, which need no trip through the menu), with the game's name
// stored as the menu stores it, so the results screen knows which game ended.
inline void openScene(Harness& h) {
  h.ok({{"cmd", "setpref"}, {"key", "GameName"}, {"type", "string"}, {"value", "Tic Tac Toe"}});
  h.app().scenes().load(scene::kTicTacToeSingle);
  h.advance(1.0);
  ASSERT_EQ(h.scene(), scene::kTicTacToeSingle);
}

// Flips one of the side panel's "computer plays" switches ("p1AiToggle", "p2AiToggle") as a player
// does: open the panel, tap the switch, close the panel.
inline void switchComputerSide(Harness& h, const std::string& toggle) {
  h.tap("showButton");
  h.advance(1.0);
  h.tap(toggle);
  h.tap("hideButton");
  h.advance(1.0);
}

// The player's move: the tap, then the half second in which the circle's picture comes up and taps
// are blocked.
inline void play(Harness& h, int cell) {
  auto hit = h.tap(cellName(cell));
  EXPECT_EQ(hit["hit"], cellName(cell)) << "tap on cell " << cell;
  h.advance(0.55);
}

inline bool onResults(Harness& h) { return h.scene() == scene::kWinnersSingle; }

// The title the results screen gives the game, once it has filled in (2 s after it starts).
inline std::string resultsTitle(Harness& h) {
  h.advance(2.1);
  return h.text("winnerTitleText");
}

}  // namespace zx::test

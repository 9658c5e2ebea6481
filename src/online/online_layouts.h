#pragma once
// The online screens of each party game as data, gathered from the game registry: which player counts it
// offers and the names of its panels, so the menu's online half, the lobby controller and the screen
// builder agree on them.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "shell/game_registry.h"

namespace zx {

struct OnlineLayout : OnlineScreenNames {
  std::string game;    // the game's key (its GameName)
  std::string prefix;  // of the lobby controller's fields: "RPS", "Memory", "Quiz", "Bingo", "TicTacToe"
  std::string title;
  std::string icon;
  Color accent;
  std::vector<int> counts;                  // player counts offered online
  std::string onlinePanel;                  // the game's online page
  std::string friendsPanel;                 // the game's friends page
  std::string onlineModePanel;              // first child of the online page (lobby controller's)
  std::string friendsModePanel;             // first child of the friends page (lobby controller's)
  std::string joinInput;                    // the code input of the friends page
  // Index of `count` among the offered counts, -1 when not offered.
  int indexOf(int count) const;
};

// Every party game that plays online, in menu order.
const std::vector<OnlineLayout>& onlineLayouts();
// The layout of the game of `key`; nullptr when none plays online under it (asked every physics step
// while no game is chosen, so it stays quiet).
const OnlineLayout* onlineLayoutFor(const std::string& game);

}  // namespace zx

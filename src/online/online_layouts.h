#pragma once
// The online screens of each party game as data: which player counts it offers and the names of its
// panels, so the menu's online half, the lobby controller and the screen builder agree on them.
#include <string>
#include <vector>

namespace zx {

struct OnlineLayout {
  std::string game;    // GameName: "RPS", "Memory", "Quiz", "Bingo", "Tic Tac Toe"
  std::string prefix;  // of the lobby controller's fields: "RPS", "Memory", "Quiz", "Bingo", "TicTacToe"
  std::vector<int> counts;                  // player counts offered online
  std::vector<std::string> searching;       // searching panel per count (random play)
  std::vector<std::string> timers;          // its countdown label
  std::vector<std::string> friendWaiting;   // friend waiting panel per count
  std::vector<int> roomCodeIndex;           // RoomCodeText display of each friend waiting layout
  std::string onlinePanel;                  // the game's online page
  std::string friendsPanel;                 // the game's friends page
  std::string onlineModePanel;              // first child of the online page (lobby controller's)
  std::string friendsModePanel;             // first child of the friends page (lobby controller's)
  std::string joinInput;                    // the code input of the friends page
  bool ticTacToe() const { return game == "Tic Tac Toe"; }
  // Index of `count` among the offered counts, -1 when not offered.
  int indexOf(int count) const;
};

const std::vector<OnlineLayout>& onlineLayouts();
const OnlineLayout* onlineLayoutFor(const std::string& game);

}  // namespace zx

#pragma once
// The online memory game of a table, read the way a test plays it: each device's game and cards, who has
// the turn, and two face-down cards to pick next.
#include <string>
#include <utility>

#include "party/memory/memory_game_multi_player.h"
#include "party/memory/memory_rules.h"
#include "support/online_table.h"
#include "support/party_online.h"

namespace zx::test {

struct MemoryOnlineBoard {
  OnlineTable& t;

  MemoryGameMultiPlayer& game(size_t i) { return *t[i].app().world().findComponent<MemoryGameMultiPlayer>(); }
  std::string sprite(size_t i, int k) { return t[i].get(std::to_string(k)).value("sprite", ""); }
  bool faceDown(size_t i, int k) {
    auto g = t[i].get(std::to_string(k));
    return g.value("sprite", "") == memory::kCardBack && g.value("interactable", false);
  }
  // The player whose device may pick now, or -1.
  int onTurn() {
    for (size_t i = 0; i < t.size(); ++i)
      if (t[i].scene() == "MemoryGameMultiPlayer" && t[i].active("YourTurnBanner")) return int(i);
    return -1;
  }
  // Waits for a player on turn; -1 when nobody gets it (the game is over for someone).
  int waitForTurn(double limit = 5) {
    int who = -1;
    t.advanceUntil([&] { return (who = onTurn()) >= 0 || t[0].scene() == "WinnersMultiPlayer"; }, limit);
    return who;
  }
  // Two face-down cards on player i's board: a pair, or two of different faces; {-1, -1} when there are none.
  std::pair<int, int> choose(size_t i, bool pair) {
    const auto& board = game(i).gameMemory;
    for (int a = 0; a < memory::kCards; ++a) {
      if (!faceDown(i, a)) continue;
      for (int b = a + 1; b < memory::kCards; ++b)
        if (faceDown(i, b) && (board[size_t(a)] == board[size_t(b)]) == pair) return {a, b};
    }
    return {-1, -1};
  }
};

}  // namespace zx::test

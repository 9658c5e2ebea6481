#pragma once
// Whole online party games on the in-memory room service: every app of a table searches for the same
// game and player count from the menu, as players do, and they meet in the game's online scene; then
// on to the results and the pot.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "platform/net/room_client.h"
#include "platform/prefs/prefs.h"
#include "support/online_table.h"

namespace zx::test {

inline bool allIn(OnlineTable& t, const std::string& scene) {
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i].scene() != scene) return false;
  return true;
}

// Every player of `t` chooses the game and the table's player count (where the game offers a choice)
// and searches. The first one searches alone for a second, so it opens the room the others find.
inline void meetOnline(OnlineTable& t, const std::string& gameButton, const std::string& scene) {
  t.openOnline(gameButton);
  std::string count = "SelectionPlayerButton(" + std::to_string(t.size()) + ")";
  for (size_t i = 0; i < t.size(); ++i)  // tic-tac-toe offers no choice: two players
    if (t[i].cmd({{"cmd", "get"}, {"target", count}}).value("active", false)) t[i].tap(count);
  t[0].tap("OnclickPlayButton");
  t.advance(1.0);
  for (size_t i = 1; i < t.size(); ++i) t[i].tap("OnclickPlayButton");
  ASSERT_TRUE(t.advanceUntil([&] { return allIn(t, scene); }, 30)) << "everyone reached " << scene;
}

// Rock-paper-scissors: player h can pick a hand now.
inline bool canPick(Harness& h) { return h.get("OnClickRock").value("interactable", false); }

// Rock-paper-scissors: waits until `turn` has begun and every player in `players` can pick.
inline void awaitTurn(OnlineTable& t, int turn, std::initializer_list<size_t> players) {
  ASSERT_TRUE(t.advanceUntil(
      [&] {
        for (size_t i : players)
          if (t[i].text("TurnText") != std::to_string(turn) || !canPick(t[i])) return false;
        return true;
      },
      45))
      << "turn " << turn;
}

inline int coins(Harness& h) { return h.app().prefs().getInt("coin"); }
inline int handedOver(Harness& h) { return h.app().prefs().getInt("PlayerScore"); }
inline int actorOf(Harness& h) { return h.app().rooms().localActorNumber(); }

// Waits until everyone is on the results and their decision (2 s in) is taken.
inline void toPaidResults(OnlineTable& t, double limit = 20) {
  ASSERT_TRUE(t.advanceUntil([&] { return allIn(t, "WinnersMultiPlayer"); }, limit)) << "everyone on the results";
  ASSERT_TRUE(t.advanceUntil(
      [&] {
        for (size_t i = 0; i < t.size(); ++i)
          if (t[i].text("winnerTitleText").empty()) return false;
        return true;
      },
      limit))
      << "every results screen decided";
}

// The pot (500 from each player) comes back whole, but for the odd coins of a three-way split.
inline void expectPotSharedOut(OnlineTable& t, int players) {
  int total = 0;
  for (size_t i = 0; i < t.size(); ++i) total += coins(t[i]);
  EXPECT_LE(total, 1500 * int(t.size()) + 500 * players);
  EXPECT_GE(total, 1500 * int(t.size()) + 500 * players - 2);
}

}  // namespace zx::test

// The rules of a turn (against the computer and online) and how button names and the computer's draw
// become picks.
#include <gtest/gtest.h>

#include "party/rps/rps_rules.h"
#include "party/rps/rps_online_rules.h"

namespace zx {
namespace {

using C = GameChoices;
using O = TurnOutcome;

TEST(RpsRules, EveryPairOfPicks) {
  // Rows: the player's pick; columns: the opponent's (NONE, ROCK, PAPER, SCISSORS).
  const C picks[] = {C::NONE, C::ROCK, C::PAPER, C::SCISSORS};
  const O table[4][4] = {
      {O::None, O::None, O::None, O::None},
      {O::None, O::Draw, O::OpponentWins, O::PlayerWins},
      {O::None, O::PlayerWins, O::Draw, O::OpponentWins},
      {O::None, O::OpponentWins, O::PlayerWins, O::Draw},
  };
  for (int p = 0; p < 4; ++p)
    for (int o = 0; o < 4; ++o)
      EXPECT_EQ(judgeTurn(picks[p], picks[o]), table[p][o]) << choiceName(picks[p]) << " vs " << choiceName(picks[o]);
}

TEST(RpsRules, OnlineTurnFromOneDevicesSide) {
  // Rows: this device's hand; columns: the opponent's (None, Rock, Paper, Scissors). A missing pick loses
  // against any hand, and two missing picks draw.
  using R = ResultType;
  const Hand hands[] = {Hand::None, Hand::Rock, Hand::Paper, Hand::Scissors};
  const R table[4][4] = {
      {R::Draw, R::LocalLoss, R::LocalLoss, R::LocalLoss},
      {R::LocalWin, R::Draw, R::LocalLoss, R::LocalWin},
      {R::LocalWin, R::LocalWin, R::Draw, R::LocalLoss},
      {R::LocalWin, R::LocalLoss, R::LocalWin, R::Draw},
  };
  for (int l = 0; l < 4; ++l)
    for (int r = 0; r < 4; ++r) EXPECT_EQ(judgeTurn(hands[l], hands[r]), table[l][r]) << l << " vs " << r;
}

TEST(RpsRules, ThreeWayTurnFromOneDevicesSide) {
  using R = ResultType;
  const Hand N = Hand::None, r = Hand::Rock, p = Hand::Paper, s = Hand::Scissors;
  struct Row {
    Hand local, a, b;
    R result;
    const char* why;
  };
  const Row rows[] = {
      {r, r, s, R::LocalWin, "rock, rock, scissors: both rock players win"},
      {s, r, r, R::LocalLoss, "... and the scissors player loses"},
      {r, p, s, R::Draw, "all three hands: a draw"},
      {p, p, p, R::Draw, "all alike: a draw"},
      {r, s, N, R::Draw, "two hands and no pick are three values"},
      {N, r, s, R::Draw, "the same from the side without a pick"},
      {r, N, N, R::LocalWin, "a pick beats two missing picks"},
      {N, r, N, R::LocalLoss, "no pick against a pick loses"},
      {N, N, N, R::Draw, "nobody picked"},
      {p, p, r, R::LocalWin, "paper with paper beats rock"},
      {r, r, p, R::LocalLoss, "rock with rock is beaten by paper"},
      {s, N, s, R::LocalWin, "the same hand and no pick: the hands win"},
      {p, s, s, R::LocalLoss, "scissors twice cut paper"},
  };
  for (const Row& row : rows) EXPECT_EQ(judgeTurnAmong(row.local, {row.a, row.b}), row.result) << row.why;
  // With one opponent left in the game, the three-way rule is the rule for two.
  for (Hand l : {N, r, p, s})
    for (Hand o : {N, r, p, s}) EXPECT_EQ(judgeTurnAmong(l, {o}), judgeTurn(l, o)) << int(l) << " vs " << int(o);
  // A move byte that is no hand counts as no pick.
  EXPECT_EQ(handFromByte(2), p);
  for (int64_t odd : {0, 4, 255, -1}) EXPECT_EQ(handFromByte(odd), N) << odd;
}

TEST(RpsRules, ButtonNamesAndComputerDraws) {
  EXPECT_EQ(choiceFromName("Rock"), C::ROCK);
  EXPECT_EQ(choiceFromName("Paper"), C::PAPER);
  EXPECT_EQ(choiceFromName("Scissors"), C::SCISSORS);
  for (const char* other : {"rock", "Scissor", "", "RockButton", "Paper "}) EXPECT_EQ(choiceFromName(other), C::NONE) << other;
  EXPECT_EQ(choiceFromDraw(0), C::ROCK);
  EXPECT_EQ(choiceFromDraw(1), C::PAPER);
  EXPECT_EQ(choiceFromDraw(2), C::SCISSORS);
  EXPECT_EQ(choiceFromDraw(3), C::NONE);
  // The values are shared with the online games' messages.
  EXPECT_EQ(int(C::NONE), 0);
  EXPECT_EQ(int(C::ROCK), 1);
  EXPECT_EQ(int(C::PAPER), 2);
  EXPECT_EQ(int(C::SCISSORS), 3);
}

}  // namespace
}  // namespace zx

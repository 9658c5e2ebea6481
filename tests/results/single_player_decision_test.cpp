// What the results screen after a game against the computer decides from each kind of hand-over: who is
// listed first, the title, what is shown and what is paid.
#include <gtest/gtest.h>

#include "results/single_player_decision.h"

namespace zx {
namespace {

using Kind = SinglePlayerResult::Kind;
using Outcome = SinglePlayerResult::Outcome;

// The player's own score comes first and the opponent's second; swapping the arguments turns a win
// row into a loss row.
SinglePlayerResult scores(int mine, int theirs) { return {Kind::Scores, mine, theirs}; }
SinglePlayerResult solo(int score) { return {Kind::Solo, score}; }
// Sets the two members by name because the scores come before the outcome in the positional form;
// here they keep whatever the struct starts with.
SinglePlayerResult outcome(Outcome o) {
  SinglePlayerResult r;
  r.kind = Kind::Outcome;
  r.outcome = o;
  return r;
}

TEST(SinglePlayerDecision, EveryKindOfHandOver) {
  struct Case {
    const char* why;
    SinglePlayerResult result;
    bool dummy;
    std::string title, first, second;
    // In the rows below this is nonzero only with the dummy: 1000 for a win, 500 for a level game.
    // The same results against the computer expect 0.
    int payout;
    // The artwork: the winner's icon's picture ("" when it is hidden) and the place medals' labels.
    std::string winPicture, rank1, rank2;
    // These come last with defaults, so a row spells them out only when something is hidden. A row
    // that hides just the second side still has to write the first flag, as the solo rows do with
    // "true, false".
    bool scoresShown = true, secondShown = true;
  };
  const std::string cup = kWinCupPicture, cups = kDrawCupsPicture, clover = kLuckyCloverPicture;
  const Case cases[] = {
      {"a win against the computer pays nothing: no fee was charged", scores(400, 100), false, "Congratulations", "Ada",
       "computer", 0, cup, "1st", "2nd"},
      {"a win against the dummy pays the pot", scores(500, 0), true, "Congratulations", "Ada", "Mila", 1000, cup, "1st",
       "2nd"},
      {"a loss lists the opponent first, who took first place", scores(100, 400), false, "You Lost", "Computer", "Ada",
       0, "", "1st", "2nd"},
      {"a loss against the dummy pays nothing", scores(0, 500), true, "You Lost", "Mila", "Ada", 0, "", "1st", "2nd"},
      {"level scores are a draw: a cup for each, no first place, the fee back in a dummy game", scores(300, 300), true,
       "Draw", "Ada", "Mila", 500, cups, "", ""},
      {"a game played alone wins with any score, but has no place to show", solo(900), true, "Congratulations", "Ada",
       "", 1000, cup, "", "", true, false},
      {"a score of 0 is no win: luck for the next time", solo(0), true, "Better luck next time", "Ada", "", 0, clover, "",
       "", true, false},
      {"an outcome without scores hides the score labels", outcome(Outcome::PlayerWin), true, "Congratulations", "Ada",
       "Mila", 1000, cup, "1st", "2nd", false},
      {"a lost outcome lists the opponent first", outcome(Outcome::OpponentWin), false, "You Lost", "Computer", "Ada", 0,
       "", "1st", "2nd", false},
      {"a drawn outcome is a tie, with a cup for each", outcome(Outcome::Draw), false, "Tie", "Ada", "computer", 0, cups,
       "", "", false},
  };
  for (const Case& c : cases) {
    // Without the dummy the opponent's name is passed empty, so the expected "Computer" (listed
    // first) and "computer" (listed second) have to come from the decision itself.
    SinglePlayerSides sides{"Ada", "avatar_guest", c.dummy ? "Mila" : "", c.dummy ? "avatar_3" : "glyph_robot",
                            c.dummy};
    SinglePlayerDecision d = decideSinglePlayerResults(c.result, sides);
    EXPECT_TRUE(d.handedOver) << c.why;
    EXPECT_EQ(d.title, c.title) << c.why;
    EXPECT_EQ(d.first.name, c.first) << c.why;
    EXPECT_EQ(d.second.name, c.second) << c.why;
    EXPECT_EQ(d.payout, c.payout) << c.why;
    // An empty expected picture doubles as "icon hidden". It is empty only in the loss rows; a
    // solo score of 0 still shows an icon, the clover.
    EXPECT_EQ(d.winIcon, !c.winPicture.empty()) << c.why;
    // The picture is compared only when the icon shows, so its value after a loss is left open.
    if (d.winIcon) {
      EXPECT_EQ(d.winPicture, c.winPicture) << c.why;
    }
    EXPECT_EQ(d.first.rank, c.rank1) << c.why;
    EXPECT_EQ(d.second.rank, c.rank2) << c.why;
    EXPECT_EQ(d.scoresShown, c.scoresShown) << c.why;
    EXPECT_EQ(d.secondShown, c.secondShown) << c.why;
    // Confetti is tied to the winning title, so draws, ties, losses and the clover row all expect
    // none.
    EXPECT_EQ(d.confetti, c.title == "Congratulations") << c.why;
  }
}

TEST(SinglePlayerDecision, TheFirstRowShowsTheLeadersScoreAndPicture) {
  // The last value is the score label's prefix, trailing space included: it is joined directly to
  // the number, giving "Punkte: 400".
  SinglePlayerSides sides{"Ada", "avatar_guest", "Mila", "avatar_3", true, "Punkte: "};
  SinglePlayerDecision d = decideSinglePlayerResults(scores(100, 400), sides);
  // 100 against 400 puts the opponent first, and name order alone is not enough: score and picture
  // must move to the first row together.
  EXPECT_EQ(d.first.score, "Punkte: 400");
  EXPECT_EQ(d.first.picture, "avatar_3");
  EXPECT_EQ(d.second.score, "Punkte: 100");
  EXPECT_EQ(d.second.picture, "avatar_guest");
}

TEST(SinglePlayerDecision, AQuizShowsRightAnswersOfTheQuestionsAsked) {
  SinglePlayerResult r = solo(700);
  r.countsQuestions = true;
  r.totalQuestions = 10;
  // The score of 700 appears as 7 right answers, one per 100 points, while the 10 asked is shown
  // as given.
  EXPECT_EQ(decideSinglePlayerResults(r, {"Ada"}).first.name, "Ada (7/10)");
}

TEST(SinglePlayerDecision, NoOutcomeHandedOverDecidesNothing) {
  // The kind says an outcome is expected but none is set. This must stay distinct from a draw,
  // which does count as handed over and can pay.
  SinglePlayerDecision d = decideSinglePlayerResults(outcome(Outcome::None), {"Ada"});
  EXPECT_FALSE(d.handedOver);
  EXPECT_EQ(d.payout, 0);
}

}  // namespace
}  // namespace zx

// Bingo against the computer, played through the automation commands as a player would: from the menu
// to the results, the caller's timing and order, marking and scoring, the entry fee of a game standing
// in for an online match, and the rules pop-up.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "online/dummy_player.h"
#include "party/bingo/bingo_game_single_player.h"
#include "platform/prefs/prefs.h"
#include "shell/audio_manager.h"
#include "shell/main_menu.h"
#include "shell/player_profile.h"
#include "support/harness.h"

namespace zx {
namespace {

using test::Harness;
using test::HarnessOptions;

constexpr const char* kScene = "BingoGameSinglePlayer";

std::string cell(int i) { return "allMatrixButton[" + std::to_string(i) + "]"; }

// One app on the bingo scene, with the card read off the screen.
struct Bingo {
  explicit Bingo(uint32_t seed = 1, bool dummy = false, int coins = -1) : h(options(seed)) {
    if (coins >= 0) h.app().prefs().setInt("coin", coins);
    h.closeRatePanel();
    h.tap("SelectYourMood(1)");
    h.tap("OnBingoButtonClicked");
    if (dummy) {
      CurrentAppScope scope(h.app());
      MainMenu1::Instace()->CallCoumputerGame();
    } else {
      h.tap("OnClickVsComputer");
    }
    for (int i = 0; i < 100 && h.scene() != kScene; ++i) h.advance(0.1);
    EXPECT_EQ(h.scene(), kScene);
    h.advance(0.05);
    for (int i = 0; i < 24; ++i) cellOf[h.text(cell(i))] = i;
  }
  static HarnessOptions options(uint32_t seed) {
    HarnessOptions o;
    o.seed = seed;
    return o;
  }
  BingoGameSinglePlayer& game() { return *h.app().world().findComponent<BingoGameSinglePlayer>(); }
  std::string called() { return h.text("randomShowNum"); }
  // Whether the results have been asked for: the results scene is up, or (in a build without it) its
  // load was refused by name.
  bool atResults() {
    return h.scene() == "WinnersSinglePlayer" || h.logged("scene not found: WinnersSinglePlayer");
  }
  int score() { return std::stoi(h.text("scoreText")); }
  bool onCard(const std::string& n) const { return cellOf.count(n) > 0; }
  size_t tapSounds() {
    auto s = h.sounds();
    return size_t(std::count(s.begin(), s.end(), "MemoryAlphabetTap"));
  }
  // Waits for the next call (at most 3.5 s) and returns it, or "" when none came.
  std::string nextCall() {
    std::string before = called();
    for (int i = 0; i < 36; ++i) {
      h.advance(0.1);
      if (called() != before) return called();
    }
    return "";
  }

  Harness h;
  std::map<std::string, int> cellOf;  // number shown -> cell
};

TEST(BingoGame, AWholeGameFromTheMenuMarksEveryCallAndHandsTheScoreOn) {
  Bingo b(1);
  ASSERT_EQ(b.cellOf.size(), 24u);
  EXPECT_EQ(b.h.app().prefs().getInt("PlayedBingo"), 1);
  EXPECT_EQ(b.h.app().prefs().getInt("coin"), 2000);  // a plain game against the computer costs nothing
  EXPECT_EQ(b.h.text("playerName"), "Computer");
  auto events = b.h.ok({{"cmd", "events"}, {"since", 0}})["lines"];
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["text"], "Bingo_SinglePlayer");
  EXPECT_EQ(b.called(), "");
  EXPECT_EQ(b.score(), 0);

  std::set<std::string> shown;
  int marks = 0;
  for (int call = 1; call <= 20; ++call) {
    std::string n = b.nextCall();
    ASSERT_FALSE(n.empty()) << "call " << call;
    EXPECT_TRUE(shown.insert(n).second) << n << " called twice";
    EXPECT_EQ(b.h.text("CallCount"), call < 20 ? "Call " + std::to_string(call) + " of 20" : "All 20 called");
    if (!b.onCard(n)) continue;
    if (call == 20) {
      // The twentieth call ends the game at once (seed 1 has it on the card): it can no longer be
      // crossed, so the score shown is the score handed on.
      b.h.tap(cell(b.cellOf[n]));
      EXPECT_EQ(b.h.get(cell(b.cellOf[n]))["sprite"], "bingo_cell");
      EXPECT_EQ(b.score(), 10 * marks);
      break;
    }
    // Cross it off a little later: a called number stays markable.
    b.h.advance(1.0);
    b.h.tap(cell(b.cellOf[n]));
    ++marks;
    EXPECT_EQ(b.h.get(cell(b.cellOf[n]))["sprite"], "bingo_cross");
    EXPECT_EQ(b.score(), 10 * marks);
  }
  EXPECT_EQ(shown.size(), 20u);
  EXPECT_EQ(b.game().winningLine(), -1);
  EXPECT_EQ(b.tapSounds(), size_t(marks));
  EXPECT_EQ(b.h.app().prefs().getInt("PlayerScore"), b.score());
  EXPECT_EQ(b.score(), 10 * marks);
  EXPECT_TRUE(b.h.active("GameOverBanner"));
  // Results two seconds after the game ended.
  b.h.advance(1.8);
  EXPECT_FALSE(b.atResults());
  b.h.advance(0.4);
  EXPECT_TRUE(b.atResults());
}

TEST(BingoGame, CallsComeEveryThreeAndAHalfSecondsAndDecoysAreNeverOnTheCard) {
  Bingo b(4);
  // No card marked: the game runs all 20 calls and hands over 0.
  std::vector<double> at;
  std::string last;
  std::set<std::string> shown;
  for (int frame = 0; frame < 80 * 60 && shown.size() < 20; ++frame) {
    b.h.ok({{"cmd", "frames"}, {"count", 1}});
    if (b.called() == last) continue;
    last = b.called();
    at.push_back(b.h.app().time().time());
    shown.insert(last);
    int number = std::stoi(last);
    EXPECT_GE(number, 1);
    EXPECT_LE(number, 75);
    EXPECT_EQ(b.onCard(last), b.game().cellOfNumber(number) >= 0);
  }
  ASSERT_EQ(shown.size(), 20u);
  for (size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], 3.5, 0.02) << "call " << i + 1;
  // The calls draw on the pool of 24 card numbers and 20 decoys; none of the decoys is on the card.
  auto& pool = b.game().randomGeneratedNum;
  EXPECT_EQ(pool.size(), 44u);
  for (size_t k = 24; k < pool.size(); ++k) EXPECT_FALSE(b.onCard(std::to_string(pool[k]))) << pool[k];
  b.h.advance(1.9);
  EXPECT_EQ(b.called(), last);  // no 21st call
  EXPECT_EQ(b.h.app().prefs().getInt("PlayerScore", -1), 0);
  EXPECT_EQ(b.score(), 0);
  EXPECT_FALSE(b.atResults());
  b.h.advance(0.2);
  EXPECT_TRUE(b.atResults());
}

TEST(BingoGame, CellsTakeOneTapEachAndOnlyOnceTheirNumberIsCalled) {
  Bingo b(1);
  // Before any call every cell is dead to taps.
  for (int i : {0, 12, 23}) {
    auto hit = b.h.tap(cell(i));
    EXPECT_EQ(hit["hit"], cell(i));
  }
  EXPECT_EQ(b.score(), 0);
  EXPECT_EQ(b.tapSounds(), 0u);
  EXPECT_EQ(b.h.get(cell(0))["sprite"], "bingo_cell");
  std::string n;
  while ((n = b.nextCall()) != "" && !b.onCard(n)) {
  }
  ASSERT_FALSE(n.empty());
  int c = b.cellOf[n];
  int other = (c + 1) % 24;
  b.h.tap(cell(other));  // called? not this one
  EXPECT_EQ(b.score(), 0);
  b.h.tap(cell(c));
  b.h.tap(cell(c));
  EXPECT_EQ(b.score(), 10);
  EXPECT_EQ(b.tapSounds(), 1u);
  EXPECT_FALSE(b.h.get(cell(c))["interactable"]);
}

TEST(BingoGame, TheFirstLineScoresAHundredMoreAndEndsTheGameForGood) {
  // Seed 9: skipping the first card number called, the rest still make a line at the 16th call.
  Bingo b(9);
  std::string skipped;
  int marks = 0;
  for (int call = 1; call <= 20 && !b.game().gameEnded(); ++call) {
    std::string n = b.nextCall();
    ASSERT_FALSE(n.empty());
    if (!b.onCard(n)) continue;
    if (skipped.empty()) {
      skipped = n;
      continue;
    }
    b.h.tap(cell(b.cellOf[n]));
    ++marks;
  }
  ASSERT_TRUE(b.game().gameEnded());
  ASSERT_GE(b.game().winningLine(), 0);
  EXPECT_EQ(b.score(), 10 * marks + 100);
  EXPECT_EQ(b.h.app().prefs().getInt("PlayerScore"), b.score());
  EXPECT_EQ(b.h.text("GameOverBanner"), "BINGO!");
  // The number skipped earlier was called, but once the game is over the card takes no more marks,
  // and the caller has stopped.
  std::string last = b.called();
  b.h.tap(cell(b.cellOf[skipped]));
  EXPECT_EQ(b.score(), 10 * marks + 100);
  EXPECT_NE(b.h.get(cell(b.cellOf[skipped]))["sprite"], "bingo_cross");
  b.h.advance(1.9);
  EXPECT_EQ(b.called(), last);
  EXPECT_FALSE(b.atResults());
  b.h.advance(0.2);
  EXPECT_TRUE(b.atResults());
  EXPECT_EQ(b.h.app().prefs().getInt("PlayerScore"), 10 * marks + 100);
}

TEST(BingoGame, EachLineScoresItsMarksPlusTheBonus) {
  struct Case {
    std::vector<int> cells;
    int score;
  };
  const Case cases[] = {
      {{0, 5, 10, 14, 19}, 150},  // row 1
      {{2, 7, 16, 21}, 140},      // row 3 through the free centre
      {{10, 11, 12, 13}, 140},    // column 3
      {{0, 6, 17, 23}, 140},      // diagonal
      {{19, 15, 8, 4}, 140},      // anti-diagonal
      {{0, 1, 2, 3, 9, 14}, 60},  // no line yet
  };
  for (const Case& c : cases) {
    Harness h;
    CurrentAppScope scope(h.app());
    ASSERT_TRUE(h.app().scenes().loadNow(kScene));
    h.advance(0.05);
    auto* game = h.app().world().findComponent<BingoGameSinglePlayer>();
    for (int i : c.cells) game->ClickOnMatrixBtn(i);
    EXPECT_EQ(game->score, c.score) << c.cells.front();
    EXPECT_EQ(h.text("scoreText"), std::to_string(c.score));
    bool line = c.score > 100;
    EXPECT_EQ(game->gameEnded(), line);
    if (line) {
      EXPECT_EQ(h.app().prefs().getInt("PlayerScore"), c.score);
      // A cell after the line changes nothing.
      for (int i = 0; i < 24; ++i) game->ClickOnMatrixBtn(i);
      EXPECT_EQ(game->score, c.score);
    }
  }
}

TEST(BingoGame, AGameStandingInForAnOnlineMatchChargesTheFeeAndShowsTheDummy) {
  Bingo b(2, true);
  EXPECT_EQ(b.h.app().prefs().getInt("coin"), 1500);
  EXPECT_TRUE(b.h.logged("Before deduct - 2000"));
  EXPECT_TRUE(b.h.logged("after deduct - 1500"));
  CurrentAppScope scope(b.h.app());
  AudioManager* audio = AudioManager::instance();
  ASSERT_TRUE(audio->isCreateDummyOnlinePlayer);
  std::string name = b.h.text("playerName");
  EXPECT_EQ(name, audio->dummyTempPlayerName);
  EXPECT_NE(std::find(dummyNames().begin(), dummyNames().end(), name), dummyNames().end());
  EXPECT_EQ(b.h.get("playerIcon")["sprite"], audio->dummyTempPlayerPic);
  EXPECT_FALSE(b.nextCall().empty());
}

TEST(BingoGame, WithoutTheFeeAStandInGameOffersOnlyTheWayBack) {
  Bingo b(2, true, 300);
  EXPECT_TRUE(b.h.active("NotenoughcoinsPanel"));
  EXPECT_EQ(b.h.app().prefs().getInt("coin"), 300);
  EXPECT_EQ(b.h.app().prefs().getInt("PlayedBingo"), 0) << "created with 0 by the rating prompt, not set";
  EXPECT_TRUE(b.h.ok({{"cmd", "events"}, {"since", 0}})["lines"].empty());
  b.h.advance(8);
  EXPECT_EQ(b.called(), "");
  b.h.tap("ClickOnMenuButton");
  b.h.advance(0.1);
  EXPECT_EQ(b.h.scene(), "MainMenu 1");
  CurrentAppScope scope(b.h.app());
  EXPECT_FALSE(AudioManager::instance()->isCreateDummyOnlinePlayer);
  EXPECT_EQ(b.h.app().prefs().getInt("coin"), 300);
}

TEST(BingoGame, TheRulesPopUpCoversTheCardWhileTheCallsGoOn) {
  Bingo b(1);
  EXPECT_FALSE(b.h.active("RuleInfoPopUpPanel"));
  b.h.tap("OpenRuleInfoPopUpPanel");
  EXPECT_TRUE(b.h.active("RuleInfoPopUpPanel"));
  std::string n;
  while ((n = b.nextCall()) != "" && !b.onCard(n)) {
  }
  ASSERT_FALSE(n.empty());
  auto hit = b.h.tap(cell(b.cellOf[n]));
  EXPECT_NE(hit["hit"], cell(b.cellOf[n]));
  EXPECT_EQ(b.score(), 0);
  b.h.tap("CloseRuleInfoPopUpPanel");
  EXPECT_FALSE(b.h.active("RuleInfoPopUpPanel"));
  b.h.tap(cell(b.cellOf[n]));
  EXPECT_EQ(b.score(), 10);
}

}  // namespace
}  // namespace zx

// The results screen after a game against the computer, for every game's hand-over: who is listed
// first, the titles, the score prefix, the payouts of a dummy game, the loading cover, and the buttons.
#include <gtest/gtest.h>

#include <optional>

#include "party/tictactoe/outcome_flags.h"
#include "platform/prefs/prefs.h"
#include "results/winners_single_player.h"
#include "shell/audio_manager.h"
#include "support/harness.h"

namespace zx {
namespace {

using test::Harness;

enum class Ttt { None, PlayerWin, CpuWin, Draw };

// What a game hands over to the results screen.
struct HandOver {
  std::string game;
  int playerScore = 0;                 // "PlayerScore", or "RPSPlayerScore" for rock-paper-scissors
  int cpuScore = 0;                    // "RPSCPUScore"
  int totalQuestions = 0;              // "TotalQuestions"
  Ttt ttt = Ttt::None;
  bool dummy = false;                  // the game stood in for an online match against "Mila"
  int lang = 0;
};

// Opens the results screen as the game scene would, with the player named "Ada" and 1500 coins (the fee
// of a dummy game already paid), and waits until the loading cover has lifted.
void openResults(Harness& h, const HandOver& o) {
  CurrentAppScope scope(h.app());
  Prefs& prefs = h.app().prefs();
  prefs.setString("NewName", "Ada");
  prefs.setString("GameName", o.game);
  prefs.setInt("coin", 1500);
  prefs.setInt("lang", o.lang);
  if (o.game == "RPS") {
    prefs.setInt("RPSPlayerScore", o.playerScore);
    prefs.setInt("RPSCPUScore", o.cpuScore);
  } else {
    prefs.setInt("PlayerScore", o.playerScore);
    prefs.setInt("TotalQuestions", o.totalQuestions);
  }
  TicTacToeSingleOutcome& t = ticTacToeSingleOutcome(h.app());
  t = {o.ttt == Ttt::PlayerWin, o.ttt == Ttt::CpuWin, o.ttt == Ttt::Draw};
  AudioManager* audio = AudioManager::instance();
  audio->isCreateDummyOnlinePlayer = o.dummy;
  audio->dummyTempPlayerName = o.dummy ? "Mila" : "";
  audio->dummyTempPlayerPic = o.dummy ? "avatar_3" : "";
  h.app().scenes().load("WinnersSinglePlayer");
}

TEST(WinnersSingle, EveryGamesHandOver) {
  struct Case {
    HandOver in;
    std::string title, name1, score1, name2, score2;
    std::string picture1, picture2;  // Player_Image, CPU_Image
    bool cupShown, secondSlotShown, scoresShown;
    int paid;  // coins; the coin label shows the amount when it is not 0
    std::string rank1 = "1st", rank2 = "2nd";  // a place medal shows beside a rank only
  };
  const std::string guest = "avatar_guest", robot = "glyph_robot", mila = "avatar_3";
  const Case cases[] = {
      // Rock-paper-scissors: the one ahead is listed first; the computer is "Computer" first, "computer" second.
      {{"RPS", 300, 300}, "Draw", "Ada", "Score: 300", "computer", "Score: 300", guest, robot, true, true, true, 0,
       "", ""},
      {{"RPS", 300, 300, 0, Ttt::None, true}, "Draw", "Ada", "Score: 300", "Mila", "Score: 300", guest, mila, true,
       true, true, 500, "", ""},
      {{"RPS", 100, 400}, "You Lost", "Computer", "Score: 400", "Ada", "Score: 100", robot, guest, false, true, true, 0},
      {{"RPS", 0, 500, 0, Ttt::None, true}, "You Lost", "Mila", "Score: 500", "Ada", "Score: 0", mila, guest, false,
       true, true, 0},
      {{"RPS", 400, 100}, "Congratulations", "Ada", "Score: 400", "computer", "Score: 100", guest, robot, true, true,
       true, 0},
      {{"RPS", 500, 0, 0, Ttt::None, true}, "Congratulations", "Ada", "Score: 500", "Mila", "Score: 0", guest, mila,
       true, true, true, 1000},
      {{"RPS", 200, 100, 0, Ttt::None, false, 1}, "Congratulations", "Ada", "Punkte: 200", "computer", "Punkte: 100",
       guest, robot, true, true, true, 0},
      // Quiz, memory, bingo: the player alone; any score but 0 is a win.
      {{"Quiz", 700, 0, 10}, "Congratulations", "Ada (7/10)", "Score: 700", "", "", guest, robot, true, false, true, 0,
       "", ""},
      {{"Quiz", 0, 0, 10, Ttt::None, true}, "Better luck next time", "Ada (0/10)", "Score: 0", "", "", guest, robot,
       true, false, true, 0, "", ""},
      {{"Memory", 0, 0, 0, Ttt::None, true}, "Better luck next time", "Ada", "Score: 0", "", "", guest, robot, true,
       false, true, 0, "", ""},
      {{"Memory", 900, 0, 0, Ttt::None, true}, "Congratulations", "Ada", "Score: 900", "", "", guest, robot, true,
       false, true, 1000, "", ""},
      {{"Bingo", 300}, "Congratulations", "Ada", "Score: 300", "", "", guest, robot, true, false, true, 0, "", ""},
      {{"Bingo", 0}, "Better luck next time", "Ada", "Score: 0", "", "", guest, robot, true, false, true, 0, "", ""},
      // Tic-tac-toe: outcome flags instead of scores, and no score labels.
      {{"Tic Tac Toe", 0, 0, 0, Ttt::CpuWin}, "You Lost", "Computer", "", "Ada", "", robot, guest, false, true, false, 0},
      {{"Tic Tac Toe", 0, 0, 0, Ttt::CpuWin, true}, "You Lost", "Mila", "", "Ada", "", mila, guest, false, true, false,
       0},
      {{"Tic Tac Toe", 0, 0, 0, Ttt::PlayerWin, true}, "Congratulations", "Ada", "", "Mila", "", guest, mila, true,
       true, false, 1000},
      {{"Tic Tac Toe", 0, 0, 0, Ttt::Draw}, "Tie", "Ada", "", "computer", "", guest, robot, true, true, false, 0, "", ""},
      {{"Tic Tac Toe", 0, 0, 0, Ttt::Draw, true}, "Tie", "Ada", "", "Mila", "", guest, mila, true, true, false, 500,
       "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in.game + " " + std::to_string(c.in.playerScore) + ":" + std::to_string(c.in.cpuScore) +
                 (c.in.dummy ? " dummy" : "") + " " + c.title);
    Harness h;
    openResults(h, c.in);
    h.advance(4.3);
    EXPECT_FALSE(h.active("LoadingbarPanel"));
    EXPECT_EQ(h.text("winnerTitleText"), c.title);
    EXPECT_EQ(h.text("Winner1NameText"), c.name1);
    EXPECT_EQ(h.text("Winner2NameText"), c.name2);
    EXPECT_EQ(h.active("Winner1ScoreText"), c.scoresShown);
    EXPECT_EQ(h.active("Winner2ScoreText"), c.scoresShown && c.secondSlotShown);
    if (c.scoresShown) {
      EXPECT_EQ(h.text("Winner1ScoreText"), c.score1);
      EXPECT_EQ(h.text("Winner2ScoreText"), c.score2);
    }
    EXPECT_EQ(h.get("Player_Image")["sprite"], c.picture1);
    if (c.secondSlotShown) {
      EXPECT_EQ(h.get("CPU_Image")["sprite"], c.picture2);
    }
    EXPECT_EQ(h.active("winIcon"), c.cupShown);
    // The picture agrees with the title: a cup for a win, a cup for each side when level, a clover when
    // there was not a point to win; after a loss a silver medal instead.
    if (c.cupShown) {
      const std::string picture = c.title == "Congratulations" ? "winner_cup"
                                  : c.title == "Better luck next time" ? "lucky_clover"
                                                                       : "draw_cups";
      EXPECT_EQ(h.get("Cup")["sprite"], picture);
    }
    EXPECT_EQ(h.active("ConsolationMedal"), !c.cupShown);
    EXPECT_EQ(h.active("Medal"), !c.rank1.empty());  // the first row's medal
    EXPECT_EQ(h.active("CPU_Panel"), c.secondSlotShown);
    EXPECT_EQ(h.text("WinningText_1"), c.rank1);
    EXPECT_EQ(h.text("WinningText_2"), c.rank2);
    EXPECT_EQ(h.app().prefs().getInt("coin"), 1500 + c.paid);
    EXPECT_EQ(h.active("WinningCoinsText_1"), c.paid != 0);
    if (c.paid) {
      EXPECT_EQ(h.text("WinningCoinsText_1"), std::to_string(c.paid));
    }
    EXPECT_EQ(h.active("Confetti"), c.title == "Congratulations");
    // After a dummy game the rematch replaces play-again.
    EXPECT_EQ(h.active("ReplayBtn"), !c.in.dummy);
    EXPECT_EQ(h.active("ReMatchBtn"), c.in.dummy);
    // The balance counts up to what was paid once the cover has lifted.
    h.advance(1.5);
    EXPECT_EQ(h.text("CoinsText"), std::to_string(1500 + c.paid));
  }
}

TEST(WinnersSingle, FillsAfterTwoSecondsUnderTheLoadingCover) {
  Harness h;
  openResults(h, {"RPS", 500, 0, 0, Ttt::None, true});
  h.advance(0.05);
  ASSERT_EQ(h.scene(), "WinnersSinglePlayer");
  EXPECT_TRUE(h.active("LoadingbarPanel"));
  EXPECT_TRUE(h.logged("ads: interstitial requested for zarnimix-interstitial"));
  h.advance(1.4);  // 1.45 s
  EXPECT_FALSE(h.logged("ads: no interstitial loaded"));
  h.advance(0.1);  // the interstitial is shown 1.5 s after the start, whether or not the bar is full
  EXPECT_TRUE(h.logged("ads: no interstitial loaded"));
  h.advance(0.4);  // 1.95 s: nothing filled yet
  EXPECT_EQ(h.text("winnerTitleText"), "");
  EXPECT_EQ(h.app().prefs().getInt("coin"), 1500);
  h.advance(0.1);
  EXPECT_EQ(h.text("winnerTitleText"), "Congratulations");
  EXPECT_EQ(h.app().prefs().getInt("coin"), 2500);
  {
    CurrentAppScope scope(h.app());
    EXPECT_TRUE(WinnersSinglePlayer::isWinnersSinglePlayerSceneActive(h.app()));
  }
  EXPECT_TRUE(h.active("LoadingbarPanel"));
  EXPECT_EQ(h.text("CoinsText"), "1500");  // held while the cover is up
  EXPECT_FALSE(h.logged("ads: rewarded requested for zarnimix-rewarded"));
  h.advance(2.1);  // the bar fills in about 200 physics steps, then the cover goes
  EXPECT_FALSE(h.active("LoadingbarPanel"));
  EXPECT_EQ(h.text("LoadingIndicationNumberText"), "100%");
  EXPECT_TRUE(h.logged("ads: rewarded requested for zarnimix-rewarded"));
}

TEST(WinnersSingle, MenuClearsTheDummyFlagPlayAgainAndRematchKeepIt) {
  enum class Press { Menu, PlayAgain, Rematch };
  struct Case {
    Press press;
    std::string scene;
    bool flagAfter;
    int coinsAfter;  // the rematch is a dummy game again: its fee is charged when it starts
  };
  for (Case c : {Case{Press::Menu, "MainMenu 1", false, 2500}, Case{Press::PlayAgain, "RPSGameSinglePlayer", true, 2000},
                 Case{Press::Rematch, "RPSGameSinglePlayer", true, 2000}}) {
    Harness h;
    openResults(h, {"RPS", 500, 0, 0, Ttt::None, true});
    h.advance(4.3);
    if (c.press == Press::Menu) {
      h.tap("ClickMemuButton");
    } else if (c.press == Press::Rematch) {
      h.tap("ReMatchBtn");
      EXPECT_TRUE(h.active("RematchInvitationPanel"));
      EXPECT_EQ(h.text("DummyName"), "Mila");
      EXPECT_EQ(h.get("DummyPicture")["sprite"], "avatar_3");
      h.tap("RematchDummy");
    } else {
      CurrentAppScope scope(h.app());  // its button is hidden after a dummy game
      h.app().world().findComponent<WinnersSinglePlayer>()->OnPlayAgainButtonClicked();
    }
    h.advance(0.1);
    EXPECT_EQ(h.scene(), c.scene);
    CurrentAppScope scope(h.app());
    EXPECT_EQ(AudioManager::instance()->isCreateDummyOnlinePlayer, c.flagAfter);
    EXPECT_EQ(h.app().prefs().getInt("coin"), c.coinsAfter);
  }
}

TEST(WinnersSingle, PlayAgainAfterAPlainGameStartsTheSameGame) {
  Harness h;
  openResults(h, {"RPS", 100, 400});
  h.advance(4.3);
  h.tap("ReplayBtn");
  h.advance(0.1);
  EXPECT_EQ(h.scene(), "RPSGameSinglePlayer");
  EXPECT_EQ(h.app().prefs().getInt("coin"), 1500);
}

TEST(WinnersSingle, RematchWithTooFewCoinsForTheFeeIsRefused) {
  Harness h;
  openResults(h, {"RPS", 0, 500, 0, Ttt::None, true});
  h.app().prefs().setInt("coin", 300);
  h.advance(4.3);
  h.tap("ReMatchBtn");
  h.tap("RematchDummy");
  h.advance(0.1);
  EXPECT_EQ(h.scene(), "WinnersSinglePlayer");
  EXPECT_TRUE(h.active("NotEnoughCoinsPanel"));
  EXPECT_FALSE(h.active("RematchInvitationPanel"));
  EXPECT_EQ(h.app().prefs().getInt("coin"), 300);
  h.tap("CloseNotEnoughCoinsPanel");
  EXPECT_FALSE(h.active("NotEnoughCoinsPanel"));
}

}  // namespace
}  // namespace zx

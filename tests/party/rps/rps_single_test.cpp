// Rock-paper-scissors against the computer, played through the automation commands from the menu: the
// turn's timing, the scoring, the markers, the computer's label, a pick that is no hand, and the dummy
// opponent's fee and payout.
#include <gtest/gtest.h>

#include <algorithm>

#include "online/dummy_player.h"
#include "party/rps/input_controller.h"
#include "party/rps/rps_game_single_player.h"
#include "party/rps/rps_rules.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "shell/audio_manager.h"
#include "shell/main_menu.h"
#include "support/harness.h"

namespace zx {
namespace {

using test::Harness;

// A game against the computer reached from the menu as a player reaches it, or, with `dummy`, as the
// online search's timeout reaches it.
class RpsGame {
 public:
  explicit RpsGame(bool dummy = false, uint32_t seed = 11) : h_(options(seed)) {
    h_.closeRatePanel();
    h_.tap("SelectYourMood(1)");
    h_.tap("OnRPSButtonClicked");
    if (dummy) {
      CurrentAppScope scope(h_.app());
      MainMenu1::Instace()->CallCoumputerGame();
    } else {
      h_.tap("OnClickVsComputer");
    }
    h_.advance(4.2);  // the loading bar fills in about 200 physics steps
  }

  Harness& h() { return h_; }
  RPSGameSinglePlayer& game() { return *h_.app().world().findComponent<RPSGameSinglePlayer>(); }

  // The computer's next pick, read off a copy of the app's generator.
  GameChoices nextComputerPick() {
    Random copy = h_.app().random();
    return choiceFromDraw(copy.range(0, 3));
  }
  // The button that gives the wanted outcome against the computer's next pick.
  std::string handFor(TurnOutcome wanted) {
    GameChoices cpu = nextComputerPick();
    for (GameChoices c : {GameChoices::ROCK, GameChoices::PAPER, GameChoices::SCISSORS})
      if (judgeTurn(c, cpu) == wanted) return choiceName(c);
    return "";
  }
  // Plays one whole turn with the wanted outcome.
  void playTurn(TurnOutcome wanted) {
    h_.tap(handFor(wanted));
    h_.advance(4.05);
  }
  // The picture of turn marker `i` in a row ("PlayerRoundIndicator" or "CPURoundIndicator").
  std::string markerSprite(const std::string& row, int i) {
    for (GameObject* o : h_.app().world().findAll(std::to_string(i)))
      if (o->parent() && o->parent()->name() == row) return o->getComponent<ui::Image>()->sprite;
    return "";
  }

 private:
  static test::HarnessOptions options(uint32_t seed) {
    test::HarnessOptions o;
    o.seed = seed;
    return o;
  }
  Harness h_;
};

int coins(Harness& h) { return h.app().prefs().getInt("coin"); }

TEST(RpsSingle, WholeGameFromTheMenuToTheResultsAndBack) {
  RpsGame g;
  Harness& h = g.h();
  ASSERT_EQ(h.scene(), "RPSGameSinglePlayer");
  EXPECT_EQ(h.app().prefs().getInt("PlayedRPS"), 1);
  EXPECT_EQ(h.ok({{"cmd", "events"}, {"since", 0}})["lines"].back()["text"], "RPS_SinglePlayer");
  EXPECT_EQ(h.text("playerName"), "Computer");
  EXPECT_EQ(h.get("playerIcon")["sprite"], "glyph_robot");
  const int balance = coins(h);
  // Each row fills a marker per round its side won; the player's points show as the computer's do.
  using O = TurnOutcome;
  const O plan[] = {O::PlayerWins, O::OpponentWins, O::Draw, O::PlayerWins, O::OpponentWins};
  int won = 0, lost = 0;
  for (int turn = 0; turn < 5; ++turn) {
    h.tap(g.handFor(plan[turn]));
    h.advance(4.05);
    EXPECT_TRUE(h.logged("TurnsCompleted" + std::to_string(turn + 1)));
    if (turn == 4) break;  // the fifth turn ends the game: the results screen replaces the arena
    won += plan[turn] == O::PlayerWins;
    lost += plan[turn] == O::OpponentWins;
    EXPECT_EQ(h.scene(), "RPSGameSinglePlayer");
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(g.markerSprite("PlayerRoundIndicator", i), i < won ? "round_done" : "round_empty") << turn << ":" << i;
      EXPECT_EQ(g.markerSprite("CPURoundIndicator", i), i < lost ? "round_done" : "round_empty") << turn << ":" << i;
    }
    EXPECT_EQ(h.text("playerScoreTxt"), std::to_string(won * 100));
    EXPECT_EQ(h.text("cpuScoreTxt"), std::to_string(lost * 100));
  }
  EXPECT_EQ(h.scene(), "WinnersSinglePlayer");
  int p = h.app().prefs().getInt("RPSPlayerScore"), c = h.app().prefs().getInt("RPSCPUScore");
  EXPECT_TRUE(h.logged("Player Score : " + std::to_string(p)));
  EXPECT_TRUE(h.logged("CPU Score : " + std::to_string(c)));
  EXPECT_LE(p + c, 500);
  h.advance(4.2);  // the results fill after 2 s under the loading cover, which lifts after about 4 s
  EXPECT_FALSE(h.active("LoadingbarPanel"));
  EXPECT_EQ(h.text("winnerTitleText"), p > c ? "Congratulations" : p == c ? "Draw" : "You Lost");
  EXPECT_EQ(coins(h), balance);  // a plain game against the computer neither costs nor pays
  h.tap("ClickMemuButton");
  h.advance(0.1);
  EXPECT_EQ(h.scene(), "MainMenu 1");
}

TEST(RpsSingle, TurnTimingFromThePick) {
  RpsGame g;
  Harness& h = g.h();
  std::string hand = g.handFor(TurnOutcome::PlayerWins);
  h.tap(hand);  // the pick happens on the frame the pointer is let go
  for (auto b : {"Rock", "Paper", "Scissors"}) {
    EXPECT_FALSE(h.get(b)["interactable"]) << b;
    EXPECT_EQ(h.get(b)["sprite"], std::string(b) == hand ? "rps_tile_pink" : "rps_tile_purple") << b;
  }
  EXPECT_EQ(h.sounds().back(), "RPSTap");
  EXPECT_TRUE(h.active("Player_" + std::string(hand == "Rock" ? "rock" : hand == "Paper" ? "paper" : "scissors")));
  EXPECT_EQ(h.text("ResultText"), "You Win");  // written at once, shown later
  EXPECT_EQ(h.get("WinOrLossImage")["sprite"], "result_win");
  auto anyHand = [&](const char* who) {
    for (auto n : {"rock", "paper", "scissors"})
      if (h.active(std::string(who) + n)) return true;
    return false;
  };
  // A second pick cannot overlap the running turn: the buttons stay off until the next one.
  h.advance(1.05);
  auto before = h.sounds().size();
  h.tap("Paper");  // 1.08 s
  EXPECT_EQ(h.sounds().size(), before);
  // Both hands stay in the arena until the result card comes over them.
  h.advance(0.9);  // 1.98 s
  EXPECT_TRUE(anyHand("Player_"));
  EXPECT_TRUE(anyHand("CPU_"));
  EXPECT_FALSE(h.active("ResultPanel"));
  EXPECT_EQ(h.sounds().back(), "RPSTap");
  h.advance(0.1);  // 2.08 s
  EXPECT_TRUE(h.active("ResultPanel"));
  EXPECT_EQ(h.sounds().back(), "RPSWin");
  EXPECT_FALSE(h.get("Rock")["interactable"]);
  // Then they are put down behind it: the player's half a second later, the computer's after that.
  h.advance(0.5);  // 2.58 s
  EXPECT_FALSE(anyHand("Player_"));
  EXPECT_TRUE(anyHand("CPU_"));
  h.advance(0.5);  // 3.08 s
  EXPECT_FALSE(anyHand("CPU_"));
  h.advance(0.9);  // 3.98 s
  EXPECT_TRUE(h.active("ResultPanel"));
  EXPECT_FALSE(h.logged("TurnsCompleted1"));
  h.advance(0.1);  // 4.08 s
  EXPECT_FALSE(h.active("ResultPanel"));
  EXPECT_TRUE(h.logged("TurnsCompleted1"));
  for (auto b : {"Rock", "Paper", "Scissors"}) {
    EXPECT_TRUE(h.get(b)["interactable"]) << b;
    EXPECT_EQ(h.get(b)["sprite"], "rps_tile_purple") << b;
  }
  EXPECT_EQ(g.game().Indicatornumber, 1);
}

TEST(RpsSingle, ScoresAndTheComputersLabelOverFiveTurns) {
  using O = TurnOutcome;
  struct Case {
    std::vector<O> turns;
    int player, cpu;
    std::vector<std::string> cpuLabel;  // after each turn
    std::string sound;                  // of the last turn
  };
  const Case cases[] = {
      {{O::PlayerWins, O::PlayerWins, O::PlayerWins, O::PlayerWins, O::PlayerWins}, 500, 0,
       {"0", "0", "0", "0", "0"}, "RPSWin"},
      {{O::Draw, O::Draw, O::Draw, O::Draw, O::Draw}, 0, 0, {"0", "0", "0", "0", "0"}, "RPSDraw"},
      {{O::OpponentWins, O::PlayerWins, O::OpponentWins, O::Draw, O::OpponentWins}, 100, 300,
       {"100", "100", "200", "200", "300"}, "RPSLoose"},
  };
  for (const Case& c : cases) {
    RpsGame g;
    Harness& h = g.h();
    for (size_t i = 0; i < c.turns.size(); ++i) {
      h.tap(g.handFor(c.turns[i]));
      h.advance(2.05);
      EXPECT_EQ(h.text("cpuScoreTxt"), c.cpuLabel[i]) << "turn " << i;
      if (i + 1 < c.turns.size()) h.advance(2.0);
    }
    EXPECT_EQ(h.sounds().back(), c.sound);
    h.advance(2.0);
    EXPECT_EQ(h.scene(), "WinnersSinglePlayer") << c.player << ":" << c.cpu;
    EXPECT_EQ(h.app().prefs().getInt("RPSPlayerScore"), c.player);
    EXPECT_EQ(h.app().prefs().getInt("RPSCPUScore"), c.cpu);
  }
}

TEST(RpsSingle, APickThatIsNoHandPlaysTheTapAndShowsAComputerHandButStartsNoTurn) {
  RpsGame g;
  Harness& h = g.h();
  {
    CurrentAppScope scope(h.app());
    h.app().ui().setSelected(nullptr);  // nothing selected: the name maps to NONE
    h.app().world().findComponent<InputController>()->GetChoice();
  }
  EXPECT_EQ(h.sounds().back(), "RPSTap");
  int cpuHands = 0;
  for (auto n : {"CPU_rock", "CPU_paper", "CPU_scissors"}) cpuHands += h.active(n);
  EXPECT_EQ(cpuHands, 1);
  for (auto n : {"Player_rock", "Player_paper", "Player_scissors"}) EXPECT_FALSE(h.active(n)) << n;
  EXPECT_EQ(g.game().player_Choice, GameChoices::NONE);
  EXPECT_TRUE(h.get("Rock")["interactable"]);
  h.advance(2.1);
  EXPECT_FALSE(h.active("ResultPanel"));
  h.advance(2.1);
  EXPECT_FALSE(h.logged("TurnsCompleted1"));
  EXPECT_EQ(g.game().TurnsCompleted, 0);
  EXPECT_EQ(g.game().score + g.game().cpuScore, 0);
  // The game goes on normally afterwards.
  g.playTurn(TurnOutcome::PlayerWins);
  EXPECT_TRUE(h.logged("TurnsCompleted1"));
}

TEST(RpsSingle, DummyGameChargesTheFeeShowsTheDummyAndPaysTheWin) {
  RpsGame g(/*dummy=*/true);
  Harness& h = g.h();
  ASSERT_EQ(h.scene(), "RPSGameSinglePlayer");
  EXPECT_EQ(coins(h), 1500);
  std::string name = h.text("playerName");
  std::string picture = h.get("playerIcon")["sprite"];
  const auto& names = dummyNames();
  const auto& pictures = dummyPictures();
  EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  EXPECT_NE(std::find(pictures.begin(), pictures.end(), picture), pictures.end()) << picture;
  {
    CurrentAppScope scope(h.app());
    EXPECT_EQ(AudioManager::instance()->dummyTempPlayerName, name);
  }
  for (int i = 0; i < 5; ++i) g.playTurn(i == 2 ? TurnOutcome::Draw : TurnOutcome::PlayerWins);
  ASSERT_EQ(h.scene(), "WinnersSinglePlayer");
  h.advance(4.2);
  EXPECT_EQ(h.text("winnerTitleText"), "Congratulations");
  EXPECT_EQ(h.text("Winner2NameText"), name);
  EXPECT_EQ(h.get("CPU_Image")["sprite"], picture);
  EXPECT_TRUE(h.active("WinningCoinsText_1"));
  EXPECT_EQ(h.text("WinningCoinsText_1"), "1000");
  EXPECT_EQ(coins(h), 2500);
  EXPECT_FALSE(h.active("ReplayBtn"));
  // The rematch: the same dummy is invited, and the new game is a dummy game with its fee again.
  h.tap("ReMatchBtn");
  EXPECT_TRUE(h.active("RematchInvitationPanel"));
  EXPECT_EQ(h.text("DummyName"), name);
  h.tap("RematchDummy");
  h.advance(0.1);
  EXPECT_EQ(h.scene(), "RPSGameSinglePlayer");
  EXPECT_EQ(coins(h), 2000);
}

}  // namespace
}  // namespace zx

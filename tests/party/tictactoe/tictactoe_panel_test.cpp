// The side panel of tic-tac-toe and what its switches do to the game: which side the computer plays,
// the step-by-step search, the demonstration position; the panel's slide, the start button, the music,
// the home button and the dummy opponent's fee.
#include <gtest/gtest.h>

#include <algorithm>

#include "online/dummy_player.h"
#include "party/tictactoe/tictactoe_audiomanager.h"
#include "party/tictactoe/tictactoe_rules.h"
#include "party/tictactoe/tictactoe_status.h"
#include "party/tictactoe/ttt_harness.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "shell/audio_manager.h"
#include "shell/user_name.h"

namespace zx {
namespace {

using test::board;
using test::cellName;
using test::Harness;
using test::outcome;
using test::play;

void openPanel(Harness& h) {
  h.tap("showButton");
  h.advance(1.0);
}
void closePanel(Harness& h) {
  h.tap("hideButton");
  h.advance(1.0);
}

ttt::Position positionOf(const std::string& b) {
  ttt::Position p;
  for (int i = 0; i < 9; ++i) p.set(i, b[size_t(i)] == 'X' ? "X" : b[size_t(i)] == 'O' ? "O" : b[size_t(i)] == '_' ? " " : "");
  return p;
}

TEST(TicTacToePanel, SlidesToAStripDuringPlayAndBackAtTheEnd) {
  Harness h;
  h.app().scenes().load(scene::kTicTacToeSingle);
  h.advance(0.05);
  TicTacToeSettings* s = test::settings(h);
  // The panel starts open and slides away at the speed of one full width a second.
  EXPECT_GT(s->panelScale, 0.9f);
  EXPECT_FALSE(h.active("showButton"));
  EXPECT_FALSE(h.get("startButton")["interactable"]);
  h.advance(0.5);
  EXPECT_NEAR(s->panelScale, 1 - 0.55f, 0.05f);
  h.advance(0.5);
  EXPECT_FLOAT_EQ(s->panelScale, 0.1f);
  EXPECT_TRUE(h.active("showButton"));
  EXPECT_FALSE(h.get("hideButton")["interactable"]);

  openPanel(h);
  EXPECT_FLOAT_EQ(s->panelScale, 1.0f);
  EXPECT_FALSE(h.active("showButton"));
  EXPECT_TRUE(h.get("hideButton")["interactable"]);
  // Starting one slide stops the other: hiding half-way, then showing again, ends open.
  h.tap("hideButton");
  h.advance(0.3);
  EXPECT_LT(s->panelScale, 0.8f);
  EXPECT_FALSE(h.active("showButton"));  // the strip gets its button only once the panel is in
  {
    CurrentAppScope scope(h.app());
    s->OnShowClicked();
  }
  h.advance(1.0);
  EXPECT_FLOAT_EQ(s->panelScale, 1.0f);
  closePanel(h);

  // A game over brings it back with the result and a tappable, blinking start button.
  for (int cell : {0, 8, 7, 2}) play(h, cell);
  h.tap(cellName(3));
  EXPECT_EQ(h.text("gameOverText"), "DRAW");
  EXPECT_TRUE(h.get("startButton")["interactable"]);
  h.advance(0.2);
  Color tint = s->startButton->normalTint;
  EXPECT_EQ(tint, TicTacToeSettings::blinkColor(0.2f, 4)) << "the blink follows its own clock";
  EXPECT_NE(tint, Color(0, 0, 0));
}

TEST(TicTacToePanel, BlinkColourAndSpeedLabel) {
  // Hue 0.35, full saturation, value |sin(4 t) / 2|: at t = pi/8 the brightest green, black at the ends.
  EXPECT_EQ(TicTacToeSettings::blinkColor(float(3.14159265 / 8), 4), Color(0, 128, 13));
  EXPECT_EQ(TicTacToeSettings::blinkColor(0, 4), Color(0, 0, 0));
  struct Case {
    float v;
    const char* text;
  };
  for (Case c : {Case{1, "Step Duration: 1s"}, Case{0.5f, "Step Duration: 0.5s"}, Case{0.256f, "Step Duration: 0.26s"},
                 Case{0, "Step Duration: 0s"}, Case{1.999f, "Step Duration: 2s"}})
    EXPECT_EQ(TicTacToeSettings::stepDurationText(c.v), c.text);
}

TEST(TicTacToePanel, ComputerPlaysCrosses) {
  Harness h;
  test::openScene(h);
  openPanel(h);
  // The brain's settings show while the computer plays at least one side.
  h.tap("p2AiToggle");
  EXPECT_FALSE(h.active("settingsAiPanel"));
  // The crosses are to move when their switch goes on: the computer takes that move at once (its
  // opening corner) instead of leaving the board waiting for a tap.
  h.tap("p1AiToggle");
  EXPECT_TRUE(h.active("settingsAiPanel"));
  EXPECT_EQ(board(h), "........X");
  EXPECT_TRUE(h.active("X_Pictures[8]"));
  closePanel(h);
  TicTacToeController* ctl = test::controller(h);
  EXPECT_TRUE(ctl->p1Ai);
  EXPECT_FALSE(ctl->p2Ai);
  EXPECT_EQ(h.text("StatusText"), "Your turn");
  // The cards follow the switches: the computer on the crosses' card, the player on the circles'.
  TicTacToeStatus* status = h.app().world().findComponent<TicTacToeStatus>(true);
  EXPECT_EQ(status->crossesName->text, "Computer");
  EXPECT_EQ(status->crossesAvatar->sprite, "glyph_robot");
  EXPECT_EQ(h.text("playerName"), displayName(h.app()));

  // The player's circle gets no cross picture, and its circle picture half a second later. The
  // computer's cross answers at once and is drawn like the player's.
  h.tap(cellName(4));
  EXPECT_EQ(board(h), "X..._...X");
  EXPECT_FALSE(h.active("X_Pictures[4]"));
  EXPECT_FALSE(h.active("O_Pictures[4]"));
  EXPECT_TRUE(h.active("X_Pictures[0]"));
  h.advance(0.55);
  EXPECT_TRUE(h.active("O_Pictures[4]"));

  // Not blocking 6-7-8 lets the computer's crosses complete it: the computer's win, whatever the text
  // game's "PLAYER 1" calls it.
  play(h, 1);
  EXPECT_EQ(board(h), "X_.._..XX");
  h.tap(cellName(2));
  EXPECT_EQ(board(h), "X__._.XXX");
  EXPECT_TRUE(h.active("X_WinLines[2]"));
  EXPECT_TRUE(outcome(h).CPU_Win);
  EXPECT_FALSE(outcome(h).Player_Win);
  EXPECT_EQ(h.text("gameOverText"), "PLAYER 1 WINS");
  EXPECT_EQ(h.text("StatusText"), "Computer wins!");
  // The results wait for the player's last circle to be drawn, then follow 0.8 s later.
  h.advance(1.35);
  ASSERT_TRUE(test::onResults(h));
  EXPECT_EQ(test::resultsTitle(h), "You Lost");
}

TEST(TicTacToePanel, WhateverTheSwitchesSayTheGameGoesOn) {
  struct Case {
    const char* why;
    std::vector<std::string> toggles;  // flipped at the start, while the crosses are to move
    std::string title;                 // the results screen's title
  };
  const Case cases[] = {
      {"the computer plays crosses", {"p2AiToggle", "p1AiToggle"}, ""},
      {"the computer plays both sides (perfect play draws)", {"p1AiToggle"}, "Tie"},
      {"two players on one device", {"p2AiToggle"}, ""},
      {"the computer plays circles, as at the start", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Harness h;
    test::openScene(h);
    openPanel(h);
    for (const std::string& t : c.toggles) h.tap(t);
    closePanel(h);
    TicTacToeController* ctl = test::controller(h);
    const bool bothComputer = ctl->p1Ai && ctl->p2Ai;
    // Wherever the player is to move, the first free cell; the board may never stand still for long.
    int stillFor = 0, taps = 0;
    std::string last = board(h);
    for (int step = 0; step < 200 && !test::onResults(h); ++step) {
      const std::string status = h.text("StatusText");
      const std::string b = board(h);
      stillFor = b == last ? stillFor + 1 : 0;
      last = b;
      ASSERT_LT(stillFor, 8) << "stuck at \"" << status << "\" on " << b;
      if (bothComputer && status.find("thinking") != std::string::npos) {
        EXPECT_TRUE(status.find("(X)") != std::string::npos || status.find("(O)") != std::string::npos) << status;
      }
      if (status == "Your turn" || status == "X to move" || status == "O to move") {
        const int cell = int(b.find('.'));
        ASSERT_GE(cell, 0);
        h.tap(cellName(cell));
        ++taps;
      }
      h.advance(0.25);
    }
    ASSERT_TRUE(test::onResults(h)) << board(h);
    EXPECT_EQ(taps == 0, bothComputer);
    if (!c.title.empty()) {
      EXPECT_EQ(test::resultsTitle(h), c.title);
    }
  }
}

TEST(TicTacToePanel, StepByStepSearchShowsItsStepsAndEndsOnTheSameReply) {
  Harness h;
  test::openScene(h);
  openPanel(h);
  EXPECT_FALSE(h.active("speedSlider"));
  h.tap("OnVisualizeToggled");
  EXPECT_TRUE(h.active("speedSlider"));
  EXPECT_EQ(h.text("speedSliderText"), "Step Duration: 1s");
  closePanel(h);

  play(h, 0);  // the opening shortcut answers at once even when the search is shown
  EXPECT_EQ(board(h), "X..._....");
  h.tap(cellName(8));
  const std::string start = board(h);
  EXPECT_EQ(start, "X..._...X");
  TicTacToeController* ctl = test::controller(h);
  EXPECT_TRUE(ctl->isThinking());
  EXPECT_EQ(h.text("StatusText"), "Computer is thinking…");
  for (int i = 0; i < 9; ++i) EXPECT_FALSE(h.get(cellName(i))["interactable"]) << i;

  // One step a second: cell 1 is tried first for the circles, then cell 2 for the crosses below it.
  h.advance(1.0);
  EXPECT_TRUE(ctl->depthText(1)->gameObject().activeSelf());
  EXPECT_EQ(ctl->depthText(1)->text, "Depth: 1");
  EXPECT_EQ(ctl->markText(1)->text, "O");
  EXPECT_NE(ctl->markText(1)->color, Color(255, 255, 255));
  h.advance(1.0);
  EXPECT_EQ(ctl->depthText(2)->text, "Depth: 2");
  EXPECT_EQ(ctl->markText(2)->text, "X");
  // The trial circle is not a move: it keeps its text and gets no picture, and the board is not full.
  h.advance(0.6);
  EXPECT_EQ(ctl->markText(1)->text, "O");
  EXPECT_FALSE(h.active("O_Pictures[1]"));
  EXPECT_FALSE(outcome(h).Draw);

  // The rest at full speed.
  {
    CurrentAppScope scope(h.app());
    test::settings(h)->speedSlider->setValue(0);
  }
  EXPECT_EQ(h.text("speedSliderText"), "Step Duration: 0s");
  for (int i = 0; i < 400 && ctl->isThinking(); ++i) h.advance(1.0);
  ASSERT_FALSE(ctl->isThinking());
  const ttt::SearchResult expected = ttt::search(positionOf(start), false, 6, 1, true, nullptr);
  EXPECT_EQ(ctl->optimalScoreButtonIndex, expected.cell);
  EXPECT_EQ(ctl->recursionScore, expected.score);
  h.advance(0.6);
  std::string after = start;
  after[size_t(expected.cell)] = '_';
  EXPECT_EQ(board(h), after);
  EXPECT_TRUE(h.active("O_Pictures[" + std::to_string(expected.cell) + "]"));
  for (int i = 0; i < 9; ++i) {
    EXPECT_FALSE(ctl->depthText(i)->gameObject().activeSelf()) << i;
    EXPECT_FALSE(ctl->scoreText(i)->gameObject().activeSelf()) << i;
    EXPECT_EQ(ctl->markText(i)->color, Color(255, 255, 255)) << i;
  }
  EXPECT_FALSE(outcome(h).Draw || outcome(h).Player_Win || outcome(h).CPU_Win);
  EXPECT_FALSE(test::onResults(h));
  EXPECT_EQ(h.text("StatusText"), "Your turn");
}

TEST(TicTacToePanel, DepthExampleBlocksTheCrosses) {
  for (bool visualize : {false, true}) {
    SCOPED_TRACE(visualize ? "shown step by step" : "at once");
    Harness h;
    test::openScene(h);
    play(h, 3);  // whatever was on the board gives way to the example
    openPanel(h);
    if (visualize) {
      h.tap("OnVisualizeToggled");
      CurrentAppScope scope(h.app());
      test::settings(h)->speedSlider->setValue(0);
    }
    h.tap("SetDepthTestExample");
    TicTacToeController* ctl = test::controller(h);
    for (int i = 0; i < 600 && ctl->isThinking(); ++i) h.advance(0.1);
    h.advance(0.6);
    EXPECT_EQ(board(h), ".X_..X__X");
    EXPECT_EQ(ctl->optimalScoreButtonIndex, 2);
    EXPECT_EQ(ctl->recursionScore, 6);
    EXPECT_EQ(ctl->fieldsLeft, 3);
    for (int i : {1, 5, 8}) EXPECT_TRUE(h.active("X_Pictures[" + std::to_string(i) + "]")) << i;
    for (int i : {2, 6, 7}) EXPECT_TRUE(h.active("O_Pictures[" + std::to_string(i) + "]")) << i;
    EXPECT_FALSE(h.active("X_Pictures[3]"));
    for (int i : {0, 3, 4}) EXPECT_TRUE(h.get(cellName(i))["interactable"]) << i;
    EXPECT_FALSE(outcome(h).Player_Win || outcome(h).CPU_Win || outcome(h).Draw);
    // And the game goes on from there: 3-4-5 for the crosses.
    closePanel(h);
    play(h, 4);
    EXPECT_EQ(board(h), "_X_.XX__X");
    h.tap(cellName(3));
    EXPECT_TRUE(outcome(h).Player_Win);
    EXPECT_TRUE(h.active("X_WinLines[1]"));
  }
}

TEST(TicTacToePanel, DummyOpponentPaysTheFeeAndIsShown) {
  for (bool dummy : {false, true}) {
    SCOPED_TRACE(dummy ? "dummy opponent" : "plain computer");
    Harness h;
    {
      CurrentAppScope scope(h.app());
      AudioManager::instance()->isCreateDummyOnlinePlayer = dummy;
    }
    test::enterFromMenu(h);
    EXPECT_EQ(h.app().prefs().getInt("coin"), dummy ? 1500 : 2000);
    EXPECT_EQ(h.logged("Before deduct - 2000"), dummy);
    const std::string name = h.text("playerName");
    const std::string picture = h.get("playerIcon")["sprite"];
    if (dummy) {
      EXPECT_NE(std::find(dummyNames().begin(), dummyNames().end(), name), dummyNames().end()) << name;
      EXPECT_EQ(picture.rfind("avatar_", 0), 0u) << picture;
      h.tap(cellName(0));
      h.tap(cellName(8));  // blocked, but the status names the dummy while its circle comes up
      EXPECT_EQ(h.text("StatusText"), name + " is thinking…");
      h.advance(0.5);
      // A draw against the dummy pays back the fee on the results screen.
      for (int cell : {8, 7, 2, 3}) play(h, cell);
      h.advance(1.0);
      ASSERT_TRUE(test::onResults(h));
      EXPECT_EQ(test::resultsTitle(h), "Tie");
      EXPECT_EQ(h.app().prefs().getInt("coin"), 1500 + 500);
    } else {
      EXPECT_EQ(name, "Computer");
      EXPECT_EQ(picture, "glyph_robot");
    }
  }
}

TEST(TicTacToePanel, MusicSwitchHomeAndReplay) {
  Harness h;
  test::openScene(h);
  auto musicStarts = [&] {
    auto s = h.sounds();
    return std::count(s.begin(), s.end(), "GameMusic");
  };
  EXPECT_EQ(musicStarts(), 1);
  EXPECT_TRUE(h.active("Soundbutton"));
  EXPECT_FALSE(h.active("mutebutton"));
  h.tap("Soundbutton");
  EXPECT_FALSE(h.active("Soundbutton"));
  EXPECT_TRUE(h.active("mutebutton"));
  EXPECT_FALSE(h.app().world().findComponent<TicTacToeAudiomanager>()->musicon);
  h.tap("mutebutton");
  EXPECT_TRUE(h.active("Soundbutton"));
  EXPECT_EQ(musicStarts(), 2);

  // Replay starts the scene afresh: a new board, the flags cleared, the music on again.
  play(h, 0);
  h.tap("Replay");
  h.advance(1.0);
  EXPECT_EQ(h.scene(), scene::kTicTacToeSingle);
  EXPECT_EQ(board(h), ".........");
  EXPECT_EQ(musicStarts(), 3);
  h.tap("HomeButtonclicked");
  h.advance(0.1);
  EXPECT_EQ(h.scene(), "MainMenu");
  EXPECT_TRUE(h.active("SelectYourMood(1)"));
}

}  // namespace
}  // namespace zx

// Jump up played through the automation commands: the title panel, the first press that only starts the
// run, jumps only from what the ball stands on, pause, game over with the best score kept as a float
// beside the other games' whole numbers, restart, home, and a seeded whole run by a careful player that
// repeats exactly.
#include <gtest/gtest.h>

#include <cmath>

#include "arcade/jumpup/game_manager.h"
#include "arcade/jumpup/obstacle.h"
#include "arcade/jumpup/score_manager.h"
#include "arcade/jumpup/ui_manager.h"
#include "arcade/arcade_table.h"
#include "platform/physics2d/physics2d.h"
#include "platform/prefs/prefs.h"

namespace zx::jumpup {
namespace {

using physics2d::worldPosition;

// Bottom middle of the screen: the world, away from every button.
constexpr float kX = 540, kY = 1600;

class JumpUpTable : public test::ArcadeTable {
 public:
  explicit JumpUpTable(uint32_t seed = 1, const std::string& dataDir = "")
      : ArcadeTable("ClickOnJumpBall", scene::kJumpUp, seed, dataDir) {}

  GameManager& gm() { return find<GameManager>(); }
  UIManager& ui() { return find<UIManager>(); }
  Vec2 ball() { return worldPosition(*gm().player); }
  float ballSpeedY() { return gm().playerBody2D->velocity().y; }
  std::string score() { return h.text("currentScoreLabel"); }

  // Leaves the title panel with a short tap: play is on, the run not yet started.
  void play() {
    tapAt(kX, kY);
    frames(1);
  }
  // Holds the finger for `n` frames.
  void hold(int n) {
    press(kX, kY);
    frames(n);
    release(kX, kY);
  }
  bool over() { return h.active("gameOverGui"); }

  // A careful player: while the ball stands, it waits until the row above will leave a gap over the ball
  // while the ball passes it (a quarter to two fifths of a second into the jump), or jumps anyway when
  // its bar is about to carry it off the side or it is dropping away; then it holds for a moment. Past `giveUpAt` seconds it
  // stops jumping, and the bars carry the ball away. Returns the jumps made.
  int playCarefully(double giveUpAt, double limit = 120) {
    int jumps = 0;
    double start = h.app().time().unscaledTime();
    while (!over() && h.app().time().unscaledTime() - start < limit) {
      bool keepOn = h.app().time().unscaledTime() - start < giveUpAt;
      if (keepOn && !gm().started) {
        tapAt(kX, kY);  // starts the run: the platform goes and the ball starts to drop
      } else if (keepOn && !gm().inAir && (gapAbove() || nearTheSide() || ballSpeedY() < -4)) {
        hold(2);
        ++jumps;
      } else {
        frames(1);
      }
    }
    return jumps;
  }

 private:
  bool gapAbove() {
    Vec2 b = ball();
    const float r = 0.22f, margin = 0.05f;
    for (GameObject* o : h.app().world().findWithTag("Obstacle")) {
      auto* bar = o->getComponent<Obstacle>();
      Vec2 at = worldPosition(*o);
      if (!bar || at.y < b.y + 0.3f || at.y > b.y + 2.6f) continue;
      for (float t = 0.2f; t <= 0.42f; t += 0.02f)
        if (std::fabs(at.x + bar->obstacleSpeed * t - b.x) < bar->width / 2 + r + margin) return false;
    }
    return true;
  }
  bool nearTheSide() { return std::fabs(ball().x) > gm().screenSize.x - 0.4f; }
};

TEST(JumpUp, TheTitlePanelWaitsForATapAndTheFirstPressOnlyStartsTheRun) {
  JumpUpTable t;
  EXPECT_TRUE(t.h.active("mainMenuGui"));
  EXPECT_FALSE(t.h.active("gameplayGui"));
  EXPECT_EQ(t.h.text("highScoreLabel"), "0.0");
  auto stored = t.h.ok({{"cmd", "pref"}, {"key", "HighScore"}});
  EXPECT_EQ(stored["type"], "float") << "a first start stores 0.0";

  t.play();
  EXPECT_EQ(t.ui().gameState, GameState::PLAYING);
  EXPECT_TRUE(t.h.active("gameplayGui"));
  EXPECT_FALSE(t.gm().started) << "the tap that leaves the title panel does not start the run";
  EXPECT_TRUE(t.h.active("StartPlatform"));
  t.frames(30);
  EXPECT_NEAR(t.ball().y, -2.08f, 0.03f) << "the ball waits on its platform";
  EXPECT_EQ(t.score(), "0.0");

  // Holding: the first frame starts the run (the platform goes), a later one jumps.
  t.press(kX, kY);
  EXPECT_TRUE(t.gm().started);
  EXPECT_FALSE(t.h.active("StartPlatform"));
  EXPECT_FALSE(t.gm().inAir) << "no jump in the frame that starts the run";
  t.frames(2);
  EXPECT_TRUE(t.gm().inAir);
  EXPECT_GT(t.ballSpeedY(), 5) << "the 190 push lifts the ball";
  t.release(kX, kY);
}

TEST(JumpUp, TheBallJumpsAgainOnlyAfterLandingOnABar) {
  JumpUpTable t;
  t.play();
  t.hold(3);
  ASSERT_TRUE(t.gm().inAir);
  // Still held all the way up and down: no second jump in the air.
  t.press(kX, kY);
  int airJumps = 0;
  float lastVy = t.ballSpeedY();
  for (int i = 0; i < 40 && t.gm().inAir; ++i) {
    t.frames(1);
    float vy = t.ballSpeedY();
    if (vy > lastVy + 3 && t.gm().inAir) ++airJumps;
    lastVy = vy;
  }
  EXPECT_EQ(airJumps, 0);
  t.release(kX, kY);
}

TEST(JumpUp, PressesOnButtonsNeitherStartNorJumpAndPauseStopsTheScore) {
  JumpUpTable t;
  t.play();
  // The pause button is a button: pressing it does not start the run.
  t.h.tap("ShowPauseMenu");
  EXPECT_EQ(t.ui().gameState, GameState::PAUSED);
  EXPECT_FALSE(t.gm().started);
  EXPECT_EQ(t.h.app().time().timeScale(), 0);
  t.h.tap("HidePauseMenu");
  EXPECT_EQ(t.ui().gameState, GameState::PLAYING);

  t.hold(2);
  t.h.advance(1);
  std::string before = t.score();
  EXPECT_NE(before, "0.0");
  t.h.tap("ShowPauseMenu");
  t.h.advance(3);
  EXPECT_EQ(t.score(), before) << "the score counts game time, which stands still";
  t.h.tap("HidePauseMenu");
  t.h.advance(0.5);
  EXPECT_NE(t.score(), before);
}

TEST(JumpUp, GameOverKeepsTheBestAsAFloatAndNeverLowersAnotherGamesWholeNumber) {
  // The colour helix left 57 under the shared key: jump up shows it and leaves it while it is not beaten.
  test::TempDir dir;
  {
    Prefs prefs(dir.path());
    prefs.setInt("HighScore", 57);
  }
  {
    JumpUpTable t(1, dir.path());
    EXPECT_EQ(t.h.text("highScoreLabel"), "57.0");
    t.play();
    t.hold(2);
    t.h.advance(6);  // jumped into the bar above, fell, lost
    ASSERT_TRUE(t.over());
    EXPECT_TRUE(t.heard("GameOver"));
    EXPECT_EQ(t.h.text("highScoreGameOverLabel"), "57.0");
    EXPECT_FALSE(t.h.active("NewBest"));
    auto stored = t.h.ok({{"cmd", "pref"}, {"key", "HighScore"}});
    EXPECT_EQ(stored["type"], "int");
    EXPECT_EQ(stored["value"], 57);
  }
  // A fresh store: the run's score becomes the best, stored as a float, shown with one decimal.
  JumpUpTable t(1);
  t.play();
  t.hold(2);
  t.h.advance(6);
  ASSERT_TRUE(t.over());
  std::string score = t.h.text("currentScoreGameOverLabel");
  EXPECT_NE(score, "0.0");
  EXPECT_EQ(t.h.text("highScoreGameOverLabel"), score);
  EXPECT_TRUE(t.h.active("NewBest"));
  auto stored = t.h.ok({{"cmd", "pref"}, {"key", "HighScore"}});
  EXPECT_EQ(stored["type"], "float");
  EXPECT_EQ(scoreText(stored["value"].get<float>()), score);
  EXPECT_FALSE(t.h.active("Player")) << "the lost ball is gone from the screen";
  // The interstitial is asked for on a draw of 3 or 4 of 0..4.
  int drawn = t.ui().rNum;
  EXPECT_TRUE(drawn >= 0 && drawn <= 4);
  EXPECT_EQ(t.h.logged("ads: jump up asks for an interstitial at game over (ShowInterstitialAd)"), drawn >= 3) << drawn;
}

TEST(JumpUp, RestartMakesAFreshRunAndLogsItsEvent) {
  JumpUpTable t;
  t.play();
  t.hold(2);
  t.h.advance(6);
  ASSERT_TRUE(t.over());
  t.h.tap("RestartGame");
  EXPECT_EQ(t.ui().gameState, GameState::PLAYING);
  EXPECT_FALSE(t.gm().started);
  EXPECT_EQ(t.score(), "0.0");
  EXPECT_TRUE(t.h.active("Player"));
  EXPECT_NEAR(t.ball().y, -2.0f, 0.1f);
  EXPECT_GT(t.ballSpeedY(), -0.5f) << "the new run starts at rest, not at the speed the ball was lost with";
  t.frames(2);
  EXPECT_FALSE(t.h.app().world().findWithTag("Obstacle").empty());
  for (GameObject* o : t.h.app().world().findWithTag("Obstacle"))
    EXPECT_LT(worldPosition(*o).y, 7) << "only the new run's rows, from the bottom again";
  auto events = t.events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), "JumpBall");
}

TEST(JumpUp, EachRowMakesExactlyOneRowAboveIt) {
  JumpUpTable t;
  t.play();
  // Lift the camera steadily, as a climbing ball would, and watch every bar.
  GameManager& gm = t.gm();
  for (int i = 0; i < 600; ++i) {
    physics2d::setWorldPosition(*gm.camObject, {0, float(i) * 0.02f});
    t.frames(1);
    std::map<int, std::vector<std::pair<float, float>>> rows;  // row index -> (left, right) of its bars
    for (GameObject* o : t.h.app().world().findWithTag("Obstacle")) {
      auto* bar = o->getComponent<Obstacle>();
      Vec2 at = worldPosition(*o);
      rows[int(std::lround(at.y / 2.2f))].push_back({at.x - bar->width / 2, at.x + bar->width / 2});
    }
    for (auto& [row, bars] : rows) {
      std::sort(bars.begin(), bars.end());
      for (size_t k = 1; k < bars.size(); ++k)
        ASSERT_LT(bars[k - 1].second, bars[k].first + 1e-3f) << "two bars overlap in row " << row << ": a row made twice";
    }
  }
  // Rows up to the view's top over 12 units of climbing: 12 / 2.2 more than the first three.
  // Every row that came within the view's top (the camera at 11.98 sees up to 16.98) made one above it.
  EXPECT_EQ(gm.lineNumber, 2 + int(std::floor((11.98f + 5) / 2.2f)));
}

TEST(JumpUp, HomeLeavesForTheMenuWithGameTimeRunning) {
  JumpUpTable t;
  t.play();
  t.h.tap("ShowPauseMenu");
  t.h.tap("ShowMainMenu");
  t.h.advance(0.1);
  EXPECT_EQ(t.h.scene(), scene::kMainMenu);
  EXPECT_EQ(t.h.app().time().timeScale(), 1) << "the menu must not inherit the paused game's stopped time";
  EXPECT_TRUE(t.h.logged("ads: banner hidden"));
}

// One whole seeded game: the careful player climbs, then gives up and the bars carry the ball away; the
// game-over panel, home, the menu. Returns what a player saw.
std::string wholeRun(uint32_t seed) {
  JumpUpTable t(seed);
  t.play();
  int jumps = t.playCarefully(25);
  EXPECT_TRUE(t.over()) << "seed " << seed;
  EXPECT_GE(jumps, 8) << "the careful player climbs for a while";
  std::string seen = t.h.text("currentScoreGameOverLabel") + " best " + t.h.text("highScoreGameOverLabel") +
                     " jumps " + std::to_string(jumps) + " rows " + std::to_string(t.gm().lineNumber);
  EXPECT_GT(t.gm().lineNumber, 6) << seen;
  t.h.tap("ShowMainMenu");
  t.h.advance(0.1);
  EXPECT_EQ(t.h.scene(), scene::kMainMenu);
  return seen;
}

TEST(JumpUp, ASeededWholeRunToGameOverAndHomeRepeatsExactly) {
  std::string first = wholeRun(5);
  EXPECT_EQ(wholeRun(5), first);
}

}  // namespace
}  // namespace zx::jumpup

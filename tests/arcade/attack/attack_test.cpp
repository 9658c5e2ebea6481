// Attack ball: the lanes, milestones, speed-ups and sound limit as tables, and whole seeded runs through
// the automation commands: the ground rising, the end tiles going at 15, a camera swing at 20 that clears
// the obstacles and raises the thresholds, a fall off the end, replay, an obstacle hit, and home.
#include <gtest/gtest.h>

#include <cmath>

#include "arcade/arcade_support.h"
#include "arcade/attack/attack_ground.h"
#include "arcade/attack/attack_keepers.h"
#include "arcade/attack/attack_player.h"
#include "arcade/attack/attack_rules.h"
#include "arcade/attack/attack_sounds.h"
#include "platform/core/world.h"
#include "platform/prefs/prefs.h"
#include "platform/render3d/scene3d.h"
#include "platform/render3d/spatial.h"

namespace zx {
namespace {

using namespace attack;

// Checks attack ball at two levels: its rules as plain functions, then two seeded runs played
// through taps and the harness clock. The runs step frame by frame until a score, a swing or the
// end of the run shows up, then advance by a fixed time to let an animation finish before reading
// the result. Order matters in them: the tutorial holds time at 0 until StartGame is tapped, and
// the ball stands still until the first tap on the screen.
TEST(AttackRules, SixLanesAcrossElevenTiles) {
  EXPECT_EQ(laneOffsets(5), (std::vector<float>{-5, -3, -1, 1, 3, 5}));
  EXPECT_EQ(laneOffsets(1), (std::vector<float>{-1, 1}));
}

TEST(AttackRules, MilestonesIntervalsAndThresholds) {
  struct Case {
    int score, every;
    bool hit;
  };
  // Score 0 divides evenly by any interval yet is no milestone; otherwise a run would trigger its
  // first event at the start.
  for (Case c : {Case{0, 15, false}, Case{15, 15, true}, Case{16, 15, false}, Case{30, 15, true}, Case{20, 20, true},
                 Case{40, 40, true}, Case{60, 40, false}})
    EXPECT_EQ(atMilestone(c.score, c.every), c.hit) << c.score << " of " << c.every;
  // 3 -> 2 -> 1 -> 1: never below a second.
  float t = 3;
  std::vector<float> seen;
  // Each result feeds the next call: 3 - 1 = 2, 2 - 1 = 1, then 1 - 1 = 0 is held at 1.
  for (int i = 0; i < 3; ++i) seen.push_back(t = intervalAfterSwing(t, 1));
  EXPECT_EQ(seen, (std::vector<float>{2, 1, 1}));
  EXPECT_EQ(intervalAfterSwing(1.5f, 1), 1.0f);
  Thresholds th = afterSwing({});
  EXPECT_EQ(th.scoreToScaleGround, 30);
  EXPECT_EQ(th.scoreToRotateCamera, 40);
  // The first swing moves the camera threshold from 20 to 40; feeding the result back in shows
  // that the step is not added again.
  th = afterSwing(th);
  EXPECT_EQ(th.scoreToRotateCamera, 40) << "later swings leave them";
}

TEST(AttackRules, AnItemNeverSharesItsObstaclesLane) {
  std::vector<int> draws = {2, 2, 2, 4};
  size_t used = 0;
  // The obstacle is in lane 2 of 6, so the three draws of 2 are thrown away and the 4 is taken.
  // The count below also proves that no draw is made beyond the accepted one.
  EXPECT_EQ(itemLane(2, 6, [&](int) { return draws[used++]; }), 4);
  EXPECT_EQ(used, 4u);
}

TEST(AttackRules, TheEighthOverlappingPlayOfASoundIsDropped) {
  for (int playing = 0; playing < 7; ++playing) EXPECT_TRUE(acceptsPlay(playing, 7));
  EXPECT_FALSE(acceptsPlay(7, 7));
  EXPECT_FLOAT_EQ(playVolume(1, true, 1), 1.0f);
  // With the flag set the volume is divided by the number of plays, 1 / 4 = 0.25; without it the
  // given volume passes through unchanged.
  EXPECT_FLOAT_EQ(playVolume(4, true, 1), 0.25f);
  EXPECT_FLOAT_EQ(playVolume(4, false, 0.8f), 0.8f);
}

// Shorthand for reading a run's state. The accessors look their component up on each call rather
// than keep a pointer, so they still work after replay has brought the scene up again.
struct AttackPlay {
  test::Harness& h;
  App& app() { return h.app(); }
  PlayerController_TA* player() { return app().world().findComponent<PlayerController_TA>(); }
  GroundManager* ground() { return app().world().findComponent<GroundManager>(); }
  CameraController_TA* camera() { return app().world().findComponent<CameraController_TA>(); }
  UIManager_TA* ui() { return app().world().findComponent<UIManager_TA>(); }
  int score() { return ScoreManager_TA::Instance(app())->Score; }
  bool over() { return attackState(app()).gameOver; }
  void tapScreen() {
    test::press(h, 540, 1300);
    test::release(h, 540, 1300);
  }
  // Counts over the whole log, since 0, by substring: a clip whose name is contained in another's
  // would be counted for both.
  int soundsNamed(const std::string& clip) {
    int n = 0;
    nlohmann::json lines = h.ok({{"cmd", "sounds"}, {"since", 0}})["lines"];
    for (auto& l : lines) n += l["text"].get<std::string>().find(clip) != std::string::npos;
    return n;
  }
};

TEST(AttackRun, StandingStillOnTheMiddleTileOutlastsASwingThenRunningOffTheEndFalls) {
  test::Harness h({.seed = 4});
  AttackPlay r{h};
  ASSERT_TRUE(test::openArcadeGame(h, "ClickOnAttackBall", "Attack"));
  EXPECT_TRUE(h.active("tutorialPanel"));
  h.advance(2);
  EXPECT_FALSE(r.ground()->finishMoveGround) << "the time scale stands at 0 behind the tutorial";

  h.tap("StartGame");
  EXPECT_FALSE(h.active("tutorialPanel"));
  // Even eleven tiles at 0.1 s each plus a 1 s rise take 2.1 s, so 2.5 s leaves some slack.
  h.advance(2.5);
  ASSERT_TRUE(r.ground()->finishMoveGround) << "built 0.1 s a tile, risen in 1 s";
  EXPECT_EQ(r.ground()->listGroundForWard.size(), 5u);
  EXPECT_EQ(r.ground()->listGroundBack.size(), 5u);
  for (auto& tile : r.ground()->listGroundForWard) EXPECT_NEAR(tile->transform().localPosition.y, 0.0f, 1e-4f);

  // The ball stands still until the first tap, between the two middle lanes: the obstacles pass it by.
  GameObject* farEnd = r.ground()->listGroundForWard.back().get();
  // One frame at a time, for at most 40 s, so that the loop stops on the frame the score reaches
  // 15 and the shrinking can be timed from there.
  for (int i = 0; i < 40 * 60 && r.score() < 15; ++i) test::frames(h, 1);
  ASSERT_EQ(r.score(), 15);
  h.advance(0.6);
  EXPECT_NEAR(farEnd->transform().localScale.z, 0.0f, 1e-4f) << "the outermost tiles shrink away at 15";
  // The tile is hidden, not destroyed, so the same pointer can be used to see it return after the
  // swing.
  EXPECT_FALSE(farEnd->getComponent<render3d::MeshRenderer>()->enabled());

  for (int i = 0; i < 10 * 60 && !r.camera()->startToRotateCamera; ++i) test::frames(h, 1);
  ASSERT_TRUE(r.camera()->startToRotateCamera) << "the camera swings at 20";
  EXPECT_EQ(r.score(), 20);
  // The flag is seen on the frame the swing starts; two more frames give the obstacles time to go.
  test::frames(h, 2);
  EXPECT_TRUE(h.app().world().findWithTag("Obstacle").empty()) << "a swing clears the lanes";
  EXPECT_EQ(r.ui()->scoreToScaleGround, 30);
  EXPECT_EQ(r.ui()->scoreToRotateCamera, 40);
  h.advance(1.2);
  EXPECT_FALSE(r.camera()->startToRotateCamera) << "90 degrees at 90 a second";
  EXPECT_TRUE(attackState(h.app()).isCameraRotateFinish);
  EXPECT_FLOAT_EQ(r.player()->movingSpeedOfPlayer, 7.7f);
  EXPECT_TRUE(farEnd->getComponent<render3d::MeshRenderer>()->enabled()) << "the end tiles came back with the swing";

  // A tap sends the ball forward: off the far end it falls, and the ground collapses after it.
  r.tapScreen();
  for (int i = 0; i < 5 * 60 && !r.over(); ++i) test::frames(h, 1);
  ASSERT_TRUE(r.over());
  EXPECT_GT(r.player()->player->transform().localPosition.z, 5.4f) << "it left at the far end";
  EXPECT_EQ(r.soundsNamed(kGameOverClip), 1) << "the fall sound, once";
  EXPECT_TRUE(h.logged("ads: attack ball asks for an interstitial (ShowInterstitialAd)"));
  // Checked at once and again 1.6 s later: the button must come after a delay, not together with
  // the end of the run.
  EXPECT_FALSE(h.active("ReplayButton"));
  h.advance(1.6);
  EXPECT_TRUE(h.active("ReplayButton"));
  EXPECT_TRUE(h.active("bestScoreObj"));
  EXPECT_EQ(h.text("bestScore"), std::to_string(h.app().prefs().getInt("HIGHSCORE", 0)));
  // A lower bound, because the score may have risen between the swing at 20 and the fall.
  EXPECT_GE(h.app().prefs().getInt("HIGHSCORE", 0), 20);
  EXPECT_LT(r.player()->player->transform().localPosition.y, -3.0f) << "falling";

  // Replay: the scene again, score 0, thresholds back to 15 and 20, the analytics event.
  h.tap("ReplayButton");
  h.advance(0.1);
  EXPECT_EQ(h.scene(), "Attack");
  EXPECT_EQ(r.score(), 0);
  EXPECT_EQ(r.ui()->scoreToScaleGround, 15);
  EXPECT_TRUE(h.active("tutorialPanel"));
  int attackEvents = 0;
  nlohmann::json events = h.ok({{"cmd", "events"}, {"since", 0}})["lines"];
  for (auto& e : events) attackEvents += e["text"] == "Attack";
  EXPECT_EQ(attackEvents, 2) << "chosen on the menu, and the replay";
}

TEST(AttackRun, RunningIntoAnObstacleEndsTheRunWithoutAFallAndHomeGoesBack) {
  test::Harness h({.seed = 6});
  AttackPlay r{h};
  ASSERT_TRUE(test::openArcadeGame(h, "ClickOnAttackBall", "Attack"));
  h.tap("StartGame");
  h.advance(2.5);
  // Waits for an obstacle on the first lane ahead (z = 1) to come close, then runs into it.
  bool tapped = false;
  // Gives up after 30 s; the check on tapped below then tells a run in which no obstacle came into
  // reach from one that ended on a hit.
  for (int i = 0; i < 30 * 60 && !r.over(); ++i) {
    if (!tapped)
      for (GameObject* o : h.app().world().findWithTag("Obstacle")) {
        glm::vec3 p = spatial::worldPosition(*o);
        // Obstacles travel towards negative x and the ball waits at x = 0, so this window picks
        // one that has yet to arrive. The tap sends the ball forward to meet it on the lane at z =
        // 1.
        if (std::fabs(p.z - 1) < 0.01f && p.x > 0.4f && p.x < 0.9f) {
          r.tapScreen();
          tapped = true;
          break;
        }
      }
    test::frames(h, 1);
  }
  ASSERT_TRUE(tapped);
  ASSERT_TRUE(r.over());
  EXPECT_EQ(r.soundsNamed(kHitClip), 1);
  EXPECT_EQ(r.soundsNamed(kGameOverClip), 0) << "no fall sound for an obstacle";
  EXPECT_TRUE(r.player()->body->isKinematic()) << "it keeps its kinematic body, carried off sideways";
  float x0 = r.player()->player->transform().localPosition.x;
  h.advance(0.5);
  // Moving more than 1 unit in 0.5 s towards negative x shows the ball being carried along, not
  // merely stopped.
  EXPECT_LT(r.player()->player->transform().localPosition.x, x0 - 1.0f);
  int coins = CoinManager_TA::Instance(h.app())->Coins;
  EXPECT_EQ(h.app().prefs().getInt("COINS", 0), coins);
  // With the 0.5 s above this makes 1.7 s since the hit, past the 1.6 s after which the other run
  // finds its end buttons showing.
  h.advance(1.2);
  h.tap("ClickOnHomeBtn");
  h.advance(0.2);
  EXPECT_EQ(h.scene(), "MainMenu 1");
  // The tutorial sets the time scale to 0, so leaving the game must hand the menu a running clock.
  EXPECT_EQ(h.app().time().timeScale(), 1.0);
}

}  // namespace
}  // namespace zx

// Stack ball: the tower's rules, the power gauge, and whole seeded runs through the automation commands
// (a level won by a player who lets go over the dark parts, the next level, a death, home).
#include <gtest/gtest.h>

#include "arcade/stack/stack_player.h"
#include "arcade/stack/stack_rules.h"
#include "arcade/stack/stack_tower.h"
#include "arcade/arcade_support.h"
#include "platform/input/input.h"
#include "platform/physics3d/physics3d.h"
#include "platform/prefs/prefs.h"
#include "platform/render3d/spatial.h"

namespace zx {
namespace {

using namespace stack;

TEST(StackRules, TowerDepthByLevel) {
  struct Case {
    int level;
    size_t rings;
    float platform;
    const char* why;
  };
  const Case cases[] = {
      {1, 16, -8, "early levels add 7 to the depth"},
      {9, 32, -16, "the deepest tower before the extra depth goes"},
      {10, 20, -10, "from level 10 the tower is just the level deep"},
      {25, 50, -25, "two rings per unit of depth"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ringHeights(c.level).size(), c.rings) << c.why;
    EXPECT_EQ(platformHeight(c.level), c.platform) << c.why;
    EXPECT_EQ(ringHeights(c.level).front(), 0.0f);
    EXPECT_EQ(ringHeights(c.level).back(), c.platform + 0.5f) << "the platform sits just below the last ring";
  }
}

TEST(StackRules, TemplatesGetHarderWithTheLevel) {
  EXPECT_EQ(templateChoices(1), (std::vector<int>{0, 1}));
  EXPECT_EQ(templateChoices(20), (std::vector<int>{0, 1}));
  EXPECT_EQ(templateChoices(21), (std::vector<int>{1, 2}));
  EXPECT_EQ(templateChoices(51), (std::vector<int>{2, 3}));
  EXPECT_EQ(templateChoices(101), (std::vector<int>{3}));
}

TEST(StackRules, WhichRingsAreTurnedHalfATurn) {
  struct Case {
    float i;
    int level;
    float r;
    bool turned;
    const char* why;
  };
  const Case cases[] = {
      {0, 1, 0.9f, false, "the top ring never"},
      {-0.5f, 1, 0.0f, true, "level 1: -0.5 lies between 0.3 and 0.6 of the level"},
      {-1, 1, 0.5f, false, "below 0.8 of the level only when the draw exceeds 0.75"},
      {-1, 1, 0.8f, true, "... and then every one of them"},
      {-7.5f, 1, 0.76f, true, "down to the bottom"},
      {-3, 10, 0.0f, true, "level 10: 3 lies between 3 and 6"},
      {-7, 10, 0.99f, false, "7 lies below 0.8 x 10 = 8"},
  };
  for (const Case& c : cases) EXPECT_EQ(turnedHalf(c.i, c.level, c.r), c.turned) << c.why;
}

TEST(StackRules, GaugeFillsWhileHeldBurnsWhenFullAndDrainsWhenLetGo) {
  const float dt = 1.0f / 60;
  auto run = [&](Gauge g, bool smash, float seconds) {
    for (int k = 0; k < int(std::lround(seconds / dt)); ++k) g = stepGauge(g, smash, dt);
    return g;
  };
  Gauge g = run({}, true, 1.0f);
  EXPECT_NEAR(g.currentTime, 0.8f, 0.01f);
  EXPECT_FALSE(g.invincible) << "not full after 1 s of holding";
  EXPECT_TRUE(gaugeShown(g));
  Gauge drained = run(g, false, 1.0f);
  EXPECT_NEAR(drained.currentTime, 0.3f, 0.01f) << "letting go drains half a gauge a second";
  EXPECT_FALSE(gaugeShown(run(drained, false, 0.1f))) << "below 0.3 the gauge hides";
  Gauge full = run(g, true, 0.3f);
  EXPECT_TRUE(full.invincible);
  EXPECT_TRUE(full.red);
  EXPECT_NEAR(full.currentTime, 1.0f, 0.02f) << "full, and burning down since";
  // Full, it cannot be stopped: it burns down whether the finger is held or not, about 2.9 s.
  Gauge burning = run(full, true, 2.5f);
  EXPECT_TRUE(burning.invincible);
  EXPECT_TRUE(gaugeShown(burning)) << "shown while red, even below 0.3";
  Gauge out = run(burning, false, 0.5f);
  EXPECT_FALSE(out.invincible);
  EXPECT_EQ(out.currentTime, 0.0f);
  EXPECT_EQ(pointsForRing(true), 2);
  EXPECT_EQ(pointsForRing(false), 1);
}

TEST(StackRules, TemplatesHaveDarkAndBreakableParts) {
  for (const RingTemplate& t : ringTemplates()) {
    int dark = 0;
    for (int p = 0; p < t.parts; ++p) dark += t.isDark(p);
    EXPECT_EQ(dark, t.darkParts);
    EXPECT_GE(dark, 1);
    EXPECT_LE(dark, t.parts / 2) << "at least half of every ring can be smashed";
  }
  EXPECT_EQ(plateColor(0, 1), Color(255, 0, 0));
  EXPECT_EQ(baseColor(Color(255, 10, 100)), Color(255, 138, 228)) << "plus mid grey, saturating";
}

// The part of the ring below the ball, by a probe from just under it.
std::string partBelow(App& app) {
  Player_SB* ball = Player_SB::instance(app);
  glm::vec3 p = spatial::worldPosition(ball->gameObject());
  auto hit = physics3d::raycast(app, p - glm::vec3(0, 0.27f, 0), {0, -1, 0}, 0.6f);
  return hit ? hit->collider->gameObject().tag() : "";
}

// Plays a level as a careful player: holds to smash, lets go while a dark part is coming up under the ball
// (unless the ball is on fire), until the level is won, the ball is dead, or time runs out.
PlayerState playLevel(test::Harness& h, double seconds) {
  App& app = h.app();
  bool down = app.input().pointerHeld();
  for (int f = 0; f < int(seconds * 60); ++f) {
    Player_SB* ball = Player_SB::instance(app);
    if (!ball) return PlayerState::Prepare;
    if (ball->playerState == PlayerState::Finish || ball->playerState == PlayerState::Died) {
      if (down) test::release(h);
      return ball->playerState;
    }
    bool safe = ball->invincible || partBelow(app) != "plane";
    if (safe && !down) test::press(h), down = true;
    else if (!safe && down) test::release(h), down = false;
    test::frames(h, 1);
  }
  return Player_SB::instance(app)->playerState;
}

TEST(StackBallRun, ASeededRunWinsALevelGoesOnDiesAndGoesHome) {
  test::Harness h({.seed = 7});
  ASSERT_TRUE(test::openArcadeGame(h, "ClickOnSinglePlayerGame(1)", "Stack Ball"));
  EXPECT_TRUE(h.active("homeUI"));
  EXPECT_EQ(h.text("currentLevelText"), "1");
  EXPECT_EQ(h.text("nextLevelText"), "2");
  Player_SB* ball = Player_SB::instance(h.app());
  ASSERT_TRUE(ball);
  EXPECT_EQ(ball->totalStacks, 16);
  h.advance(1);
  EXPECT_EQ(ball->playerState, PlayerState::Prepare) << "it bounces on the top until the first tap";

  // The first tap starts play; the careful player takes the level.
  test::press(h);
  test::frames(h, 1);
  EXPECT_EQ(ball->playerState, PlayerState::Playing);
  EXPECT_TRUE(h.active("inGameUI"));
  EXPECT_TRUE(h.active("homeBtn"));
  ASSERT_EQ(playLevel(h, 60), PlayerState::Finish);
  EXPECT_EQ(ball->currentBrokenStacks, 16);
  EXPECT_GE(std::stoi(h.text("ScoreText")), 10 + 16) << "started at 10, at least one a ring";
  h.advance(0.2);
  EXPECT_TRUE(h.active("finishUI"));
  EXPECT_EQ(h.text("finishLevelText"), "Level 1");
  int scoreAfterLevel = std::stoi(h.text("ScoreText"));

  // A tap goes on to level 2: a fresh load, the score carried over.
  test::press(h);
  test::release(h);
  h.advance(0.1);
  EXPECT_EQ(h.app().prefs().getInt("Level", 0), 2);
  EXPECT_EQ(h.text("currentLevelText"), "2");
  EXPECT_EQ(h.text("ScoreText"), std::to_string(scoreAfterLevel));
  ball = Player_SB::instance(h.app());
  EXPECT_EQ(ball->totalStacks, 18);

  // A careless dive onto a dark part breaks the ball: it bounces until one turns up under it, then smashes.
  test::press(h);
  test::release(h);
  ball = Player_SB::instance(h.app());
  bool down = false;
  for (int f = 0; f < 1200 && ball->playerState == PlayerState::Playing; ++f) {
    bool dark = partBelow(h.app()) == "plane";
    if (dark && !down) test::press(h), down = true;
    test::frames(h, 1);
  }
  if (down) test::release(h);
  ASSERT_EQ(ball->playerState, PlayerState::Died);
  EXPECT_FALSE(h.active("Mesh")) << "the ball broke";
  h.advance(0.3);
  EXPECT_TRUE(h.active("gameOverUI"));
  EXPECT_EQ(h.text("gameOverBestText"), "BEST " + std::to_string(h.app().prefs().getInt("HighScore", 0)));
  EXPECT_TRUE(h.logged("ads: stack ball asks for an interstitial (ShowInterstitialAd)"));

  // Restart keeps the level and starts the score again from 0.
  h.tap("Restart");
  h.advance(0.1);
  EXPECT_EQ(h.scene(), "Stack Ball");
  EXPECT_EQ(h.app().prefs().getInt("Level", 0), 2);
  EXPECT_EQ(h.text("ScoreText"), "0");

  // Home: back to the menu; the next visit starts from the keeper's first score again.
  test::press(h);
  test::release(h);
  h.tap("homeBtn");
  h.advance(0.2);
  EXPECT_EQ(h.scene(), "MainMenu 1");
  auto events = h.ok({{"cmd", "events"}, {"since", 0}})["lines"];
  int stackEvents = 0;
  for (auto& e : events) stackEvents += e["text"] == "StackBall";
  EXPECT_EQ(stackEvents, 4) << "chosen on the menu, and one per level loaded (1, 2, restart)";

  // A new visit starts a new score, from the keeper's first value, at the level reached.
  ASSERT_TRUE(test::openArcadeGame(h, "ClickOnSinglePlayerGame(1)", "Stack Ball"));
  h.advance(0.1);
  EXPECT_EQ(h.text("ScoreText"), "10");
  EXPECT_EQ(h.text("currentLevelText"), "2");
}

TEST(StackBallRun, TheSameSeedBuildsTheSameTower) {
  auto tower = [](uint32_t seed) {
    test::Harness h({.seed = seed});
    test::openArcadeGame(h, "ClickOnSinglePlayerGame(1)", "Stack Ball");
    std::string out;
    for (auto* s : h.app().world().findComponents<StackController>()) {
      out += std::to_string(int(std::lround(s->transform().localEulerAngles.y))) + ":";
      for (auto& p : s->stackPartControlls) out += p->gameObject().tag()[0];
      out += " ";
    }
    return out;
  };
  EXPECT_EQ(tower(11), tower(11));
  EXPECT_NE(tower(11), tower(12));
}

}  // namespace
}  // namespace zx

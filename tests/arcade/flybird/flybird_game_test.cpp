// Fly bird played through the automation commands: the bird hanging until the tutorial is tapped, the
// fixed upward speed of every tap, obstacle groups at their interval, stars counted once each on the
// device, the speed-up (kept over a pause), the game over that freezes everything, the buttons, and a
// seeded whole flight by a player that steers for the gaps, which repeats exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "arcade/arcade_table.h"
#include "arcade/flybird/flybird_controls.h"
#include "arcade/flybird/game_manager_single.h"
#include "arcade/flybird/obstacles.h"
#include "arcade/flybird/player_control.h"
#include "arcade/flybird/scrolling.h"
#include "platform/physics2d/physics2d.h"
#include "platform/prefs/prefs.h"

namespace zx::flybird {
namespace {

using physics2d::worldPosition;

constexpr float kX = 540, kY = 1500;

class FlyBirdTable : public test::ArcadeTable {
 public:
  explicit FlyBirdTable(uint32_t seed = 1) : ArcadeTable("ClickOnFlyBird", scene::kFlyBird, seed) {}

  GameManager_Single& gm() { return find<GameManager_Single>(); }
  PlayerControl& bird() { return find<PlayerControl>(); }
  Vec2 at() { return worldPosition(bird().gameObject()); }
  float vy() { return bird().rb->velocity().y; }
  int stars() { return h.app().prefs().getInt("MoneyAmout"); }
  double timeScale() { return h.app().time().timeScale(); }

  void start() { h.tap("TutorialPanel"); }
  void flap() { tapAt(kX, kY); }
  // Moves the bird to a point of the world (teleporting its body).
  void putBird(Vec2 p) {
    physics2d::setWorldPosition(bird().gameObject(), p);
    bird().rb->setVelocity({0, 0});
  }
  GameObject* firstGroup() {
    auto groups = h.app().world().findWithTag("GameOver");
    for (GameObject* g : groups)
      if (g->getComponent<Movement>()) return g;
    return nullptr;
  }

  // Keeps the bird floating far left of everything (no gravity), so the game goes on around it.
  void parkBird() {
    bird().rb->setGravityScale(0);
    putBird({-20, 0});
  }

  // Steers for the gaps: flaps whenever the bird sinks below the middle of the way through the next
  // pillars ahead (the middle of the screen when none is near). Past `giveUpAt` seconds it stops
  // flapping and falls. Returns the flaps made.
  int flyCarefully(double giveUpAt, double limit = 90) {
    int flaps = 0;
    double t0 = h.app().time().unscaledTime();
    while (!bird().isGameOver && h.app().time().unscaledTime() - t0 < limit) {
      bool keepOn = h.app().time().unscaledTime() - t0 < giveUpAt;
      if (keepOn && at().y < targetHeight() - 0.55f && vy() < 1.0f) {
        flap();
        ++flaps;
      } else {
        frames(1);
      }
    }
    return flaps;
  }

 private:
  // The middle of the free way through the next group not yet passed (all its pillars still ahead
  // taken together), the way nearest the bird when there are two (above and below a block).
  float targetHeight() {
    Vec2 b = at();
    GameObject* next = nullptr;
    float nextX = 1e9f;
    for (GameObject* g : h.app().world().findWithTag("GameOver")) {
      if (!g->getComponent<Movement>()) continue;
      for (size_t i = 0; i < g->childCount(); ++i) {
        GameObject* p = g->child(i);
        float right = worldPosition(*p).x + p->transform().localScale.x / 2;
        if (right >= b.x - 0.35f && worldPosition(*g).x < nextX) next = g, nextX = worldPosition(*g).x;
      }
    }
    if (!next || nextX > b.x + 4) return 0.5f;
    std::vector<std::pair<float, float>> solid;  // (bottom, top) of its pillars still ahead
    for (size_t i = 0; i < next->childCount(); ++i) {
      GameObject* p = next->child(i);
      Vec2 c = worldPosition(*p);
      Vec3 size = p->transform().localScale;
      if (c.x + size.x / 2 >= b.x - 0.35f) solid.push_back({c.y - size.y / 2, c.y + size.y / 2});
    }
    std::sort(solid.begin(), solid.end());
    solid.push_back({5.0f, 6.0f});
    float best = 0.5f, bestDistance = 1e9f, from = -4.2f;
    for (auto& [bottom, top] : solid) {
      if (bottom > from) {
        float middle = (from + bottom) / 2, d = std::fabs(middle - b.y);
        if (d < bestDistance) bestDistance = d, best = middle;
      }
      from = std::max(from, top);
    }
    return best;
  }
};

TEST(FlyBird, TheBirdHangsUntilTheTutorialIsTappedWhileTheSpeedUpCounterAlreadyRuns) {
  FlyBirdTable t;
  auto events = t.events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1], "FlyBird") << "the scene logs its start after the menu's choice";
  EXPECT_TRUE(t.h.active("TutorialPanel"));
  Vec2 before = t.at();
  int ticks = t.find<Score>().score;
  t.h.advance(2);
  EXPECT_EQ(t.at().y, before.y) << "not simulated yet: no gravity";
  EXPECT_EQ(t.find<Obstacles>().made, 0) << "no obstacles before the start";
  EXPECT_NEAR(t.find<Score>().score - ticks, 2 / 0.15, 1) << "a tick every 0.15 s, from the scene's start";

  t.start();
  EXPECT_FALSE(t.h.active("TutorialPanel"));
  EXPECT_TRUE(t.gm().isGameStart);
  t.frames(1);
  EXPECT_GT(t.vy(), 6) << "the bird takes its first upward speed once it is simulated";
  t.h.advance(1.2);
  EXPECT_LT(t.vy(), -5) << "then falls under gravity";
}

TEST(FlyBird, EveryTapGivesTheSameUpwardSpeedWithNoCooldown) {
  FlyBirdTable t;
  t.start();
  t.h.advance(0.6);
  t.press(kX, kY);
  EXPECT_NEAR(t.vy(), 7, 0.6f);
  t.release(kX, kY);
  t.press(kX, kY);  // again, two frames later
  EXPECT_NEAR(t.vy(), 7, 0.6f);
  t.release(kX, kY);
  std::vector<std::string> sounds = t.h.sounds();
  EXPECT_GE(std::count(sounds.begin(), sounds.end(), "FlyBirdFlap"), 3);
}

TEST(FlyBird, AGroupComesEveryOneAndAHalfSecondsOfGameTime) {
  FlyBirdTable t;
  t.start();
  t.frames(1);
  t.parkBird();
  auto& spawner = t.find<Obstacles>();
  t.frames(4 * 90 + 5);
  EXPECT_FALSE(t.bird().isGameOver);
  EXPECT_EQ(spawner.made, 4);
  EXPECT_GE(spawner.chooseObstacle, 1);
  EXPECT_LE(spawner.chooseObstacle, 8);
}

TEST(FlyBird, AStarCountsOnceOnTheDeviceAndStaysAfterTheGameOver) {
  FlyBirdTable t;
  t.h.app().prefs().setInt("MoneyAmout", 4);
  t.start();
  t.frames(2);
  // A star just ahead of the bird: flown into, out of, and into again.
  GameObject* star = t.h.app().world().create("Star");
  star->setTag("StarClam");
  star->transform().localPosition = {2, 0.6f, 0};
  auto* zone = star->addComponent<physics2d::CircleCollider2D>();
  zone->setRadius(0.3f);
  zone->setTrigger(true);
  GameObject* picture = t.h.app().world().create("clamstar", star);
  star->addComponent<StarOffClam>()->clamstar = Ref<GameObject>(picture);
  for (Vec2 p : {Vec2{2, 0.6f}, Vec2{2, 3}, Vec2{2, 0.6f}}) {
    t.putBird(p);
    t.frames(2);
  }
  EXPECT_EQ(t.stars(), 5) << "stored at once, and once only";
  EXPECT_EQ(t.h.text("moneyAmoutText"), "5");
  EXPECT_FALSE(picture->activeSelf()) << "the star's picture is gone";
  EXPECT_TRUE(t.heard("FlyBirdStar"));
  t.putBird({0, -4.6f});  // into the ground
  t.frames(2);
  ASSERT_TRUE(t.bird().isGameOver);
  EXPECT_EQ(t.stars(), 5);
  EXPECT_EQ(t.h.text("runStarsText"), "+1");
}

TEST(FlyBird, GameOverFreezesTimeAndEverythingInIt) {
  FlyBirdTable t;
  t.start();
  t.frames(1);
  t.parkBird();
  t.h.advance(3.2);
  GameObject* group = t.firstGroup();
  ASSERT_NE(group, nullptr);
  // Into the group's pillar.
  Vec2 g = worldPosition(*group);
  t.putBird({g.x, 4.5f});
  t.frames(2);
  ASSERT_TRUE(t.bird().isGameOver);
  EXPECT_EQ(t.timeScale(), 0);
  EXPECT_TRUE(t.h.active("textOver"));
  Vec2 frozen = worldPosition(*group);
  int ticks = t.find<Score>().score;
  t.h.advance(2);
  EXPECT_EQ(worldPosition(*group).x, frozen.x) << "obstacles stand still under the game-over text";
  EXPECT_EQ(t.find<Score>().score, ticks) << "so does the speed-up counter";
  Vec2 bird = t.at();
  t.flap();
  t.h.advance(0.5);
  EXPECT_EQ(t.at().y, bird.y) << "no flap after the game over";
  EXPECT_TRUE(t.heard("FlyBirdHit"));
}

TEST(FlyBird, TheSpeedUpComesEveryFifteenSecondsAndAPauseKeepsIt) {
  FlyBirdTable t;
  t.h.advance(15.05);  // on the tutorial: the counter runs from the scene's start
  EXPECT_NEAR(t.timeScale(), 1.05, 1e-9);
  t.h.tap("StopGame");
  EXPECT_EQ(t.timeScale(), 0);
  EXPECT_TRUE(t.h.active("pausePanel"));
  t.h.advance(5);
  t.h.tap("StartGame");
  EXPECT_NEAR(t.timeScale(), 1.05, 1e-9) << "a pause does not take the speed-up back";
}

TEST(FlyBird, TheButtonsPlayAgainAndGoToTheMenuWithTimeRunning) {
  {
    FlyBirdTable t;
    t.start();
    t.putBird({0, -4.6f});
    t.frames(2);
    ASSERT_TRUE(t.h.active("textOver"));
    t.h.tap("ResGame");
    t.frames(2);
    EXPECT_EQ(t.h.scene(), scene::kFlyBird);
    EXPECT_TRUE(t.h.active("TutorialPanel")) << "a fresh game";
    EXPECT_EQ(t.timeScale(), 1);
  }
  FlyBirdTable t;
  t.h.tap("StopGame");
  t.h.tap("Menu");
  t.frames(2);
  EXPECT_EQ(t.h.scene(), scene::kMainMenu);
  EXPECT_EQ(t.timeScale(), 1);
  EXPECT_TRUE(t.h.logged("ads: banner hidden"));
}

std::string wholeFlight(uint32_t seed) {
  FlyBirdTable t(seed);
  t.start();
  int flaps = t.flyCarefully(30);
  EXPECT_TRUE(t.bird().isGameOver) << "seed " << seed;
  EXPECT_TRUE(t.h.active("textOver"));
  int groups = t.find<Obstacles>().made;
  EXPECT_GE(groups, 6) << "the careful flyer gets through several groups";
  std::string seen = "flaps " + std::to_string(flaps) + " groups " + std::to_string(groups) + " stars " +
                     t.h.text("runStarsText") + " total " + std::to_string(t.stars());
  t.h.tap("Menu");
  t.frames(2);
  EXPECT_EQ(t.h.scene(), scene::kMainMenu);
  return seen;
}

TEST(FlyBird, ASeededWholeFlightToGameOverAndTheMenuRepeatsExactly) {
  std::string first = wholeFlight(4);
  EXPECT_EQ(wholeFlight(4), first);
}

}  // namespace
}  // namespace zx::flybird

// Colour helix: the level generator's rules, the ring's passable arc, scoring and the progress label, and
// whole seeded runs through the automation commands: a level finished by a player who turns each ring's
// arc of the ball's colour to the top, the next level generated in place, a failure, restart and home.
#include <gtest/gtest.h>

#include <cmath>

#include "arcade/arcade_support.h"
#include "arcade/helix/helix_game.h"
#include "arcade/helix/helix_rules.h"
#include "arcade/helix/helix_tower.h"
#include "platform/prefs/prefs.h"
#include "platform/render3d/scene3d.h"
#include "platform/render3d/spatial.h"

namespace zx {
namespace {

using namespace helix;

TEST(HelixRules, RingsPerLevel) {
  const std::pair<int, int> cases[] = {{1, 12}, {4, 12}, {5, 13}, {10, 13}, {11, 14}, {40, 14}};
  for (auto [level, rings] : cases) EXPECT_EQ(wallsSpawnNumber(level), rings) << "level " << level;
}

TEST(HelixRules, TemplatePickByLevelAndDraws) {
  struct Case {
    const char* why;
    int i, n, level;
    bool bumpPlaced;
    std::vector<float> draws;
    WallKind kind;
    size_t drawsUsed;
  };
  const Case cases[] = {
      {"levels 1 and 2 never have a bump", 0, 12, 2, false, {0.1f, 0.5f}, WallKind::Wall, 2},
      {"nor the forced one on the last ring", 11, 12, 2, false, {0.1f, 0.5f}, WallKind::Wall, 2},
      {"level 3: a low first draw places the bump", 4, 12, 3, false, {0.2f}, WallKind::ColorBump, 1},
      {"one bump a level", 5, 12, 3, true, {0.1f, 0.1f}, WallKind::Wall, 2},
      {"the last ring gets it when none came", 11, 12, 3, false, {0.9f, 0.9f}, WallKind::ColorBump, 2},
      {"no \"Walls\" before level 6", 2, 13, 5, true, {0.9f, 0.1f}, WallKind::Wall, 2},
      {"level 6: a low second draw", 2, 13, 6, true, {0.9f, 0.1f}, WallKind::Walls, 2},
      {"a bump wins over Walls", 2, 13, 6, false, {0.1f, 0.1f}, WallKind::ColorBump, 1},
  };
  for (const Case& c : cases) {
    size_t used = 0;
    WallKind kind = pickWall(c.i, c.n, c.level, c.bumpPlaced, [&] { return c.draws.at(used++); });
    EXPECT_EQ(kind, c.kind) << c.why;
    EXPECT_EQ(used, c.drawsUsed) << c.why << ": draws taken";
  }
}

TEST(HelixRules, PassableArcStarAndPoints) {
  EXPECT_EQ(passableFragments(180), 49) << "single-precision steps of 3.6 stop short of 180";
  EXPECT_EQ(passableFragments(90), 25);
  EXPECT_EQ(starFragment(false), 25);
  EXPECT_EQ(starFragment(true), 14);
  EXPECT_FALSE(smallRing(0.1f, 2)) << "no small rings before level 3";
  EXPECT_TRUE(smallRing(0.2f, 3));
  EXPECT_FALSE(smallRing(0.21f, 3));
  EXPECT_EQ(pointsForRing(1, false), 1);
  EXPECT_EQ(pointsForRing(4, true), 8);
  EXPECT_EQ(pointsText(3, false), "+3");
  EXPECT_EQ(pointsText(3, true), "PERFECT +6");
}

TEST(HelixRules, ProgressLabelRoundsHalvesToEven) {
  const std::pair<float, const char*> cases[] = {
      {0, "0 %"}, {0.125f, "12 %"}, {0.135f, "14 %"}, {0.505f, "50 %"}, {1, "100 %"}, {1.3f, "100 %"}, {-0.2f, "0 %"}};
  for (auto [progress, text] : cases) EXPECT_EQ(progressText(progress), text) << progress;
}

// The ring ahead of the ball whose passable arc is still there.
GameObject* nextRing(App& app) {
  float ballZ = helixState(app).z;
  GameObject* best = nullptr;
  float bestZ = 1e9f;
  for (Wall* w : app.world().findComponents<Wall>()) {
    GameObject* arc = w->wall1.get();
    if (!arc || arc->isPendingDestroy()) continue;
    float z = spatial::worldPosition(w->gameObject()).z;
    if (z > ballZ - 0.3f && z < bestZ) best = &w->gameObject(), bestZ = z;
  }
  return best;
}

// The helix turn that brings a quarter of the way along a ring's passable arc to the top, where the ball
// passes (clear of the star, which sits half way along).
float alignedTurn(GameObject& ring) {
  Wall* w = ring.getComponent<Wall>();
  int n = int(w->wall1->childCount());
  float arcPoint = 88.2f + 3.6f * float(n / 4);
  float turn = std::fmod(90.0f - arcPoint - ring.transform().localEulerAngles.z, 360.0f);
  return turn < 0 ? turn + 360 : turn;
}

// Drags the helix from its turn to `target` degrees: two degrees per screen pixel, against the finger.
void dragTo(test::Harness& h, float target) {
  GameObject* helix = h.app().world().findActive("Helix");
  float delta = std::remainder(target - helix->transform().localEulerAngles.z, 360.0f);
  float screenPixels = -delta / 2;
  float referencePixels = screenPixels / 0.5f;  // the 540-wide screen shows the reference at half size
  test::press(h, 540, 1400);
  test::frames(h, 1);
  h.ok({{"cmd", "move"}, {"x", 540 + referencePixels}, {"y", 1400}});
  test::frames(h, 1);
  test::release(h, 540 + referencePixels, 1400);
}

// Plays until the level is done (true) or the run fails (false): the careful player turns each ring's arc
// to the top before the ball reaches it, or, when `failAt` rings have passed, to the bottom.
bool playLevel(test::Harness& h, int failAt = -1) {
  App& app = h.app();
  GameController_CH* game = GameController_CH::instance(app);
  int level = game->level(), passed = 0;
  GameObject* aligned = nullptr;
  for (int f = 0; f < 60 * 40; ++f) {
    if (game->isGameOver) return false;
    if (app.prefs().getInt("Level", 1) != level) return true;
    GameObject* ring = nextRing(app);
    if (ring && ring != aligned && spatial::worldPosition(*ring).z - helixState(app).z < 4) {
      aligned = ring;
      dragTo(h, alignedTurn(*ring) + (passed++ == failAt ? 180.0f : 0.0f));
      continue;
    }
    if (!Ball_CH::instance(app)->move) {  // the first drag sets the ball going
      dragTo(h, ring ? alignedTurn(*ring) : 0.0f);
      continue;
    }
    test::frames(h, 1);
  }
  ADD_FAILURE() << "the level neither ended nor failed";
  return false;
}

TEST(ColorHelixRun, ASeededRunFinishesALevelFailsTheNextRestartsAndGoesHome) {
  test::Harness h({.seed = 5});
  ASSERT_TRUE(test::openArcadeGame(h, "ClickOnColorHelix", "ColorHelix"));
  App& app = h.app();
  GameController_CH* game = GameController_CH::instance(app);
  ASSERT_TRUE(game);
  EXPECT_EQ(app.world().findComponents<Wall>().size(), 12u) << "level 1 has 12 rings and no bump";
  EXPECT_TRUE(app.world().findWithTag("ColorBump").empty());
  EXPECT_EQ(spatial::worldPosition(*game->finishLine).z, 91.0f) << "the finish line at 7 x 13";
  EXPECT_TRUE(h.active("TutorialPanel"));
  h.advance(1);
  EXPECT_EQ(helixState(app).z, 0.0f) << "the ball waits for the first drag";

  ASSERT_TRUE(playLevel(h));
  EXPECT_EQ(game->score, 12) << "one point a ring at level 1";
  EXPECT_EQ(app.prefs().getInt("Level", 0), 2);
  EXPECT_EQ(app.prefs().getInt("HighScore", 0), 12);
  h.advance(0.1);
  EXPECT_EQ(app.world().findComponents<Wall>().size(), 12u) << "level 2 generated in place";
  EXPECT_EQ(h.text("startLevelText"), "2");
  EXPECT_EQ(h.text("endLevelText"), "3");
  EXPECT_EQ(helixState(app).z, 0.0f);

  // Level 2: two rings pass (2 points each), the third is met with the wrong colour.
  ASSERT_FALSE(playLevel(h, 2));
  EXPECT_EQ(game->score, 12 + 2 * 2);
  h.advance(2);
  EXPECT_TRUE(h.active("gameoverCanvas"));
  EXPECT_EQ(app.prefs().getInt("Level", 0), 2) << "a failure leaves the level";
  EXPECT_TRUE(h.logged("ads: colour helix asks for a new interstitial (RequestInterstitial)"));
  EXPECT_EQ(app.world().findComponents<Wall>().size(), 12u) << "a fresh level 2 stands ready";
  EXPECT_EQ(helixState(app).z, 0.0f);

  // Restart: the panel goes and the next drag sets off on the new level; a wrong turn at once ends it.
  h.tap("ClickOnRestart");
  EXPECT_FALSE(h.active("gameoverCanvas"));
  EXPECT_FALSE(game->isGameOver);
  ASSERT_FALSE(playLevel(h, 0));
  EXPECT_EQ(game->score, 16) << "the score stays while the scene does";
  h.advance(2);
  h.tap("ClickOnHomeBtn");
  h.advance(0.2);
  EXPECT_EQ(h.scene(), "MainMenu 1");
  EXPECT_TRUE(h.logged("ads: banner hidden"));
  int generated = 0;
  auto lines = h.ok({{"cmd", "events"}, {"since", 0}})["lines"];
  for (auto& e : lines) generated += e["text"] == "ColorHelix";
  EXPECT_EQ(generated, 1 + 4) << "chosen on the menu; levels 1, 2 and 2 again twice";
}

TEST(ColorHelixRun, FromLevelThreeEachLevelHasOneBumpAndLaterRingsTakeItsColour) {
  test::Harness h({.seed = 9});
  h.app().prefs().setInt("Level", 3);
  ASSERT_TRUE(test::openArcadeGame(h, "ClickOnColorHelix", "ColorHelix"));
  App& app = h.app();
  auto bumps = app.world().findWithTag("ColorBump");
  ASSERT_EQ(bumps.size(), 1u);
  float bumpZ = spatial::worldPosition(*bumps[0]).z;
  Color bumpColor = bumps[0]->getComponent<ColorBump>()->color;
  for (Wall* w : app.world().findComponents<Wall>()) {
    auto& fragments = w->wall1->children();
    ASSERT_FALSE(fragments.empty());
    Color c = fragments[0]->getComponent<WallFragment>()->meshView->color;
    if (spatial::worldPosition(w->gameObject()).z > bumpZ) {
      EXPECT_EQ(c, bumpColor) << "a ring beyond the bump wears its colour";
    }
    for (auto& f : w->wall2->children())
      if (auto* wf = f->getComponent<WallFragment>()) {
        EXPECT_NE(wf->meshView->color, c) << "a fatal arc never wears the passable colour";
      }
    EXPECT_EQ(int(fragments.size()), w->smallWall ? 25 : 49);
  }
}

}  // namespace
}  // namespace zx

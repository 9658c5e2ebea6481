// The knife's flight on a small stage built by hand: a knife thrown through a coin on the rim collects it
// and sticks in the wood; a blocker under one edge of the knife's path ends the run, but only once the
// knife has fallen out of view.
#include <gtest/gtest.h>

#include "arcade/knife/coin_manager_ks.h"
#include "arcade/knife/game_manager_ks.h"
#include "arcade/knife/knife_objects.h"
#include "platform/app/app.h"
#include "platform/physics2d/physics2d.h"

namespace zx::knife {
namespace {

using namespace physics2d;

class KnifeHit : public ::testing::Test {
 protected:
  void SetUp() override {
    AppOptions o;
    o.dataDir = ":memory:";
    o.seed = 2;
    app = std::make_unique<App>(o, scenes);
    scope = std::make_unique<CurrentAppScope>(*app);
    World& w = app->world();
    w.create("Camera")->addComponent<Camera2D>()->orthographicSize = 8;
    coins = w.create("Services")->addComponent<Quillmoor::CoinManager_KS>();
    GameObject* t = w.create("Target");
    t->transform().localPosition = {0, 2.6f, 0};
    target = t->addComponent<TargetController_KS>();
    target->circleCollider = Ref<CircleCollider2D>(t->addComponent<CircleCollider2D>());
    target->circleCollider->setRadius(2.1f);
    gm = w.create("GameManager")->addComponent<GameManager_KS>();
    gm->targetControl = Ref<TargetController_KS>(target);
    gm->TargetRotatingSpeed = 1;  // a turn of 50 degrees or more lasts a minute: the rim keeps still
    gm->ListLerpType = {LerpType::Liner};
    gm->knifeCount = 2;
    app->runFrames(1);
  }
  void TearDown() override {
    scope.reset();
    app.reset();
  }

  // An object on the rim at `angle` degrees from straight down (counter-clockwise), as the stage places it.
  GameObject* onRim(const std::string& name, float angle) {
    GameObject* o = app->world().create(name);
    Vec2 at = Vec2{0, 2.6f} + rotated({0, -2.1f}, angle);
    setWorldPose(*o, at, 180 + angle);
    attachKeepingWorldPose(*o, &target->gameObject());
    o->addComponent<Rigidbody2D>()->setBodyType(BodyType::Static);
    return o;
  }
  GameObject* coinAt(float angle) {
    GameObject* o = onRim("Coin", angle);
    auto* b = o->addComponent<BoxCollider2D>();
    b->setSize({0.7f, 0.7f});
    b->setOffset({0, 0.45f});
    b->setTrigger(true);
    o->addComponent<CoinController_KS>();
    return o;
  }
  GameObject* stuckKnifeAt(float angle) {
    GameObject* o = onRim("StaticKnife", angle);
    o->setTag("Finish");
    o->addComponent<BoxCollider2D>()->setSize({0.32f, 2.3f});
    o->addComponent<StaticKnifeController>();
    return o;
  }
  DynamicKnifeController* knifeAt(Vec2 at) {
    GameObject* o = app->world().create("Knife");
    o->setTag("Finish");
    o->transform().localPosition = {at.x, at.y, 0};
    o->addComponent<Rigidbody2D>()->setBodyType(BodyType::Static);
    o->addComponent<BoxCollider2D>()->setSize({0.32f, 2.3f});
    auto* k = o->addComponent<DynamicKnifeController>();
    k->targetControl = Ref<TargetController_KS>(target);
    return k;
  }

  SceneRegistry scenes;
  std::unique_ptr<App> app;
  std::unique_ptr<CurrentAppScope> scope;
  TargetController_KS* target = nullptr;
  GameManager_KS* gm = nullptr;
  Quillmoor::CoinManager_KS* coins = nullptr;
};

TEST_F(KnifeHit, AKnifeThrownThroughACoinCollectsItOnTheWayAndSticks) {
  Ref<GameObject> coin(coinAt(0));
  gm->setGameState(GameState_KS::Playing);
  DynamicKnifeController* k = knifeAt({0, -5.7f});
  int before = coins->Coins();
  --gm->knifeCount;
  k->MoveUp(100);
  app->advance(0.3);
  EXPECT_TRUE(k->stuck()) << "the coin's trigger zone does not stop the knife";
  EXPECT_EQ(k->gameObject().parent(), &target->gameObject()) << "it turns with the target now";
  EXPECT_NEAR(worldPosition(k->gameObject()).y, 0.5f, 1e-3) << "its centre on the lowest point of the rim";
  EXPECT_FALSE(coin) << "the coin is gone";
  EXPECT_EQ(coins->Coins(), before + 1);
  EXPECT_EQ(gm->gameState(), GameState_KS::Playing);
}

TEST_F(KnifeHit, ABlockerUnderOneEdgeEndsTheRunOnceTheKnifeHasFallenOutOfView) {
  // A stuck knife a little to the right: the knife's centre would pass it, its right edge would not.
  stuckKnifeAt(5);
  gm->setGameState(GameState_KS::Playing);
  DynamicKnifeController* k = knifeAt({0, -9.6f});  // made below the view, slid up to throw
  k->MoveToPosition({0, -5.7f}, 0.05f);
  app->advance(0.1);
  --gm->knifeCount;
  k->MoveUp(100);
  app->advance(0.15);
  EXPECT_FALSE(k->stuck());
  EXPECT_EQ(gm->gameState(), GameState_KS::Playing) << "the game over waits for the knife to leave the view";
  EXPECT_TRUE(k->gameObject().activeSelf());
  Vec2 hitAt = worldPosition(k->gameObject());
  EXPECT_LT(hitAt.y, -0.6f) << "it stopped at the blocker's end, below the rim";
  bool over = false;
  for (int i = 0; i < 240 && !over; ++i) {
    app->runFrames(1);
    over = gm->gameState() == GameState_KS::GameOver;
    if (!over) {
      EXPECT_GT(Camera2D::main(*app)->worldToViewport(worldPosition(k->gameObject())).y, -0.1f);
    }
  }
  ASSERT_TRUE(over);
  EXPECT_FALSE(k->gameObject().activeSelf()) << "the fallen knife is put away";
  EXPECT_NEAR(worldPosition(k->gameObject()).y, -9.6f, 1e-4) << "back where it was made";
}

TEST_F(KnifeHit, AtTheStageEndTheLastKnifeFliesUpAndTheRimFliesOutward) {
  GameObject* stuck = stuckKnifeAt(90);  // at the target's right
  gm->setGameState(GameState_KS::Playing);
  DynamicKnifeController* k = knifeAt({0, -5.7f});
  gm->knifeCount = 0;  // the last knife
  k->MoveUp(100);
  app->advance(0.2);
  ASSERT_EQ(gm->gameState(), GameState_KS::FinishState);
  app->advance(0.3);
  Vec2 up = k->gameObject().getComponent<Rigidbody2D>()->velocity();
  Vec2 out = stuck->getComponent<Rigidbody2D>()->velocity();
  EXPECT_GT(up.y, 5) << "the knife that ended the stage flies up";
  EXPECT_NEAR(up.x, 0, 0.5f);
  EXPECT_GT(out.x, 2) << "a knife on the right flies to the right";
  EXPECT_EQ(stuck->parent(), nullptr) << "detached from the target";
}

}  // namespace
}  // namespace zx::knife

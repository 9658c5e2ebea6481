// Where the engine is loud: a required child that is missing, a move under one's own child, passes that
// give up, and subscriptions that end with their owner.
#include <gtest/gtest.h>

#include <memory>

#include "platform/app/app.h"
#include "platform/core/ref.h"

namespace zx {
namespace {

struct LoudEngine : ::testing::Test {
  void SetUp() override {
    AppOptions opts;
    opts.dataDir = ":memory:";
    app = std::make_unique<App>(opts, scenes);
  }
  bool logged(const std::string& line) { return app->debugLog().contains(line); }
  SceneRegistry scenes;
  std::unique_ptr<App> app;
};

// Enables a fresh component of its own kind whenever it starts, so the start pass never runs dry.
struct Breeder : Component {
  void start() override { gameObject().addComponent<Breeder>(); }
};


TEST_F(LoudEngine, ARequiredChildThatIsMissingIsLoggedWithItsPlace) {
  CurrentAppScope scope(*app);
  GameObject* panel = app->world().create("Panel");
  GameObject* ok = app->world().create("OK", panel);
  EXPECT_EQ(panel->require("OK"), ok);
  EXPECT_EQ(panel->find("Cancel"), nullptr);
  EXPECT_FALSE(logged("required object \"Cancel\" is missing under \"Panel\"")) << "find stays quiet";
  EXPECT_EQ(panel->require("Cancel"), nullptr);
  EXPECT_TRUE(logged("error: required object \"Cancel\" is missing under \"Panel\""));
  EXPECT_EQ(panel->require<Breeder>("OK"), nullptr);
  EXPECT_TRUE(app->debugLog().since(0).back().text.find("\"OK\" under \"Panel\" has no component") != std::string::npos);
}

TEST_F(LoudEngine, AnObjectCannotGoUnderItsOwnChild) {
  CurrentAppScope scope(*app);
  GameObject* a = app->world().create("A");
  GameObject* b = app->world().create("B", a);
  b->setParent(a);
  a->setParent(b);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(b->parent(), a);
  EXPECT_TRUE(logged("error: reparent refused: \"A\" cannot go under \"A/B\", which is itself or one of its own children"));
  a->setParent(a);
  EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(LoudEngine, AStartPassThatNeverEndsSaysSoAndTheFrameGoesOn) {
  CurrentAppScope scope(*app);
  app->world().create("Breeder")->addComponent<Breeder>();
  app->runFrames(1);
  bool said = false;
  for (auto& l : app->debugLog().since(0)) said |= l.text.rfind("error: start pass gave up after 64 rounds", 0) == 0;
  EXPECT_TRUE(said);
}

// Tidies up after itself when hidden: destroys a child of its object (as a game's panel might).
struct TidiesChild : Component {
  Ref<GameObject> child;
  void onDisable() override {
    if (child) world().destroy(child.get());
  }
};

TEST_F(LoudEngine, ADestroyAskedForWhileASceneIsClearedGoesWithTheScene) {
  CurrentAppScope scope(*app);
  GameObject* panel = app->world().create("Panel");
  GameObject* child = app->world().create("Child", panel);
  panel->addComponent<TidiesChild>()->child = Ref<GameObject>(child);
  app->runFrames(1);
  // The whole scene goes; the child asked for while it was being hidden is not touched again afterwards
  // (the sanitizer build reads freed memory here otherwise).
  app->world().clearScene();
  app->runFrames(1);
  EXPECT_EQ(app->world().findActive("Child"), nullptr);
}

TEST(Subscription, EndsWithItsOwnerAndOutlivesItsSignalSafely) {
  int calls = 0;
  auto signal = std::make_unique<Signal<int>>();
  {
    Subscription sub = signal->connect([&](int n) { calls += n; });
    signal->emit(2);
    Subscription moved = std::move(sub);
    signal->emit(3);
    EXPECT_EQ(signal->size(), 1u);
  }
  signal->emit(100);
  EXPECT_EQ(calls, 5) << "gone with its scope";
  EXPECT_EQ(signal->size(), 0u);
  Subscription late = signal->connect([&](int) { ++calls; });
  signal.reset();
  late.reset();  // the signal is gone: nothing to do, nothing touched
  EXPECT_FALSE(late);
}

}  // namespace
}  // namespace zx

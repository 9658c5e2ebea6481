// The engine's lifecycle contract: the order of callbacks, what deactivation and destruction do, handles
// that read empty, and scene loads at the end of the frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/app.h"
#include "platform/core/single_instance.h"

namespace zx {
namespace {

// Where the probes write. The fixture points it at its log in SetUp and clears it in TearDown, so
// callbacks that run while the fixture itself is taken apart are dropped.
std::vector<std::string>* g_trace = nullptr;
void trace(const std::string& s) {
  if (g_trace) g_trace->push_back(s);
}

// Writes its id and the callback's name to the trace. The id is read when the callback runs, so it
// must be set before the object wakes for awake and enable to carry it.
class Probe : public Component {
 public:
  std::string id = "p";
  void awake() override { trace(id + ".awake"); }
  void onEnable() override { trace(id + ".enable"); }
  void start() override { trace(id + ".start"); }
  void update() override { trace(id + ".update"); }
  void fixedUpdate() override { trace(id + ".fixed"); }
  void lateUpdate() override { trace(id + ".late"); }
  void onDisable() override { trace(id + ".disable"); }
  void onDestroy() override { trace(id + ".destroy"); }
};

// Looks up a peer in awake(): the peer must already exist when a scene is built.
class FindsPeer : public Component {
 public:
  bool found = false;
  void awake() override { found = world().findActive("Peer") != nullptr; }
};

// The first to wake holds the instance and survives scene loads; a later one removes itself.
class Singleton : public Component {
 public:
  void awake() override { claimSingleInstance(this, true); }
};

class Fixture : public ::testing::Test {
 protected:
  void SetUp() override {
    g_trace = &log;
    opts.dataDir = ":memory:";
    opts.seed = 1;
  }
  void TearDown() override { g_trace = nullptr; }
  App& makeApp() {
    app = std::make_unique<App>(opts, scenes);
    return *app;
  }
  // Returns the trace and leaves it empty, so each check sees only what happened since the last
  // take().
  std::vector<std::string> take() { return std::exchange(log, {}); }

  std::vector<std::string> log;
  AppOptions opts;
  SceneRegistry scenes;
  std::unique_ptr<App> app;
};

using Strings = std::vector<std::string>;

TEST_F(Fixture, SceneObjectsWakeTogetherThenStartBeforeTheirFirstFrame) {
  scenes.add("S", [](App& a) {
    GameObject* first = a.world().create("First");
    // Added before Peer exists: its awake() finds Peer only because nothing wakes until the
    // builder has returned.
    first->addComponent<FindsPeer>();
    a.world().create("Peer");
    first->addComponent<Probe>()->id = "a";
  });
  App& a = makeApp();
  CurrentAppScope scope(a);
  a.scenes().loadNow("S");
  EXPECT_TRUE(a.world().findActive("First")->getComponent<FindsPeer>()->found);
  EXPECT_EQ(take(), (Strings{"a.awake", "a.enable"}));
  a.frame(0.01);  // half a physics step: no fixed update yet
  EXPECT_EQ(take(), (Strings{"a.start", "a.update", "a.late"}));
  // 0.01 + 0.011 = 0.021 passes the 0.02 step, so one fixed update runs, ahead of update.
  a.frame(0.011);
  EXPECT_EQ(take(), (Strings{"a.fixed", "a.update", "a.late"}));
}

TEST_F(Fixture, HiddenObjectsWakeWhenFirstShownAndDisableWhenHidden) {
  App& a = makeApp();
  CurrentAppScope scope(a);
  GameObject* parent = a.world().create("Parent");
  GameObject* child = a.world().create("Child", parent);
  // Hidden before the probe is added, so that addComponent does not wake it and the id can still
  // be set.
  parent->setActive(false);
  child->addComponent<Probe>()->id = "c";
  EXPECT_TRUE(take().empty());
  a.frame(0.01);
  EXPECT_TRUE(take().empty());
  parent->setActive(true);
  EXPECT_EQ(take(), (Strings{"c.awake", "c.enable"}));
  child->setActive(false);
  EXPECT_EQ(take(), (Strings{"c.disable"}));
  a.frame(0.01);
  EXPECT_TRUE(take().empty());  // never started: it was hidden before its first frame
  // Awake ran once already and is not repeated, while the start still owed comes before the first
  // update.
  child->setActive(true);
  a.frame(0.01);
  EXPECT_EQ(take(), (Strings{"c.enable", "c.start", "c.update", "c.late"}));
}

TEST_F(Fixture, DestructionHappensAtTheEndOfTheFrameAndEmptiesHandles) {
  App& a = makeApp();
  CurrentAppScope scope(a);
  GameObject* o = a.world().create("Doomed");
  GameObject* kid = a.world().create("Kid", o);
  Probe* p = kid->addComponent<Probe>();
  Ref<GameObject> handle(o);
  Ref<Probe> probeHandle(p);
  a.frame(0.005);
  take();
  a.world().destroy(o);
  EXPECT_TRUE(handle);  // still there for the rest of the frame
  // Destroying the parent takes Kid along, which still gets this frame's update and late. After it
  // only the handles may be asked: o, kid and p no longer point to live objects.
  a.frame(0.005);
  EXPECT_EQ(take(), (Strings{"p.update", "p.late", "p.disable", "p.destroy"}));
  EXPECT_FALSE(handle);
  EXPECT_FALSE(probeHandle);
  EXPECT_EQ(a.world().findActive("Kid"), nullptr);
}

TEST_F(Fixture, SceneLoadKeepsSurvivorsAndASecondSingletonRemovesItself) {
  scenes.add("A", [](App& a) {
    a.world().create("Keeper")->addComponent<Singleton>();
    a.world().create("Local");
  });
  App& a = makeApp();
  CurrentAppScope scope(a);
  a.scenes().loadNow("A");
  Singleton* first = instanceOf<Singleton>(a).get();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(a.scenes().load("A"));
  EXPECT_NE(a.world().findActive("Local"), nullptr);  // the load waits for the end of the frame
  a.frame(0.01);
  a.frame(0.01);
  EXPECT_EQ(instanceOf<Singleton>(a).get(), first);
  EXPECT_EQ(a.world().findAll("Keeper").size(), 1u);
  EXPECT_EQ(a.world().findAll("Local").size(), 1u);
}

TEST_F(Fixture, AnAppEndingRightAfterASceneLoadDestroysWhatItsSingletonsLeftBehindOnce) {
  scenes.add("A", [](App& a) {
    a.world().create("Keeper")->addComponent<Singleton>();
    a.world().create("Local")->addComponent<Probe>()->id = "local";
  });
  App& a = makeApp();
  CurrentAppScope scope(a);
  a.scenes().loadNow("A");
  a.scenes().load("A");
  a.frame(0.01);  // the load: the second Keeper removes itself, due at the end of the next frame
  // Clears the first Local's destroy, which came with the load, so the count below sees only the
  // second Local.
  take();
  // Ends the app inside the test, while the trace is still connected; left to the fixture, its
  // callbacks would go unrecorded.
  app.reset();
  int destroyed = 0;
  for (auto& line : log) destroyed += line == "local.destroy";
  EXPECT_EQ(destroyed, 1);
}

TEST_F(Fixture, UnknownSceneIsLoggedAndChangesNothing) {
  scenes.add("A", [](App& a) { a.world().create("Local"); });
  App& a = makeApp();
  CurrentAppScope scope(a);
  a.scenes().loadNow("A");
  EXPECT_FALSE(a.scenes().load("Nowhere"));
  // Loads take effect at the end of a frame, so one must pass before the checks mean anything.
  a.frame(0.01);
  EXPECT_EQ(a.scenes().activeScene(), "A");
  EXPECT_NE(a.world().findActive("Local"), nullptr);
  EXPECT_TRUE(a.debugLog().contains("scene not found: Nowhere"));
}

TEST_F(Fixture, PhysicsStepsFollowScaledTimeWithTheDeltaCap) {
  App& a = makeApp();
  CurrentAppScope scope(a);
  a.world().create("P")->addComponent<Probe>();
  a.frame(0.0);
  take();
  a.frame(5.0);  // capped at 1/3 s: 16 steps of 0.02
  auto fixed = std::count(log.begin(), log.end(), "p.fixed");
  EXPECT_EQ(fixed, 16);
  EXPECT_NEAR(a.time().unscaledDeltaTime(), 1.0 / 3.0, 1e-12);
  take();
  // About 0.013 s is left over from the 16 steps. With 0.1 s added at normal speed that would give
  // five more; at scale 0 nothing is added, and the rest is less than one step.
  a.time().setTimeScale(0);
  a.frame(0.1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "p.fixed"), 0);
  EXPECT_EQ(a.time().deltaTime(), 0);
}

}  // namespace
}  // namespace zx

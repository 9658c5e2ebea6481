// The 3D physics layer on its own: gravity and resting contact, contact and trigger reports, ray probes,
// impulses and torques, debris, switching kinds, and repeatable results with the fixed step.
#include <gtest/gtest.h>

#include "platform/app/app.h"
#include "platform/physics3d/physics3d.h"
#include "platform/render3d/spatial.h"

namespace zx::physics3d {
namespace {

// Writes down every report it gets, by the other object's name.
class Recorder : public Component, public ContactReceiver3D {
 public:
  std::vector<std::string> log;
  // Called only for trigger enters, and only after the line is logged, so a handler may destroy
  // the other object without losing its name.
  std::function<void(Collider3D&)> onEnter;
  void onCollisionEnter(const Collision3D& c) override { log.push_back("enter " + c.gameObject->name()); }
  void onCollisionExit(const Collision3D& c) override { log.push_back("exit " + c.gameObject->name()); }
  // Counted and kept out of the log, because a resting contact reports in step after step and
  // would bury the enters and exits.
  void onCollisionStay(const Collision3D& c) override { ++stays; }
  void onTriggerEnter(Collider3D& other) override {
    log.push_back("trigger enter " + other.gameObject().name());
    if (onEnter) onEnter(other);
  }
  void onTriggerExit(Collider3D& other) override { log.push_back("trigger exit " + other.gameObject().name()); }
  int stays = 0;
};

class Physics3DTest : public ::testing::Test {
 protected:
  // scenes_, app_ and scope_ are built in the order they are declared, and each needs the one
  // before it, so that order must stay. options() is static because it is called while the fixture
  // is still being built.
  Physics3DTest() : app_(options(), scenes_), scope_(app_) {}
  static AppOptions options() {
    AppOptions o;
    o.dataDir = ":memory:";
    o.seed = 1;
    return o;
  }
  GameObject* make(const std::string& name, glm::vec3 at) {
    GameObject* o = app_.world().create(name);
    o->transform().localPosition = {at.x, at.y, at.z};
    return o;
  }
  // A floor: a static 10 x 1 x 10 box whose top is at y = 0.
  GameObject* floor() {
    GameObject* f = make("Floor", {0, -0.5f, 0});
    Collider3D::box(f, {10, 1, 10});
    return f;
  }
  // A new RigidBody3D is kinematic, so it has to be switched to dynamic before gravity moves it.
  RigidBody3D* ball(const std::string& name, glm::vec3 at, float radius = 0.5f) {
    GameObject* b = make(name, at);
    Collider3D::sphere(b, radius);
    auto* rb = b->addComponent<RigidBody3D>();
    rb->setKinematic(false);
    return rb;
  }
  float y(GameObject* o) { return spatial::worldPosition(*o).y; }
  // Turns steps of 0.02 s into frames of 1/60 s, rounded up: 10 steps take 12 frames. Subtracting
  // 1e-6 keeps a product that lands just above a whole number from costing an extra frame. A
  // single step gives 1.2, so 2 frames or 0.033 s, which can hold one or two fixed steps.
  void steps(int n) { app_.runFrames(int(std::ceil(n * 0.02 * 60 - 1e-6))); }

  SceneRegistry scenes_;
  App app_;
  CurrentAppScope scope_;
};

TEST_F(Physics3DTest, ABallFallsUnderGravityAndComesToRestOnTheFloor) {
  floor();
  RigidBody3D* b = ball("Ball", {0, 3, 0});
  steps(10);  // 0.2 s of free fall: y = 3 - g t^2 / 2 = 2.80
  // The formula describes continuous motion, and moving in fixed steps does not land exactly on
  // it; the tolerance leaves room for that.
  EXPECT_NEAR(y(&b->gameObject()), 3 - 0.5f * 9.81f * 0.2f * 0.2f, 0.03f);
  // Three seconds, while falling the 2.5 units to the floor takes about 0.7 s, so there is plenty
  // of time to settle.
  steps(150);
  EXPECT_NEAR(y(&b->gameObject()), 0.5f, 0.02f) << "resting with its radius above the floor";
  EXPECT_NEAR(glm::length(b->velocity()), 0.0f, 0.05f);
}

TEST_F(Physics3DTest, ContactsAreReportedOnceOnEnterThenEveryStepUntilTheyEnd) {
  floor();
  RigidBody3D* b = ball("Ball", {0, 1, 0});
  auto* rec = b->gameObject().addComponent<Recorder>();
  auto* floorRec = app_.world().findActive("Floor")->addComponent<Recorder>();
  steps(60);
  EXPECT_EQ(rec->log, std::vector<std::string>{"enter Floor"});
  EXPECT_EQ(floorRec->log, std::vector<std::string>{"enter Ball"}) << "both sides hear of it";
  // The ball falls 0.5 units in about 0.32 s, some 16 of the 60 steps, and rests for the others.
  // The bound is loose so that a small bounce does not matter.
  EXPECT_GT(rec->stays, 20);
  // Lifted away, the contact ends.
  b->gameObject().transform().localPosition = {0, 5, 0};
  steps(2);
  EXPECT_EQ(rec->log, (std::vector<std::string>{"enter Floor", "exit Floor"}));
}

TEST_F(Physics3DTest, AKinematicBodyPassingATriggerZoneEntersAndLeavesItWithoutBeingPushed) {
  GameObject* zone = make("Zone", {0, 0, 5});
  Collider3D::box(zone, {2, 2, 1}, {0, 0, 0}, true);
  GameObject* runner = make("Runner", {0, 0, 0});
  Collider3D::sphere(runner, 0.3f);
  runner->addComponent<RigidBody3D>();  // kinematic by default: moved by the game
  auto* rec = runner->addComponent<Recorder>();
  std::vector<float> enteredAt;
  // Notes where the runner was at the moment of the report, so that a late enter shows up and not
  // just a missing one.
  rec->onEnter = [&](Collider3D&) { enteredAt.push_back(runner->transform().localPosition.z); };
  for (int i = 0; i < 100; ++i) {
    runner->transform().localPosition.z += 0.1f;
    // The two frames behind steps(1) cover at least one fixed step, so each position along the way
    // is tested against the zone.
    steps(1);
  }
  EXPECT_EQ(rec->log, (std::vector<std::string>{"trigger enter Zone", "trigger exit Zone"}));
  ASSERT_EQ(enteredAt.size(), 1u);
  // The zone's near face is at z = 4.5 and the sphere reaches 0.3 ahead, so the first touch is at
  // 4.2. The runner moves 0.1 at a time and may overshoot by that much, hence 0.11.
  EXPECT_NEAR(enteredAt[0], 5 - 0.5f - 0.3f, 0.11f) << "entered when the sphere first reached the zone";
  // A dynamic ball dropped onto a trigger falls through it.
  RigidBody3D* b = ball("Dropped", {0, 3, 5});
  steps(60);
  // In 1.2 s of free fall the ball drops about 7 units, from 3 to about -4. Stopped by the zone,
  // it would rest above y = 1.
  EXPECT_LT(y(&b->gameObject()), -2.0f);
}

TEST_F(Physics3DTest, RayProbesFindTheNearestSolidColliderOnly) {
  floor();
  GameObject* box = make("Crate", {3, 0.5f, 0});
  Collider3D::box(box, {1, 1, 1});
  GameObject* ghost = make("Ghost", {0, 1, 0});
  // A trigger at y 0.5 to 1.5, right in the path of the first ray; a probe that counted triggers
  // would stop there instead of at the floor.
  Collider3D::box(ghost, {1, 1, 1}, {0, 0, 0}, true);
  struct Case {
    const char* what;
    glm::vec3 from, dir;
    float length;
    const char* hit;  // nullptr: nothing
    float distance;
  };
  const Case cases[] = {
      {"straight down onto the floor, through a trigger", {0, 3, 0}, {0, -1, 0}, 10, "Floor", 3},
      {"down onto the crate's top", {3, 3, 0}, {0, -1, 0}, 10, "Crate", 2},
      {"too short to reach the floor", {0, 3, 0}, {0, -1, 0}, 2.5f, nullptr, 0},
      {"sideways into the crate", {0, 0.5f, 0}, {1, 0, 0}, 10, "Crate", 2.5f},
      {"up into empty air", {0, 3, 0}, {0, 1, 0}, 10, nullptr, 0},
  };
  for (const Case& c : cases) {
    auto hit = raycast(app_, c.from, c.dir, c.length);
    if (!c.hit) {
      EXPECT_FALSE(hit) << c.what;
      continue;
    }
    ASSERT_TRUE(hit) << c.what;
    EXPECT_EQ(hit->collider->gameObject().name(), c.hit) << c.what;
    EXPECT_NEAR(hit->distance, c.distance, 0.02f) << c.what;
  }
  // A collider moved by the game is probed where it is now, before any step.
  box->transform().localPosition = {0, 2.5f, 0};
  // The crate's top is now at y = 3 on this line, above both the ghost and the floor, so it must
  // be the first thing met.
  auto moved = raycast(app_, {0, 5, 0}, {0, -1, 0}, 10);
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->collider->gameObject().name(), "Crate");
  // The ray starts in the middle of the crate, so without the last argument the crate itself could
  // be the answer.
  EXPECT_EQ(raycast(app_, {0, 2.5f, 0}, {0, -1, 0}, 10, box)->collider->gameObject().name(), "Floor")
      << "a probe passes through the object it is told to ignore (its own ball)";
  // A collider scaled to nothing (a tile that has shrunk away) is not there, until it grows back.
  box->transform().localScale = {0, 0, 0};
  EXPECT_EQ(raycast(app_, {0, 5, 0}, {0, -1, 0}, 10)->collider->gameObject().name(), "Floor");
  // Lets physics steps run while the crate has no size, so growing back is tested after stepping
  // as well.
  steps(2);
  box->transform().localScale = {1, 1, 1};
  EXPECT_EQ(raycast(app_, {0, 5, 0}, {0, -1, 0}, 10)->collider->gameObject().name(), "Crate");
}

TEST_F(Physics3DTest, ImpulsesAndTorquesChangeTheMotionByMass) {
  // Without gravity, the velocities below come only from the impulses and from setVelocity.
  physics3d::setGravity(app_, {0, 0, 0});
  RigidBody3D* b = ball("Ball", {0, 0, 0});
  b->mass = 2;
  b->setKinematic(true);
  b->setKinematic(false);  // rebuilt with the new mass
  // 4 / 2 = 2 units a second. With the mass unset the result would differ, so this also checks
  // that switching kinds picked up the new mass.
  b->addImpulse({4, 0, 0});
  EXPECT_NEAR(b->velocity().x, 2.0f, 1e-4f) << "impulse / mass";
  steps(50);
  EXPECT_NEAR(b->gameObject().transform().localPosition.x, 2.0f, 0.02f) << "1 s at 2 units a second";
  b->addTorqueImpulse({0, 0, 1});
  EXPECT_GT(b->angularVelocity().z, 0.5f);
  // Velocity set by the game holds until something acts on it.
  b->setVelocity({0, -14, 0});
  steps(1);
  EXPECT_NEAR(b->velocity().y, -14.0f, 1e-3f);
}

TEST_F(Physics3DTest, DebrisFallsThroughEverythingAndAKinematicPartBecomesDynamicWhereItIs) {
  floor();
  GameObject* tower = make("Tower", {0, 2, 0});
  // The turned parent makes the part's local axes differ from the world's, so a mix-up of the two
  // spaces during the switch would show as a jump.
  tower->transform().localEulerAngles = {0, 45, 0};
  GameObject* part = make("Part", {1, 0, 0});
  part->setParent(tower);
  Collider3D::box(part, {0.5f, 0.2f, 0.5f});
  auto* rb = part->addComponent<RigidBody3D>();
  // Measured after setParent, so the comparison covers only the switch to dynamic.
  glm::vec3 before = spatial::worldPosition(*part);
  rb->setKinematic(false);
  rb->setDetectCollisions(false);
  EXPECT_NEAR(glm::length(spatial::worldPosition(*part) - before), 0.0f, 1e-4f);
  rb->addImpulse({0, 3, 0});
  steps(100);
  // The floor ends at y = -1, so a part below -5 has gone right through it.
  EXPECT_LT(y(part), -5.0f) << "debris ignores the floor";
  EXPECT_EQ(part->parent(), tower) << "it stays in the hierarchy; its world place is the body's";
}

TEST_F(Physics3DTest, AReceiverMayDestroyWhatItTouches) {
  GameObject* runner = make("Runner", {0, 0, 0});
  Collider3D::sphere(runner, 0.5f);
  runner->addComponent<RigidBody3D>();
  auto* rec = runner->addComponent<Recorder>();
  for (int i = 0; i < 3; ++i) {
    // The coins sit at z 0, 0.2 and 0.4. Even the farthest is closer than 0.5 + 0.3 = 0.8 to the
    // runner, so all three overlap it from the start.
    GameObject* coin = make("Coin", {0, 0, 0.2f * float(i)});
    Collider3D::sphere(coin, 0.3f, true);
  }
  // Destroys the coin from inside its own report, while reports for the other coins may still be
  // waiting to go out.
  rec->onEnter = [&](Collider3D& other) { app_.world().destroy(&other.gameObject()); };
  steps(3);
  // Three enters and no exits: a destroyed coin is not reported as leaving.
  EXPECT_EQ(rec->log.size(), 3u);
  EXPECT_TRUE(app_.world().findAll("Coin").empty());
  // Only the runner is left in the physics world; the coins are gone from there too, not just from
  // the scene.
  EXPECT_EQ(objectCount(app_), 1u);
}

TEST(Physics3DDeterminism, TheSameStartGivesTheSameRunBitForBit) {
  auto run = [] {
    SceneRegistry scenes;
    AppOptions o;
    o.dataDir = ":memory:";
    App app(o, scenes);
    CurrentAppScope scope(app);
    GameObject* f = app.world().create("Floor");
    f->transform().localPosition = {0, -0.5f, 0};
    // The slope of 8 degrees makes the boxes slide and tumble, which gives small differences a
    // chance to grow.
    f->transform().localEulerAngles = {0, 0, 8};
    Collider3D::box(f, {20, 1, 20});
    std::vector<RigidBody3D*> bodies;
    for (int i = 0; i < 8; ++i) {
      GameObject* b = app.world().create("Box");
      // Stacked 1.1 apart with small sideways shifts: box 5 starts at (0.6, 6.5, 0.2).
      b->transform().localPosition = {0.3f * float(i % 3), 1.0f + 1.1f * float(i), 0.2f * float(i % 2)};
      b->transform().localEulerAngles = {float(i) * 7, float(i) * 13, 0};
      Collider3D::box(b, {1, 1, 1});
      bodies.push_back(b->addComponent<RigidBody3D>());
      bodies.back()->setKinematic(false);
    }
    // Runs three seconds of whole App frames, so the way frames are split into fixed steps has to
    // repeat as well.
    app.runFrames(180);
    std::vector<float> out;
    for (auto* b : bodies) {
      Vec3 p = b->gameObject().transform().localPosition;
      out.insert(out.end(), {p.x, p.y, p.z});
    }
    return out;
  };
  std::vector<float> first = run(), second = run();
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace zx::physics3d

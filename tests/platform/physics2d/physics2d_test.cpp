// The 2D physics layer: contacts and triggers reach the components in the frame order, probes see what
// they should and leave out what they are told to, children follow their turning parents, bodies follow
// the objects code moves, and a fixed step repeats exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/app/app.h"
#include "platform/physics2d/physics2d.h"

namespace zx::physics2d {
namespace {

// Points at the running fixture's log. It is null outside a Physics2D fixture, as in the
// determinism test, and trace() then drops the line instead of writing through it.
std::vector<std::string>* g_trace = nullptr;
void trace(const std::string& s) {
  if (g_trace) g_trace->push_back(s);
}

// Counts the reports it gets and writes each one as "id.event:other" into the shared trace, so the
// order of fixedUpdate and physics callbacks can be compared as a single list. Give listeners
// different ids when more than one writes to a log that a test compares.
class Listener : public Component, public PhysicsListener2D {
 public:
  std::string id = "l";
  int enters = 0, exits = 0, triggerEnters = 0, triggerExits = 0;
  Collision2D last;
  // Kept as a string so it can still be read after the other object is destroyed. Collision and
  // trigger enters both write it; exits leave it alone.
  std::string lastOther;
  void fixedUpdate() override { trace(id + ".fixed"); }
  void onCollisionEnter2D(const Collision2D& c) override {
    ++enters;
    last = c;
    lastOther = c.other->gameObject().name();
    trace(id + ".enter:" + lastOther);
  }
  void onCollisionExit2D(const Collision2D& c) override {
    ++exits;
    trace(id + ".exit:" + c.other->gameObject().name());
  }
  void onTriggerEnter2D(Collider2D&, Collider2D& other) override {
    ++triggerEnters;
    lastOther = other.gameObject().name();
    trace(id + ".trigger:" + lastOther);
  }
  void onTriggerExit2D(Collider2D&, Collider2D& other) override {
    ++triggerExits;
    trace(id + ".untrigger:" + other.gameObject().name());
  }
};

class Physics2D : public ::testing::Test {
 protected:
  void SetUp() override {
    // The log is attached before the App is built and detached after the App is gone, so a
    // callback running during either would still find a live vector.
    g_trace = &log;
    AppOptions opts;
    opts.dataDir = ":memory:";
    opts.seed = 1;
    app = std::make_unique<App>(opts, scenes);
    scope = std::make_unique<CurrentAppScope>(*app);
  }
  void TearDown() override {
    // The scope was built on *app, so it has to go before the App it refers to.
    scope.reset();
    app.reset();
    g_trace = nullptr;
  }
  PhysicsWorld2D& physics() { return PhysicsWorld2D::of(*app); }

  // Makes an object with no body and no collider. The position is local, so with a parent it is an
  // offset from that parent.
  GameObject* object(const std::string& name, Vec2 at, GameObject* parent = nullptr) {
    GameObject* o = app->world().create(name, parent);
    o->transform().localPosition = {at.x, at.y, 0};
    return o;
  }
  // A body of the given kind with a box collider.
  GameObject* box(const std::string& name, Vec2 at, Vec2 size, BodyType type, bool trigger = false) {
    GameObject* o = object(name, at);
    // The body goes on before the collider here; the opposite order has its own test further down.
    o->addComponent<Rigidbody2D>()->setBodyType(type);
    auto* c = o->addComponent<BoxCollider2D>();
    c->setSize(size);
    c->setTrigger(trigger);
    return o;
  }
  // Steps the physics world directly without running App frames, so exactly n steps happen
  // whatever the frame time. At 0.02 s a step, 50 steps are one second.
  void steps(int n) {
    for (int i = 0; i < n; ++i) physics().step(Time::kFixedStep);
  }

  std::vector<std::string> log;
  // Declared before app, which is built from it, so that it is destroyed after the App.
  SceneRegistry scenes;
  std::unique_ptr<App> app;
  std::unique_ptr<CurrentAppScope> scope;
};

TEST_F(Physics2D, ADynamicBoxFallsOntoTheGroundAndBothHearOfTheTouch) {
  GameObject* ground = box("Ground", {0, 0}, {10, 1}, BodyType::Static);
  GameObject* crate = box("Crate", {0, 3}, {1, 1}, BodyType::Dynamic);
  auto* g = ground->addComponent<Listener>();
  auto* c = crate->addComponent<Listener>();
  // The crate can touch only when its centre is at 0.5 + 0.5 = 1.0, two units below its start.
  // After 0.2 s it has begun to fall but is still clear, so no enter may have been counted.
  steps(10);
  EXPECT_LT(crate->transform().localPosition.y, 3.0f) << "the falling body writes its pose to its object";
  EXPECT_EQ(c->enters, 0);
  steps(100);
  EXPECT_EQ(c->enters, 1);
  EXPECT_EQ(g->enters, 1);
  EXPECT_EQ(c->lastOther, "Ground");
  EXPECT_NEAR(c->last.normal.y, -1.0f, 1e-3) << "the normal points from the crate to the ground";
  // Each side gets the contact seen from itself: the same touch gives the crate a normal of -1 in
  // y and the ground +1.
  EXPECT_NEAR(g->last.normal.y, 1.0f, 1e-3);
  EXPECT_NEAR(crate->transform().localPosition.y, 1.0f, 0.05f) << "it rests on the ground's top";
  // Lifting it by code teleports it; the touch ends.
  crate->transform().localPosition.y = 5;
  // With its centre at 5 the crate's underside is at 4.5, far above the ground's top at 0.5, so a
  // single step has to notice both the teleport and the end of the contact.
  steps(1);
  EXPECT_EQ(c->exits, 1);
  EXPECT_EQ(g->exits, 1);
}

TEST_F(Physics2D, ATriggerHearsAColliderMovedByCodeComeAndGoWhateverTheBodyKinds) {
  // A coin on a static target and a knife moved by code: two bodies Box2D itself would never pair.
  GameObject* coin = box("Coin", {0, 0}, {1, 1}, BodyType::Static, true);
  // Spans y -5.5 to -4.5, well below the coin's -0.5 to 0.5, so the first step must report
  // nothing.
  GameObject* knife = box("Knife", {0, -5}, {0.2f, 1}, BodyType::Static);
  auto* coinEars = coin->addComponent<Listener>();
  auto* knifeEars = knife->addComponent<Listener>();
  steps(1);
  EXPECT_EQ(coinEars->triggerEnters, 0);
  // The knife now spans y -0.7 to 0.3 and reaches into the coin. Only the transform is written;
  // the next step has to carry it over to the body.
  knife->transform().localPosition.y = -0.2f;
  steps(1);
  EXPECT_EQ(coinEars->triggerEnters, 1);
  EXPECT_EQ(coinEars->lastOther, "Knife");
  EXPECT_EQ(knifeEars->triggerEnters, 1) << "the other side hears of the trigger too";
  steps(3);
  EXPECT_EQ(coinEars->triggerEnters, 1) << "an overlap that goes on is reported once";
  EXPECT_EQ(coinEars->enters, 0) << "a trigger makes no collision";
  knife->transform().localPosition.y = 5;
  steps(1);
  EXPECT_EQ(coinEars->triggerExits, 1);
  EXPECT_EQ(knifeEars->triggerExits, 1);
}

TEST_F(Physics2D, SwitchingATouchingColliderOffEndsTheOverlapAndADestroyedOneIsNotReported) {
  GameObject* zone = box("Zone", {0, 0}, {2, 2}, BodyType::Static, true);
  GameObject* a = box("A", {0, 0}, {0.5f, 0.5f}, BodyType::Kinematic);
  GameObject* b = box("B", {0.5f, 0}, {0.5f, 0.5f}, BodyType::Kinematic);
  auto* ears = zone->addComponent<Listener>();
  // The zone covers -1 to 1 on both axes, A covers x -0.25 to 0.25 and B 0.25 to 0.75, so both lie
  // inside and each counts as its own enter.
  steps(1);
  EXPECT_EQ(ears->triggerEnters, 2);
  a->getComponent<BoxCollider2D>()->setEnabled(false);
  steps(1);
  EXPECT_EQ(ears->triggerExits, 1) << "switched off: the overlap ends";
  app->world().destroy(b);
  // steps() runs no App frame, so the pending destroy is carried out by hand before the next step
  // looks at the overlaps.
  app->world().processDestroyed();
  steps(1);
  EXPECT_EQ(ears->triggerExits, 1) << "nothing is said about a collider that no longer exists";
  a->getComponent<BoxCollider2D>()->setEnabled(true);
  steps(1);
  // Two enters from the start plus A's return make 3. B's disappearance added no exit and no
  // enter.
  EXPECT_EQ(ears->triggerEnters, 3) << "switched on again inside: a new enter";
}

TEST_F(Physics2D, TwoTriggersMeetingAreOneOverlapHeardByBoth) {
  GameObject* a = box("A", {0, 0}, {1, 1}, BodyType::Static, true);
  GameObject* b = box("B", {0.5f, 0}, {1, 1}, BodyType::Static, true);
  auto* ea = a->addComponent<Listener>();
  auto* eb = b->addComponent<Listener>();
  steps(1);
  EXPECT_EQ(ea->triggerEnters, 1);
  EXPECT_EQ(eb->triggerEnters, 1);
  // The overlap is stored once per pair, although two callbacks went out, one to each side.
  EXPECT_EQ(physics().triggerOverlapCount(), 1u);
}

// The knife's hit test: probes upward from the left edge, the right edge and the centre of a knife.
struct ProbeCase {
  // Printed when the case fails, to tell the rows apart.
  const char* why;
  float x;            // where the probe starts
  bool withTriggers;
  // Adds Blocker to the ignore list; Self is on that list in each row anyway.
  bool ignoreBlocker;
  const char* expected;  // first object hit, "" for none
};

TEST_F(Physics2D, RaysReportTheNearestSolidColliderAndLeaveOutTriggersAndChosenObjects) {
  // No Rigidbody2D is added: a collider alone is enough to be found by a probe. Its lowest rim
  // point is 4 - 1.5 = 2.5 at x = 0 and about 2.63 at x = 0.6 or -0.6, so Blocker (y 1.9 to 2.5)
  // and Coin (y 2.0 to 2.4) lie in front of it.
  object("Target", {0, 4})->addComponent<CircleCollider2D>()->setRadius(1.5f);
  box("Blocker", {0.6f, 2.2f}, {0.3f, 0.6f}, BodyType::Static);
  box("Coin", {-0.6f, 2.2f}, {0.4f, 0.4f}, BodyType::Static, true);
  // Spans x -1.5 to 1.5 at y 0.4 to 0.6, so it stands in the way of every probe in the table
  // except the one at x = 5.
  GameObject* self = box("Self", {0, 0.5f}, {3, 0.2f}, BodyType::Static);
  // This test never steps, so the bodies are brought up to date with the objects here, before the
  // first probe.
  physics().syncBodies();
  const ProbeCase cases[] = {
      {"the centre passes between coin and blocker to the target", 0, false, false, "Target"},
      {"the right edge meets the blocker first", 0.6f, false, false, "Blocker"},
      {"the left edge passes the coin's trigger zone", -0.6f, false, false, "Target"},
      {"asked to, a probe sees triggers", -0.6f, true, false, "Coin"},
      {"a left-out object is passed as if it were not there", 0.6f, false, true, "Target"},
      {"beside everything the ray meets nothing", 5, false, false, ""},
  };
  for (const auto& c : cases) {
    QueryFilter f;
    f.includeTriggers = c.withTriggers;
    f.ignore.push_back(self);
    if (c.ignoreBlocker) f.ignore.push_back(app->world().findActive("Blocker"));
    auto hit = physics().raycast({c.x, 0}, {0, 1}, 10, f);
    // A miss becomes the empty string, which is how the table writes "nothing hit".
    std::string got = hit ? hit->object->name() : "";
    EXPECT_EQ(got, c.expected) << c.why;
  }
  QueryFilter keepSelf;
  auto own = physics().raycast({0, 0}, {0, 1}, 10, keepSelf);
  ASSERT_TRUE(own);
  EXPECT_EQ(own->object->name(), "Self") << "without the filter the probe meets its own knife";
  // The braces fill QueryFilter in order: no triggers, every bit of the middle field set, and Self
  // left out. The ray starts at y = 0, so the distance and the y of the hit are the same number, 4
  // - 1.5 = 2.5.
  auto hit = physics().raycast({0, 0}, {0, 1}, 10, {false, ~0u, {self}});
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.y, 2.5f, 1e-3) << "the hit point is on the target's rim";
  EXPECT_NEAR(hit->distance, 2.5f, 1e-3);
  EXPECT_FALSE(physics().raycast({0, 0}, {0, 0}, 10)) << "a zero direction probes nothing";
  EXPECT_FALSE(physics().raycast({0, 0}, {0, 1}, 0)) << "nor does a zero length";
  // Blocker and Target both lie on the line x = 0.6. Self is ignored, and the coin is on the other
  // side.
  EXPECT_EQ(physics().raycastAll({0.6f, 0}, {0, 1}, 10, {false, ~0u, {self}}).size(), 2u);
}

TEST_F(Physics2D, ShapeProbesFindOverlapsAndTheFirstTouchOfASweep) {
  object("Wall", {5, 0})->addComponent<BoxCollider2D>()->setSize({1, 10});
  object("Post", {0, 3})->addComponent<CircleCollider2D>()->setRadius(0.5f);
  physics().syncBodies();
  // The wall's near face is at x = 4.5. A circle of radius 0.5 at 4.2 reaches 4.7 and overlaps; at
  // 3.8 it reaches only 4.3 and misses.
  EXPECT_EQ(physics().overlapCircle({4.2f, 0}, 0.5f).size(), 1u);
  EXPECT_TRUE(physics().overlapCircle({3.8f, 0}, 0.5f).empty());
  EXPECT_EQ(physics().overlapPoint({0, 3.4f}).size(), 1u);
  // The second argument is the full size, not half of it: the box covers x -0.5 to 5.5 and y -0.5
  // to 3.5, which takes in the wall and the post.
  EXPECT_EQ(physics().overlapBox({2.5f, 1.5f}, {6, 4}, 0).size(), 2u);
  auto cast = physics().circleCast({0, 0}, 0.5f, {1, 0}, 10);
  ASSERT_TRUE(cast);
  EXPECT_EQ(cast->object->name(), "Wall");
  EXPECT_NEAR(cast->distance, 4.0f, 0.02f) << "the circle's edge meets the wall's face at x = 4.5";
  // The distance is how far the box travels, not how far away the post's centre is: its top edge
  // starts at 0.5 and the post's lowest point is 3 - 0.5 = 2.5, which leaves 2.0.
  auto up = physics().boxCast({0, 0}, {1, 1}, 0, {0, 1}, 10);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->object->name(), "Post");
  EXPECT_NEAR(up->distance, 2.0f, 0.02f);
}

TEST_F(Physics2D, AChildOfATurningParentTurnsWithItAndItsColliderFollows) {
  GameObject* target = object("Target", {0, 2});
  target->addComponent<Rigidbody2D>()->setBodyType(BodyType::Static);
  target->addComponent<CircleCollider2D>()->setRadius(1);
  GameObject* knife = box("Knife", {0, 0.5f}, {0.2f, 1}, BodyType::Static);
  // Stuck into the bottom of the target, keeping where it is.
  attachKeepingWorldPose(*knife, target);
  // The parent sits at y = 2, so keeping the world height of 0.5 takes a local y of 0.5 - 2 =
  // -1.5.
  EXPECT_NEAR(knife->transform().localPosition.y, -1.5f, 1e-5);
  EXPECT_NEAR(worldPosition(*knife).y, 0.5f, 1e-5);
  target->transform().localEulerAngles.z = 90;  // a quarter turn counter-clockwise
  // The local offset (0, -1.5) turned by 90 degrees becomes (1.5, 0), which added to the target's
  // (0, 2) gives (1.5, 2). No step has run yet: the pose comes from the transforms alone.
  Pose2D p = worldPose(*knife);
  EXPECT_NEAR(p.position.x, 1.5f, 1e-5) << "the bottom of the target swings to its right";
  EXPECT_NEAR(p.position.y, 2.0f, 1e-5);
  EXPECT_NEAR(p.angle, 90.0f, 1e-5);
  steps(1);
  // The turned knife lies flat from x = 1 to 2 at y = 2. Coming from the right, the ray meets it
  // at 2 before the target's rim at 1; a collider left at the old place would let the ray through
  // to the target.
  auto hit = physics().raycast({3, 2}, {-1, 0}, 5);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name(), "Knife") << "the knife's collider went round with the target";
  // Detached and dynamic, it falls from where it was.
  attachKeepingWorldPose(*knife, nullptr);
  knife->getComponent<Rigidbody2D>()->setBodyType(BodyType::Dynamic);
  EXPECT_NEAR(knife->transform().localPosition.x, 1.5f, 1e-5);
  steps(10);
  EXPECT_LT(worldPosition(*knife).y, 2.0f);
}

TEST_F(Physics2D, ImpulsesGravityScaleAndSpinMoveADynamicBody) {
  GameObject* a = box("A", {0, 0}, {0.5f, 0.5f}, BodyType::Dynamic);
  GameObject* b = box("B", {3, 0}, {0.5f, 0.5f}, BodyType::Dynamic);
  auto* ra = a->getComponent<Rigidbody2D>();
  auto* rb = b->getComponent<Rigidbody2D>();
  // Without gravity, any change of B's height would have to come from the angular impulse, which
  // should only turn it.
  rb->setGravityScale(0);
  ra->addImpulse({0, 10});
  rb->addAngularImpulse(1);
  steps(5);
  EXPECT_GT(ra->velocity().y, 0) << "thrown upward, still rising";
  EXPECT_GT(a->transform().localPosition.y, 0);
  EXPECT_FLOAT_EQ(b->transform().localPosition.y, 0) << "no gravity, no fall";
  EXPECT_GT(b->transform().localEulerAngles.z, 0) << "a positive angular impulse turns counter-clockwise";
  // A static body takes no impulse.
  rb->setBodyType(BodyType::Static);
  rb->addImpulse({100, 0});
  steps(2);
  // B had only been spinning, so x = 3 shows that neither the change of kind nor the impulse moved
  // it.
  EXPECT_FLOAT_EQ(b->transform().localPosition.x, 3);
}

TEST_F(Physics2D, PhysicsStepsRunInTheFrameOrderAtAFixedStepAndStopAtTimeScaleZero) {
  GameObject* ground = box("Ground", {0, 0}, {10, 1}, BodyType::Static);
  // Its underside is at 0.4, already 0.1 inside the ground, so the enter is due in the very first
  // step.
  GameObject* crate = box("Crate", {0, 0.9f}, {1, 1}, BodyType::Dynamic);  // touching from the start
  crate->addComponent<Listener>()->id = "crate";
  (void)ground;
  app->frame(1.0 / 60);  // 0.0167 s: no step due yet
  EXPECT_EQ(physics().stepCount(), 0);
  // Two frames add up to 0.0333 s, enough for one step of 0.02 s; the remaining 0.0133 s carries
  // over.
  app->frame(1.0 / 60);
  ASSERT_EQ(physics().stepCount(), 1);
  // The first frame left no line, so fixedUpdate runs with the step and not with each frame.
  // Ground has no Listener and adds nothing.
  std::vector<std::string> expected{"crate.fixed", "crate.enter:Ground"};
  EXPECT_EQ(log, expected) << "the step comes after fixedUpdate and its callbacks right after it";
  app->advance(1.0);
  // 62 frames make 1.0333 s, and 1.0333 / 0.02 = 51.67, of which 51 steps are complete.
  EXPECT_EQ(physics().stepCount(), 51) << "one step per 0.02 s: 1.033 s of frames";
  app->time().setTimeScale(0);
  app->advance(1.0);
  EXPECT_EQ(physics().stepCount(), 51);
}

// The same scene stepped the same way ends in the same place, to the last bit.
std::vector<float> pileUp(App& app) {
  auto& w = PhysicsWorld2D::of(app);
  GameObject* ground = app.world().create("Ground");
  ground->addComponent<BoxCollider2D>()->setSize({20, 1});
  std::vector<GameObject*> bodies;
  for (int i = 0; i < 24; ++i) {
    GameObject* o = app.world().create("B" + std::to_string(i));
    // Six columns 0.7 apart and four rows 1.1 apart; i / 6 is meant as an integer division. Body
    // 13 is in column 1, row 2, and starts at x = -1.3, y = 4.2.
    o->transform().localPosition = {float(i % 6) * 0.7f - 2, 2.0f + float(i / 6) * 1.1f, 0};
    o->transform().localEulerAngles.z = float(i * 13);
    o->addComponent<Rigidbody2D>();
    // Circles and boxes alternate, so circle-circle, circle-box and box-box contacts can all occur
    // in the pile.
    if (i % 2) o->addComponent<CircleCollider2D>()->setRadius(0.35f);
    else o->addComponent<BoxCollider2D>()->setSize({0.6f, 0.6f});
    bodies.push_back(o);
  }
  for (int s = 0; s < 200; ++s) w.step(Time::kFixedStep);
  // Plain floats are returned because the caller destroys the App, and the objects with it, before
  // comparing.
  std::vector<float> out;
  for (auto* o : bodies) {
    out.push_back(o->transform().localPosition.x);
    out.push_back(o->transform().localPosition.y);
    out.push_back(o->transform().localEulerAngles.z);
  }
  return out;
}

// Uses no fixture because it needs two Apps, one after the other. Each block destroys its App
// before the next is built, so the second run starts from nothing.
TEST(Physics2DDeterminism, AFixedStepRepeatsExactly) {
  SceneRegistry scenes;
  AppOptions opts;
  opts.dataDir = ":memory:";
  std::vector<float> first, second;
  {
    App app(opts, scenes);
    CurrentAppScope s(app);
    first = pileUp(app);
  }
  {
    App app(opts, scenes);
    CurrentAppScope s(app);
    second = pileUp(app);
  }
  ASSERT_EQ(first.size(), second.size());
  // Compared with EXPECT_EQ, not with a tolerance, since the point is identical results. There are
  // three values per body, so "value 7" is the y of body 2.
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "value " << i;
}

TEST_F(Physics2D, AColliderAddedBeforeItsBodyAndABodySwitchedOffKeepTheColliderInTheWorld) {
  GameObject* o = object("O", {0, 0});
  o->addComponent<BoxCollider2D>()->setSize({1, 1});
  auto* rb = o->addComponent<Rigidbody2D>();
  rb->setBodyType(BodyType::Static);
  auto* c = o->getComponent<BoxCollider2D>();
  EXPECT_EQ(c->attachedBody(), rb) << "the body takes the collider over when it enters the world";
  // The collider has to move off the disabled body and onto one of its own, or it would vanish
  // from probes along with the body.
  rb->setEnabled(false);
  EXPECT_TRUE(c->inWorld()) << "the collider stands on its own static body";
  EXPECT_EQ(c->attachedBody(), nullptr);
  EXPECT_EQ(physics().overlapPoint({0, 0}).size(), 1u);
  o->setActive(false);
  // Deactivating the object takes the collider itself out, unlike disabling only the body; the
  // probe sees this without a step.
  EXPECT_FALSE(c->inWorld());
  EXPECT_TRUE(physics().overlapPoint({0, 0}).empty());
}

TEST_F(Physics2D, AnImproperPolygonIsRefusedWithALogLine) {
  GameObject* o = object("Flat", {0, 0});
  auto* p = o->addComponent<PolygonCollider2D>();
  // Three points on one line enclose no area. The component stays on the object without a shape,
  // so proper points given later put it into the world.
  p->setPoints({{0, 0}, {1, 0}, {2, 0}});
  EXPECT_FALSE(p->inWorld());
  EXPECT_TRUE(app->debugLog().contains("polygon collider Flat is not a proper convex shape"));
  p->setPoints({{0, 0}, {1, 0}, {0, 1}});
  EXPECT_TRUE(p->inWorld());
}

TEST_F(Physics2D, TheCameraMapsWorldViewportAndReferencePixels) {
  GameObject* cam = object("Camera", {1, 2});
  auto* c = cam->addComponent<Camera2D>();
  // This is half the height of the view: with the camera at y = 2 the view runs from -2 to 6.
  c->orthographicSize = 4;
  EXPECT_EQ(Camera2D::main(*app), c);
  Vec2 v = c->worldToViewport({1, 2});
  EXPECT_FLOAT_EQ(v.x, 0.5f);
  EXPECT_FLOAT_EQ(v.y, 0.5f);
  Vec2 bottom = c->viewportToWorld({0.5f, 0});
  EXPECT_FLOAT_EQ(bottom.y, -2);
  // Reference y counts downward from the top, so world y = 6 becomes 0. The camera's own x = 1
  // lands in the middle, at 540.
  Vec2 r = c->worldToReference({1, 6});
  EXPECT_FLOAT_EQ(r.y, 0) << "the top of the view is the top of the reference screen";
  EXPECT_FLOAT_EQ(r.x, 540);
  Vec2 back = c->referenceToWorld(r);
  EXPECT_NEAR(back.y, 6, 1e-5);
}

}  // namespace
}  // namespace zx::physics2d

#pragma once
// The 2D physics world of one app, on Box2D (only src/platform/physics2d includes its headers).
//
// Use: add Rigidbody2D and colliders (rigidbody2d.h, collider2d.h) to objects; the app's world is made on
// first use and steps itself in every physics step of the app (fixed 0.02 s of scaled time, none while
// the time scale is 0), in the frame order of the engine:
//
//   components' fixedUpdate -> bodies follow objects moved by code -> Box2D step -> moving bodies write
//   their pose to their objects -> triggers found -> contact and trigger callbacks -> routines waiting
//   for the physics step
//
// Callbacks go to the enabled components implementing PhysicsListener2D on the collider's object and, when
// the body sits on another object (a parent), on the body's object too. They run outside the Box2D step,
// so a callback may move, switch off or destroy anything; an event whose collider is gone by then is not
// delivered. Within a step, events come in a fixed order (collisions as Box2D found them, then trigger
// enters and exits ordered by collider), so seeded runs repeat exactly.
//
// Probes (ray casts, overlaps, shape casts) read the world as of the last step or the last time a body
// was moved into place; syncBodies() brings every body to its object first when code has just moved things.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/signal.h"

namespace zx {
class AppCore;
class GameObject;
}  // namespace zx

class b2World;

namespace zx::physics2d {

class Collider2D;
class Rigidbody2D;

// One touch between two solid colliders, as seen from `self`.
struct Collision2D {
  Collider2D* self = nullptr;
  Collider2D* other = nullptr;
  Vec2 point{0, 0};   // a world point of the touch (zero on exit)
  Vec2 normal{0, 0};  // from self towards other
  Vec2 relativeVelocity{0, 0};  // other's velocity minus self's at the moment
};

// Implemented by components that want to hear about touches of their object's colliders.
class PhysicsListener2D {
 public:
  virtual ~PhysicsListener2D() = default;
  virtual void onCollisionEnter2D(const Collision2D& collision) {}
  virtual void onCollisionExit2D(const Collision2D& collision) {}
  // `self` is the trigger (or the collider touching a trigger), `other` the one on the other side.
  virtual void onTriggerEnter2D(Collider2D& self, Collider2D& other) {}
  virtual void onTriggerExit2D(Collider2D& self, Collider2D& other) {}
};

// Which colliders a probe sees.
struct QueryFilter {
  bool includeTriggers = false;
  uint32_t layerMask = 0xffffffffu;
  // Left out together with everything under them (the thrown knife probing above itself).
  std::vector<const GameObject*> ignore;

  bool accepts(const Collider2D& collider) const;
};

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  GameObject* object = nullptr;  // the collider's object
  Vec2 point{0, 0};
  Vec2 normal{0, 0};
  float distance = 0;  // from the origin along the probe
  float fraction = 0;  // of the probe's length
};

class PhysicsWorld2D {
 public:
  // The app's world, made on first use.
  static PhysicsWorld2D& of(AppCore& app);
  // The world of the app, if one was made (nullptr otherwise).
  static PhysicsWorld2D* find(AppCore& app);

  explicit PhysicsWorld2D(AppCore& app);
  ~PhysicsWorld2D();
  PhysicsWorld2D(const PhysicsWorld2D&) = delete;
  PhysicsWorld2D& operator=(const PhysicsWorld2D&) = delete;

  AppCore& app() const { return app_; }

  Vec2 gravity() const;
  void setGravity(Vec2 g);  // default (0, -9.81)
  // Solver passes per step (defaults 8 and 3); more makes stacks stiffer and costs time.
  void setIterations(int velocity, int position);

  // One step of `seconds` (the app calls it with 0.02 in every physics step; tests may call it directly).
  void step(double seconds);
  int64_t stepCount() const { return steps_; }
  // Brings every body to where its object is now (done by step() before simulating).
  void syncBodies();

  // The first collider the ray meets within `distance` along `direction` (which need not be of unit
  // length). A shape that contains the origin is not reported. None for a zero direction or distance.
  std::optional<RaycastHit2D> raycast(Vec2 origin, Vec2 direction, float distance, const QueryFilter& filter = {});
  // Every collider the ray meets, nearest first.
  std::vector<RaycastHit2D> raycastAll(Vec2 origin, Vec2 direction, float distance, const QueryFilter& filter = {});

  // Colliders overlapping a point, circle or box (angle in degrees), in a fixed order (by serial).
  std::vector<Collider2D*> overlapPoint(Vec2 point, const QueryFilter& filter = {});
  std::vector<Collider2D*> overlapCircle(Vec2 center, float radius, const QueryFilter& filter = {});
  std::vector<Collider2D*> overlapBox(Vec2 center, Vec2 size, float angle, const QueryFilter& filter = {});

  // A circle or box swept along `direction` for `distance`: the first collider it would touch, with the
  // contact point and the distance travelled. Colliders overlapping it at the start are not reported.
  std::optional<RaycastHit2D> circleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                         const QueryFilter& filter = {});
  std::optional<RaycastHit2D> boxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance,
                                      const QueryFilter& filter = {});

  size_t bodyCount() const;
  size_t triggerOverlapCount() const { return overlaps_.size(); }

  // Internal (rigidbody2d.cpp, collider2d.cpp).
  b2World& box2d() { return *world_; }
  void addBody(Rigidbody2D* body);
  void removeBody(Rigidbody2D* body);
  void addCollider(Collider2D* collider);
  void removeCollider(Collider2D* collider);

 private:
  struct Events;
  struct ContactRecorder;
  struct Overlap {
    uint64_t trigger, other;  // serials
    Ref<Collider2D> triggerCollider;
    Ref<Collider2D> otherCollider;
    bool operator<(const Overlap& o) const { return trigger != o.trigger ? trigger < o.trigger : other < o.other; }
    bool operator==(const Overlap& o) const { return trigger == o.trigger && other == o.other; }
  };
  void writeBack();
  std::vector<Overlap> findTriggerOverlaps();
  void deliver();
  std::vector<Collider2D*> overlapShape(const void* shape, const void* transform, const QueryFilter& filter);
  std::optional<RaycastHit2D> shapeCast(const void* shape, Vec2 origin, float angle, Vec2 direction, float distance,
                                        const QueryFilter& filter);

  AppCore& app_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<ContactRecorder> recorder_;
  std::unique_ptr<Events> events_;
  std::vector<Rigidbody2D*> bodies_;       // in the order they entered the world
  std::vector<Collider2D*> triggers_;      // trigger colliders in the world, by serial
  std::vector<Overlap> overlaps_;          // trigger overlaps after the last step, sorted
  int velocityIterations_ = 8, positionIterations_ = 3;
  int64_t steps_ = 0;
  Signal<>::Id hook_ = 0;
};

}  // namespace zx::physics2d

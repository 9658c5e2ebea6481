/*
 * Runs one Box2D world per app and turns its contacts and overlaps into listener callbacks and
 * probe results. The constructor hooks step() to the app's physics signal; each step places the
 * bodies, simulates, writes poses back, then compares trigger overlaps with those of the previous
 * step. Contacts recorded by the listener and trigger changes share one pending queue, which
 * deliver() empties last, when Box2D is no longer running. Probes skip that queue: they collect
 * candidate fixtures from the broad phase, filter them, test exact shapes and settle ties by
 * collider serial.
 */
#include "platform/physics2d/physics_world2d.h"

#include <algorithm>
#include <cmath>

#include "platform/core/app_core.h"
#include "platform/physics2d/box2d_bridge.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/pose2d.h"
#include "platform/physics2d/rigidbody2d.h"

namespace zx::physics2d {

namespace {

// Kept in the app's state. The pointer stays empty until of() fills it, which is how find() can
// answer without making a world.
struct WorldSlot {
  std::unique_ptr<PhysicsWorld2D> world;
};

enum class EventKind { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };

// A contact or trigger change seen from one side.
struct Event {
  EventKind kind;
  Ref<Collider2D> self, other;
  Vec2 point, normal, relativeVelocity;
};

// Calls fn on every enabled listener of the collider: on its object, and on its body's object when that
// is another one.
template <class Fn>
void forListeners(Collider2D& c, Fn fn) {
  auto visit = [&](GameObject& o) {
    // Indexes and rereads the size on each round, because fn may run a callback that adds
    // components and so invalidates iterators.
    for (size_t i = 0; i < o.components().size(); ++i) {
      Component* comp = o.components()[i].get();
      if (comp->isDestroyed() || !comp->isActiveAndEnabled()) continue;
      if (auto* l = dynamic_cast<PhysicsListener2D*>(comp)) fn(*l);
    }
  };
  GameObject& own = c.gameObject();
  Rigidbody2D* rb = c.attachedBody();
  visit(own);
  if (rb && &rb->gameObject() != &own && !rb->isDestroyed()) visit(rb->gameObject());
}

bool isIgnored(const GameObject& o, const std::vector<const GameObject*>& ignore) {
  // Null entries are skipped, so a caller may pass an object pointer that is unset.
  for (const GameObject* i : ignore)
    if (i && (&o == i || o.isDescendantOf(i))) return true;
  return false;
}

}  // namespace

bool QueryFilter::accepts(const Collider2D& c) const {
  if (c.isTrigger() && !includeTriggers) return false;
  // The layer is a bit index, so it has to lie in 0..31: layer 3 tests bit 8 of the mask.
  if (!(layerMask & (1u << c.layer()))) return false;
  return !isIgnored(c.gameObject(), ignore);
}

struct PhysicsWorld2D::Events {
  std::vector<Event> pending;
};

// Records Box2D's begin and end of touches; they are delivered after the step, outside of Box2D.
struct PhysicsWorld2D::ContactRecorder : b2ContactListener {
  Events* events = nullptr;
  // Queues two mirrored events per touch, so each side later sees itself as `self`. Box2D also
  // reports an end when a touching fixture or body is destroyed between steps; such an event waits
  // in the queue for the next delivery.
  void record(b2Contact* contact, bool begin) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (fa->IsSensor() || fb->IsSensor()) return;  // triggers are found by the overlap pass
    Collider2D* a = colliderOf(fa);
    Collider2D* b = colliderOf(fb);
    // A fixture with no collider behind it has nobody to notify, so the touch is dropped for both
    // sides.
    if (!a || !b) return;
    Vec2 point{0, 0}, normal{0, 0}, rel{0, 0};
    if (begin) {
      b2WorldManifold wm;
      contact->GetWorldManifold(&wm);
      int n = contact->GetManifold()->pointCount;
      if (n > 0) {
        b2Vec2 p = wm.points[0];
        // Two contact points, as when a box lands flat, are reported as their midpoint: (0, 0) and
        // (1, 0) give (0.5, 0).
        if (n > 1) p = 0.5f * (wm.points[0] + wm.points[1]);
        point = fromB2(p);
        normal = fromB2(wm.normal);
        // Velocities are taken at the contact point, so the spin of either body counts too. The
        // order is B minus A, matching the normal, which Box2D points from A to B.
        rel = fromB2(fb->GetBody()->GetLinearVelocityFromWorldPoint(p) - fa->GetBody()->GetLinearVelocityFromWorldPoint(p));
      }
    }
    EventKind k = begin ? EventKind::CollisionEnter : EventKind::CollisionExit;
    events->pending.push_back({k, Ref<Collider2D>(a), Ref<Collider2D>(b), point, normal, rel});
    // The other side gets both vectors reversed: if A sees normal (0, 1) and relative velocity (0,
    // -5), B sees (0, -1) and (0, 5).
    events->pending.push_back({k, Ref<Collider2D>(b), Ref<Collider2D>(a), point, normal * -1.0f, rel * -1.0f});
  }
  void BeginContact(b2Contact* contact) override { record(contact, true); }
  void EndContact(b2Contact* contact) override { record(contact, false); }
};

PhysicsWorld2D& PhysicsWorld2D::of(AppCore& app) {
  auto& slot = app.state<WorldSlot>();
  if (!slot.world) slot.world = std::make_unique<PhysicsWorld2D>(app);
  return *slot.world;
}

PhysicsWorld2D* PhysicsWorld2D::find(AppCore& app) { return app.state<WorldSlot>().world.get(); }

PhysicsWorld2D::PhysicsWorld2D(AppCore& app)
    : app_(app),
      world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))),
      recorder_(std::make_unique<ContactRecorder>()),
      events_(std::make_unique<Events>()) {
  // The recorder holds a plain pointer to the queue. Both live on the heap and are owned by this
  // world, so the address stays valid for as long as the listener is set.
  recorder_->events = events_.get();
  world_->SetContactListener(recorder_.get());
  hook_ = app_.physicsStep.subscribe([this] { step(Time::kFixedStep); });
}

// The subscription captures `this` and must go before the object does. The listener is cleared
// because members are destroyed in reverse order: the recorder dies before the b2World that points
// to it.
PhysicsWorld2D::~PhysicsWorld2D() {
  app_.physicsStep.unsubscribe(hook_);
  world_->SetContactListener(nullptr);
}

Vec2 PhysicsWorld2D::gravity() const { return fromB2(world_->GetGravity()); }
void PhysicsWorld2D::setGravity(Vec2 g) { world_->SetGravity(toB2(g)); }

void PhysicsWorld2D::setIterations(int velocity, int position) {
  // At least one pass of each kind is kept, so zero or negative arguments become 1.
  velocityIterations_ = std::max(1, velocity);
  positionIterations_ = std::max(1, position);
}

// Counts Box2D's bodies, including those that colliders have of their own, so it can be larger
// than bodies_.size().
size_t PhysicsWorld2D::bodyCount() const { return size_t(world_->GetBodyCount()); }

void PhysicsWorld2D::addBody(Rigidbody2D* body) { bodies_.push_back(body); }
// Erasing keeps the order of the remaining bodies, and with it the order in which they are synced
// and written back.
void PhysicsWorld2D::removeBody(Rigidbody2D* body) { std::erase(bodies_, body); }

// Only triggers are listed, since solid touches arrive through the contact listener. The insert
// position keeps triggers_ sorted by serial; isTrigger() is read here once, at the time of adding.
void PhysicsWorld2D::addCollider(Collider2D* c) {
  if (!c->isTrigger()) return;
  auto at = std::lower_bound(triggers_.begin(), triggers_.end(), c,
                             [](const Collider2D* a, const Collider2D* b) { return a->serial() < b->serial(); });
  triggers_.insert(at, c);
}

void PhysicsWorld2D::removeCollider(Collider2D* c) {
  // Overlaps it was part of end with the next step: both sides hear of it then, if they still exist.
  std::erase(triggers_, c);
}

void PhysicsWorld2D::syncBodies() {
  for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->syncFromObject(false);
  // Colliders on bodies of their own follow their objects too.
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
    // A zero user pointer marks a body without a Rigidbody2D; the others were handled by the loop
    // above. A body with no fixtures has no collider to take a pose from.
    if (b->GetUserData().pointer != 0 || !b->GetFixtureList()) continue;
    Collider2D* c = colliderOf(b->GetFixtureList());
    if (!c) continue;
    Pose2D p = worldPose(c->gameObject());
    b2Vec2 at = toB2(p.position);
    float angle = p.angle * kDegToRad;
    const b2Transform& xf = b->GetTransform();
    // Bodies that have not moved are left alone, which spares Box2D the broad-phase update that
    // SetTransform brings. The pose is in degrees and Box2D works in radians, hence the converted
    // angle.
    if (std::fabs(xf.p.x - at.x) > 1e-6f || std::fabs(xf.p.y - at.y) > 1e-6f || std::fabs(b->GetAngle() - angle) > 1e-6f)
      b->SetTransform(at, angle);
  }
}

void PhysicsWorld2D::writeBack() {
  for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->syncToObject();
}

// Gathers candidates per trigger fixture from the broad phase, confirms them with exact shapes and
// returns the pairs sorted and without duplicates. step() relies on that order for its binary
// searches.
std::vector<PhysicsWorld2D::Overlap> PhysicsWorld2D::findTriggerOverlaps() {
  std::vector<Overlap> found;
  struct Query : b2QueryCallback {
    std::vector<b2Fixture*> hits;
    bool ReportFixture(b2Fixture* f) override {
      hits.push_back(f);
      return true;
    }
  } q;
  for (Collider2D* t : triggers_) {
    for (b2Fixture* tf : t->fixtures()) {
      const b2Shape* ts = tf->GetShape();
      const b2Transform& txf = tf->GetBody()->GetTransform();
      for (int32 ti = 0; ti < ts->GetChildCount(); ++ti) {
        b2AABB box;
        ts->ComputeAABB(&box, txf, ti);
        q.hits.clear();
        world_->QueryAABB(&q, box);
        for (b2Fixture* of : q.hits) {
          Collider2D* o = colliderOf(of);
          // Skips the trigger itself and everything on the same body, so parts of one body do not
          // trigger each other.
          if (!o || o == t || of->GetBody() == tf->GetBody()) continue;
          // Two triggers meeting: one overlap, held by the one made first.
          if (o->isTrigger() && o->serial() < t->serial()) continue;
          const b2Shape* os = of->GetShape();
          const b2Transform& oxf = of->GetBody()->GetTransform();
          bool touching = false;
          for (int32 oi = 0; oi < os->GetChildCount() && !touching; ++oi) {
            // The tree holds widened boxes: the exact boxes first, the exact shapes only when those meet.
            b2AABB ob;
            os->ComputeAABB(&ob, oxf, oi);
            touching = b2TestOverlap(box, ob) && b2TestOverlap(ts, ti, os, oi, txf, oxf);
          }
          if (touching) found.push_back({t->serial(), o->serial(), Ref<Collider2D>(t), Ref<Collider2D>(o)});
        }
      }
    }
  }
  std::sort(found.begin(), found.end());
  // A pair is found once per touching combination of fixtures and shape pieces. Equality compares
  // only the serials, so these repeats collapse into one overlap.
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

// The order matters: objects must reach Box2D before it simulates, and results must reach the
// objects before callbacks read them.
void PhysicsWorld2D::step(double seconds) {
  syncBodies();
  world_->Step(float(seconds), velocityIterations_, positionIterations_);
  ++steps_;
  writeBack();
  // Triggers: what overlaps now against what overlapped after the last step.
  std::vector<Overlap> now = findTriggerOverlaps();
  auto& out = events_->pending;
  for (const Overlap& o : overlaps_) {
    // Both lists are sorted by serial pair. If the last step had (1,2) and (1,3) and this one has
    // (1,3) and (1,4), then (1,2) exits, (1,4) enters and (1,3) stays silent. Exits are queued
    // before enters.
    if (std::binary_search(now.begin(), now.end(), o)) continue;
    out.push_back({EventKind::TriggerExit, o.triggerCollider, o.otherCollider, {}, {}, {}});
    out.push_back({EventKind::TriggerExit, o.otherCollider, o.triggerCollider, {}, {}, {}});
  }
  for (const Overlap& o : now) {
    if (std::binary_search(overlaps_.begin(), overlaps_.end(), o)) continue;
    out.push_back({EventKind::TriggerEnter, o.triggerCollider, o.otherCollider, {}, {}, {}});
    out.push_back({EventKind::TriggerEnter, o.otherCollider, o.triggerCollider, {}, {}, {}});
  }
  // Stored before delivery, so a callback asking for triggerOverlapCount() gets the current
  // number.
  overlaps_ = std::move(now);
  deliver();
}

void PhysicsWorld2D::deliver() {
  std::vector<Event> events;
  // The queue is swapped out first. A callback that destroys a touching body makes Box2D record
  // new ends; these go into the emptied queue for the next step instead of growing the vector
  // being walked.
  events.swap(events_->pending);
  for (Event& e : events) {
    Collider2D* self = e.self.get();
    Collider2D* other = e.other.get();
    if (!self || !other) continue;  // switched off or destroyed by an earlier callback
    Collision2D c{self, other, e.point, e.normal, e.relativeVelocity};
    forListeners(*self, [&](PhysicsListener2D& l) {
      switch (e.kind) {
        case EventKind::CollisionEnter: l.onCollisionEnter2D(c); break;
        case EventKind::CollisionExit: l.onCollisionExit2D(c); break;
        case EventKind::TriggerEnter: l.onTriggerEnter2D(*self, *other); break;
        case EventKind::TriggerExit: l.onTriggerExit2D(*self, *other); break;
      }
    });
  }
}

// ---- probes ---------------------------------------------------------------------------------------------

std::vector<RaycastHit2D> PhysicsWorld2D::raycastAll(Vec2 origin, Vec2 direction, float distance, const QueryFilter& filter) {
  std::vector<RaycastHit2D> hits;
  Vec2 d = normalized(direction);
  // Written as a negation so that a NaN distance is refused too. Box2D asserts on a ray of zero
  // length, so this check has to come before the cast.
  if (!(distance > 0) || (d.x == 0 && d.y == 0)) return hits;
  struct Cast : b2RayCastCallback {
    const QueryFilter* filter;
    std::vector<RaycastHit2D>* hits;
    float distance;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
      Collider2D* c = colliderOf(f);
      // Returning -1 makes Box2D ignore this fixture and go on; returning 1 below goes on without
      // shortening the ray, so farther hits are still found.
      if (!c || !filter->accepts(*c)) return -1;
      // The fraction runs from 0 to 1 over the whole ray: 0.25 of a distance of 8 is a hit at 2.
      hits->push_back({c, &c->gameObject(), fromB2(p), fromB2(n), fraction * distance, fraction});
      return 1;
    }
  } cast;
  cast.filter = &filter;
  cast.hits = &hits;
  cast.distance = distance;
  world_->RayCast(&cast, toB2(origin), toB2(origin + d * distance));
  // Nearest first; equal distances by collider, so the order never depends on the tree's layout.
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.collider->serial() < b.collider->serial();
  });
  // A collider made of several pieces (an edge chain) is reported once, at its nearest piece.
  std::vector<RaycastHit2D> unique;
  for (auto& h : hits)
    if (std::none_of(unique.begin(), unique.end(), [&](const RaycastHit2D& u) { return u.collider == h.collider; }))
      unique.push_back(h);
  return unique;
}

// Takes the front of the full sorted list, so its choice between equal hits agrees with
// raycastAll().
std::optional<RaycastHit2D> PhysicsWorld2D::raycast(Vec2 origin, Vec2 direction, float distance, const QueryFilter& filter) {
  auto all = raycastAll(origin, direction, distance, filter);
  if (all.empty()) return std::nullopt;
  return all.front();
}

// Shape and transform come as void pointers, which keeps Box2D types out of the header; callers
// must pass a b2Shape and a b2Transform. Only child 0 of the probe shape is tested, enough for the
// circles and polygons used here, which have a single child.
std::vector<Collider2D*> PhysicsWorld2D::overlapShape(const void* shapePtr, const void* xfPtr, const QueryFilter& filter) {
  const b2Shape& shape = *static_cast<const b2Shape*>(shapePtr);
  const b2Transform& xf = *static_cast<const b2Transform*>(xfPtr);
  b2AABB box;
  shape.ComputeAABB(&box, xf, 0);
  struct Query : b2QueryCallback {
    std::vector<b2Fixture*> hits;
    bool ReportFixture(b2Fixture* f) override {
      hits.push_back(f);
      return true;
    }
  } q;
  world_->QueryAABB(&q, box);
  std::vector<Collider2D*> out;
  for (b2Fixture* f : q.hits) {
    Collider2D* c = colliderOf(f);
    // A collider already in the result is skipped. One whose first fixture missed is not in it
    // yet, so its other fixtures still get their test.
    if (!c || !filter.accepts(*c) || std::find(out.begin(), out.end(), c) != out.end()) continue;
    const b2Shape* s = f->GetShape();
    for (int32 i = 0; i < s->GetChildCount(); ++i)
      if (b2TestOverlap(&shape, 0, s, i, xf, f->GetBody()->GetTransform())) {
        out.push_back(c);
        break;
      }
  }
  std::sort(out.begin(), out.end(), [](Collider2D* a, Collider2D* b) { return a->serial() < b->serial(); });
  return out;
}

std::vector<Collider2D*> PhysicsWorld2D::overlapPoint(Vec2 point, const QueryFilter& filter) {
  // A tiny circle: the same exact test as the other overlaps, edges included.
  return overlapCircle(point, 1e-4f, filter);
}

std::vector<Collider2D*> PhysicsWorld2D::overlapCircle(Vec2 center, float radius, const QueryFilter& filter) {
  b2CircleShape s;
  // A zero or negative radius becomes a tiny circle, so the probe still acts as a point.
  s.m_radius = std::max(radius, 1e-4f);
  b2Transform xf(toB2(center), b2Rot(0));
  return overlapShape(&s, &xf, filter);
}

std::vector<Collider2D*> PhysicsWorld2D::overlapBox(Vec2 center, Vec2 size, float angle, const QueryFilter& filter) {
  b2PolygonShape s;
  // SetAsBox takes half extents: a size of (2, -1) becomes 1 and 0.5. The lower bound keeps the
  // polygon from collapsing when a side is zero.
  s.SetAsBox(std::max(std::fabs(size.x) * 0.5f, 1e-4f), std::max(std::fabs(size.y) * 0.5f, 1e-4f));
  b2Transform xf(toB2(center), b2Rot(angle * kDegToRad));
  return overlapShape(&s, &xf, filter);
}

// Sweeps the shape without turning it and keeps the nearest hit among all fixtures. As in
// overlapShape(), the pointer must be a b2Shape with one child.
std::optional<RaycastHit2D> PhysicsWorld2D::shapeCast(const void* shapePtr, Vec2 origin, float angle, Vec2 direction,
                                                      float distance, const QueryFilter& filter) {
  const b2Shape& shape = *static_cast<const b2Shape*>(shapePtr);
  Vec2 d = normalized(direction);
  if (!(distance > 0) || (d.x == 0 && d.y == 0)) return std::nullopt;
  b2Transform start(toB2(origin), b2Rot(angle * kDegToRad));
  b2Vec2 translation = toB2(d * distance);
  b2AABB a0, a1, sweep;
  shape.ComputeAABB(&a0, start, 0);
  b2Transform end(start.p + translation, start.q);
  shape.ComputeAABB(&a1, end, 0);
  // The box around the start and end boxes covers the whole straight path, so the broad phase
  // cannot miss a fixture on the way; b2ShapeCast then rejects those that are merely near.
  sweep.Combine(a0, a1);
  struct Query : b2QueryCallback {
    std::vector<b2Fixture*> hits;
    bool ReportFixture(b2Fixture* f) override {
      hits.push_back(f);
      return true;
    }
  } q;
  world_->QueryAABB(&q, sweep);
  std::optional<RaycastHit2D> best;
  for (b2Fixture* f : q.hits) {
    Collider2D* c = colliderOf(f);
    if (!c || !filter.accepts(*c)) continue;
    const b2Shape* s = f->GetShape();
    for (int32 i = 0; i < s->GetChildCount(); ++i) {
      b2ShapeCastInput in;
      in.proxyA.Set(s, i);
      in.proxyB.Set(&shape, 0);
      in.transformA = f->GetBody()->GetTransform();
      in.transformB = start;
      // Only the probe, proxy B, gets a translation; the collider's shape stays where it is.
      in.translationB = translation;
      b2ShapeCastOutput outp;
      // False means no hit along the path, or shapes that already overlap at the start.
      if (!b2ShapeCast(&outp, &in)) continue;
      float dist = outp.lambda * distance;
      // Distances within 1e-6 count as equal and the lower serial wins, so the result does not
      // hang on the order of the query. Lambda is the travelled share: 0.3 of a distance of 10
      // gives 3.
      bool better = !best || dist < best->distance - 1e-6f ||
                    (std::fabs(dist - best->distance) <= 1e-6f && c->serial() < best->collider->serial());
      if (better) best = RaycastHit2D{c, &c->gameObject(), fromB2(outp.point), fromB2(outp.normal), dist, outp.lambda};
    }
  }
  return best;
}

std::optional<RaycastHit2D> PhysicsWorld2D::circleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                                       const QueryFilter& filter) {
  b2CircleShape s;
  // The same minimum radius as overlapCircle(), so a radius of 0 sweeps almost like a ray.
  s.m_radius = std::max(radius, 1e-4f);
  return shapeCast(&s, origin, 0, direction, distance, filter);
}

std::optional<RaycastHit2D> PhysicsWorld2D::boxCast(Vec2 origin, Vec2 size, float angle, Vec2 direction, float distance,
                                                    const QueryFilter& filter) {
  b2PolygonShape s;
  // Half extents with a minimum, as in overlapBox().
  s.SetAsBox(std::max(std::fabs(size.x) * 0.5f, 1e-4f), std::max(std::fabs(size.y) * 0.5f, 1e-4f));
  return shapeCast(&s, origin, angle, direction, distance, filter);
}

}  // namespace zx::physics2d

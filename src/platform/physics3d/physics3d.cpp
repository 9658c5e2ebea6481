// The app's Bullet world. Every object with an enabled body or collider has one entry: a btRigidBody for
// a RigidBody3D (shaped by the object's first enabled collider), else a plain collision object that
// follows the hierarchy. Entries are rebuilt whenever a body or collider on their object is enabled,
// disabled or switched (kinematic, frozen, collisions off), so Bullet never holds a stale pointer.
//
// Filtering: colliders without a body (ring fragments, tiles, obstacles moved by their parents) are in
// the static group and never tested against one another; bodies test against everything; debris tests
// against nothing. Contacts are read from Bullet's manifolds after each step and compared with the last
// step's, which gives the enter / stay / exit reports.
#include "platform/physics3d/physics3d.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "platform/app/app.h"
#include "platform/render3d/spatial.h"

namespace zx::physics3d {

namespace {

// Collision margin, in world units, given to each inner shape in build.
constexpr float kMargin = 0.005f;
// Manifold points closer than this count as touching.
constexpr float kTouching = 0.002f;

btVector3 bt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// The columns of the matrix are the object's scaled axes, so their lengths are its scale. The sign
// is lost: a mirrored axis of -2 reads as 2.
glm::vec3 scaleOf(const glm::mat4& m) {
  return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

// Bullet transforms hold only rotation and position, so the scale is divided out here and goes to
// the shape separately. A column (0, 2, 0) becomes (0, 1, 0); the lower limit of 1e-6 avoids
// dividing by zero for an object scaled to nothing.
btTransform rigidPart(const glm::mat4& m) {
  glm::vec3 s = scaleOf(m);
  glm::mat3 r(glm::vec3(m[0]) / std::max(s.x, 1e-6f), glm::vec3(m[1]) / std::max(s.y, 1e-6f),
              glm::vec3(m[2]) / std::max(s.z, 1e-6f));
  glm::quat q = glm::quat_cast(r);
  return btTransform(btQuaternion(q.x, q.y, q.z, q.w), bt(glm::vec3(m[3])));
}

// A component on its way out is refused whatever its own flags still say, which lets onDisable and
// onDestroy rebuild the entry without it.
bool usable(const Component* c, const Component* leaving) {
  return c && c != leaving && !c->isDestroyed() && c->enabled() && c->gameObject().activeInHierarchy() &&
         !c->gameObject().isDestroyed();
}

}  // namespace

// What Bullet holds for one object. Bullet does not own shapes, so the entry does. Members are
// destroyed in reverse order, so the collision object goes before the compound, and the compound
// before the inner shape it points to.
struct Entry {
  GameObject* object = nullptr;
  RigidBody3D* body = nullptr;
  Collider3D* collider = nullptr;
  uint64_t order = 0;
  std::unique_ptr<btCollisionShape> inner;  // the shape itself
  std::unique_ptr<btCollisionShape> shape;  // a compound around it when it is offset
  std::unique_ptr<btCollisionObject> object_;
  glm::mat4 lastWorld{0.0f};  // the object's world matrix as last given to or taken from Bullet
  glm::vec3 lastScale{1.0f};
  // Kept so that an entry that was parked can be added again with the same filter.
  int group = 0, mask = 0;
  bool parked = false;  // scaled to nothing: out of the simulation until it has a size again
  // A frozen body counts as kinematic here: build gives it no mass, and its pose comes from the
  // hierarchy.
  bool dynamic() const { return body && !body->isKinematic() && !body->frozen(); }
  // The cast holds because build makes a btRigidBody exactly when body is set, and a plain
  // collision object otherwise.
  btRigidBody* rigid() const { return body ? static_cast<btRigidBody*>(object_.get()) : nullptr; }
};

// Owns the Bullet world and the entries of one app. Components call refresh when they change, the
// app's physics step calls step, and queries go through raycast and entryOf.
class PhysicsWorld3D {
 public:
  PhysicsWorld3D()
      : dispatcher_(&configuration_),
        world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
    world_.setGravity(btVector3(0, -9.81f, 0));
  }

  ~PhysicsWorld3D() {
    // Objects leave the world while both still exist: entries_ is declared after world_ and is
    // therefore destroyed before it.
    for (auto& [o, e] : entries_) removeFromWorld(*e);
  }

  static PhysicsWorld3D& of(App& app) {
    auto& w = app.state<PhysicsWorld3D>();
    // A missing app_ marks the first use, so the step is subscribed once per app, however often
    // this is called.
    if (!w.app_) {
      w.app_ = &app;
      app.physicsStep.subscribe([&w] { w.step(); });
    }
    return w;
  }

  // Rebuilds the entry of an object from the components it has now (`leaving` is on its way out).
  void refresh(GameObject& object, const Component* leaving = nullptr) {
    auto it = entries_.find(&object);
    std::unique_ptr<Entry> old;
    if (it != entries_.end()) {
      old = std::move(it->second);
      entries_.erase(it);
      // The old object leaves Bullet and its pairs are dropped before the entry dies, as both hold
      // pointers to it. No exit is told for those pairs, and a contact that lasts through a
      // rebuild is told as an enter again.
      removeFromWorld(*old);
      forgetPairs(old.get());
    }
    if (object.isDestroyed() || object.isPendingDestroy()) return;
    RigidBody3D* body = object.getComponent<RigidBody3D>();
    if (!usable(body, leaving)) body = nullptr;
    Collider3D* collider = object.getComponentIf<Collider3D>([&](Collider3D& c) { return usable(&c, leaving); });
    if (!body && !collider) return;
    auto e = std::make_unique<Entry>();
    e->object = &object;
    e->body = body;
    e->collider = collider;
    // The order survives a rebuild, so contact reports keep their sequence when a body is
    // switched.
    e->order = old ? old->order : ++nextOrder_;
    build(*e, old.get());
    entries_[&object] = std::move(e);
  }

  void step() {
    // Moves by game code go in before the simulation and results come out after it. Contacts are
    // told last, so receivers already see the new poses.
    pushTransforms();
    // With 0 as the number of substeps Bullet runs exactly one step of the given length and does
    // no time keeping of its own.
    world_.stepSimulation(btScalar(Time::kFixedStep), 0, btScalar(Time::kFixedStep));
    pullTransforms();
    reportContacts();
  }

  std::optional<RayHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                const GameObject* ignore) {
    // Objects may have moved since the last step, and the ray must meet them where they are now.
    pushTransforms();
    // A direction of no length cannot be normalized, so it hits nothing.
    if (glm::length(direction) < 1e-6f) return std::nullopt;
    glm::vec3 to = origin + glm::normalize(direction) * maxDistance;
    struct SolidOnly : btCollisionWorld::ClosestRayResultCallback {
      using ClosestRayResultCallback::ClosestRayResultCallback;
      const GameObject* ignore = nullptr;
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* co = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Triggers carry this flag, so rays pass through them.
        if (co->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) return false;
        auto* e = static_cast<const Entry*>(co->getUserPointer());
        if (ignore && e && e->object == ignore) return false;
        // The base test compares filter groups, so debris, with group and mask 0, is not hit
        // either.
        return ClosestRayResultCallback::needsCollision(proxy);
      }
    } callback(bt(origin), bt(to));
    callback.ignore = ignore;
    world_.rayTest(bt(origin), bt(to), callback);
    if (!callback.hasHit()) return std::nullopt;
    auto* e = static_cast<Entry*>(callback.m_collisionObject->getUserPointer());
    if (!e || !e->collider) return std::nullopt;
    RayHit hit;
    hit.collider = e->collider;
    hit.point = fromBt(callback.m_hitPointWorld);
    hit.normal = fromBt(callback.m_hitNormalWorld);
    // The fraction runs from 0 to 1 along the ray: 0.25 of a maxDistance of 10 is 2.5.
    hit.distance = callback.m_closestHitFraction * maxDistance;
    return hit;
  }

  Entry* entryOf(const GameObject& o) {
    auto it = entries_.find(const_cast<GameObject*>(&o));
    return it == entries_.end() ? nullptr : it->second.get();
  }

  void setGravity(const glm::vec3& g) { world_.setGravity(bt(g)); }
  size_t count() const { return entries_.size(); }

 private:
  // Pairs are keyed by entry order instead of address, so the maps, and with them the reports, run
  // in the same sequence on every run that creates entries in the same order.
  struct PairKey {
    uint64_t a, b;  // entry orders, a < b
    auto operator<=>(const PairKey&) const = default;
  };
  struct PairState {
    // These plain pointers stay valid in pairs_ because refresh removes an entry's pairs before
    // the entry is freed.
    Entry* a;
    Entry* b;
    bool trigger;
    glm::vec3 point, normalOnB;
  };

  void build(Entry& e, const Entry* old) {
    const Collider3D* c = e.collider;
    if (c) {
      switch (c->shape) {
        // Bullet takes half sizes: a box 2 wide goes in as 1. The lower limit keeps a flat box
        // from having no thickness at all.
        case ShapeKind::Box: e.inner = std::make_unique<btBoxShape>(bt(glm::max(c->size * 0.5f, glm::vec3(1e-3f)))); break;
        case ShapeKind::Sphere: e.inner = std::make_unique<btSphereShape>(std::max(c->radius, 1e-3f)); break;
        case ShapeKind::Cylinder:
          // The cylinder stands along y, again in half sizes: radius 0.5 and height 2 give (0.5,
          // 1, 0.5).
          e.inner = std::make_unique<btCylinderShape>(btVector3(c->radius, c->height * 0.5f, c->radius));
          break;
        case ShapeKind::ConvexHull: {
          // Meshes list a corner once per face it belongs to: each corner goes in once.
          auto hull = std::make_unique<btConvexHullShape>();
          // A cube listed as 6 faces of 4 corners has 24 points and leaves 8 here. Each point is
          // compared with all those kept so far, so the cost grows with the square of the number
          // of corners.
          std::vector<glm::vec3> unique;
          for (auto& p : c->points)
            if (std::none_of(unique.begin(), unique.end(), [&](const glm::vec3& q) { return glm::length(p - q) < 1e-4f; })) {
              unique.push_back(p);
              hull->addPoint(bt(p), false);
            }
          // The points were added without updating the bounds, which are worked out once here.
          hull->recalcLocalAabb();
          e.inner = std::move(hull);
          break;
        }
      }
    } else {
      e.inner = std::make_unique<btSphereShape>(0.05f);  // a body without a collider still has a mass
    }
    e.inner->setMargin(kMargin);
    btCollisionShape* shape = e.inner.get();
    if (c && glm::length(c->center) > 0) {
      // A Bullet shape is centred on its own origin, so an offset needs a compound with one child.
      // Scaling the compound scales the offset too: a centre at y 1 on an object of scale 2 lies
      // at y 2.
      auto compound = std::make_unique<btCompoundShape>(false, 1);
      compound->addChildShape(btTransform(btQuaternion::getIdentity(), bt(c->center)), e.inner.get());
      e.shape = std::move(compound);
      shape = e.shape.get();
    }
    glm::mat4 world = spatial::worldMatrix(*e.object);
    e.lastWorld = world;
    e.lastScale = scaleOf(world);
    // A scale of nothing is not passed on; pushTransforms sets the scaling when the object gets a
    // size again.
    if (!sizeless(e.lastScale)) shape->setLocalScaling(bt(e.lastScale));

    int group, mask;
    if (e.body) {
      // Mass 0 tells Bullet that forces do not move the body. A dynamic body gets at least 0.001,
      // so that a mass of 0 set by the game does not make it immovable.
      float mass = e.dynamic() ? std::max(e.body->mass, 1e-3f) : 0.0f;
      btVector3 inertia(0, 0, 0);
      // Inertia depends on the size of the shape, so this has to follow the scaling above.
      if (mass > 0) shape->calculateLocalInertia(mass, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
      info.m_startWorldTransform = rigidPart(world);
      info.m_linearDamping = e.body->linearDamping;
      info.m_angularDamping = e.body->angularDamping;
      info.m_friction = c ? c->friction : 0.5f;
      info.m_restitution = c ? c->bounciness : 0.0f;
      auto rb = std::make_unique<btRigidBody>(info);
      if (!e.dynamic()) rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      if (e.dynamic() && !e.body->useGravity) {
        // Without the flag, adding the body to the world or changing the world's gravity would
        // overwrite the zero gravity set on the next line.
        rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(btVector3(0, 0, 0));
      }
      // Bodies do not fall asleep, so one resting on a tile that game code moves away starts to
      // fall at once.
      rb->setActivationState(DISABLE_DEACTIVATION);
      rb->setLinearFactor(bt(e.body->linearFactor));
      if (e.body->freezeRotation) rb->setAngularFactor(0);
      e.object_ = std::move(rb);
      group = btBroadphaseProxy::DefaultFilter;
      mask = btBroadphaseProxy::AllFilter;
      // Debris, and a body whose colliders are all off, touch nothing.
      if (!e.body->detectCollisions() || !c) group = mask = 0;
    } else {
      auto co = std::make_unique<btCollisionObject>();
      co->setCollisionShape(shape);
      co->setWorldTransform(rigidPart(world));
      co->setCollisionFlags(co->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      co->setActivationState(DISABLE_DEACTIVATION);
      if (c) co->setFriction(c->friction), co->setRestitution(c->bounciness);
      e.object_ = std::move(co);
      group = btBroadphaseProxy::StaticFilter;
      // All groups except the static one, which is what keeps two colliders without bodies from
      // being tested together.
      mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
    }
    if (c && c->isTrigger)
      e.object_->setCollisionFlags(e.object_->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // The way back from Bullet to the entry, used by raycast and reportContacts. It stays valid
    // when the entry is moved into entries_, as only the owning pointer moves.
    e.object_->setUserPointer(&e);
    e.group = group;
    e.mask = mask;
    addToWorld(e);
    (void)old;
  }

  // One flat axis is enough: a scale of (1, 1, 0) counts as sizeless.
  static bool sizeless(const glm::vec3& s) { return std::min({s.x, s.y, s.z}) < 1e-4f; }

  // Decides parked from lastScale, so the new scale must be stored before the call.
  void addToWorld(Entry& e) {
    // A shape scaled to nothing has no place in the broadphase (and would spoil it): it waits outside.
    e.parked = sizeless(e.lastScale);
    if (e.parked) return;
    if (auto* rb = e.rigid()) world_.addRigidBody(rb, e.group, e.mask);
    else world_.addCollisionObject(e.object_.get(), e.group, e.mask);
  }

  void removeFromWorld(Entry& e) {
    // A parked entry is not in the world and there is nothing to remove. This reads parked as
    // addToWorld left it, so removal has to come before the next add.
    if (!e.object_ || e.parked) return;
    if (auto* rb = e.rigid()) world_.removeRigidBody(rb);
    else world_.removeCollisionObject(e.object_.get());
  }

  std::vector<Entry*> ordered() const {
    std::vector<Entry*> out;
    out.reserve(entries_.size());
    for (auto& [o, e] : entries_) out.push_back(e.get());
    std::sort(out.begin(), out.end(), [](Entry* a, Entry* b) { return a->order < b->order; });
    return out;
  }

  // Objects moved by the game (kinematic bodies, colliders carried by the hierarchy, dynamic bodies put
  // somewhere by hand) are given their new places.
  void pushTransforms() {
    for (auto& [o, ep] : entries_) {
      Entry& e = *ep;
      glm::mat4 world = spatial::worldMatrix(*e.object);
      // pullTransforms stores the matrix it wrote, so a body moved only by Bullet compares equal
      // here and is left alone.
      if (world == e.lastWorld) continue;
      e.lastWorld = world;
      btTransform t = rigidPart(world);
      e.object_->setWorldTransform(t);
      // Bullet works out a kinematic body's speed from the difference between these two
      // transforms. Setting both makes the move a jump without speed.
      if (auto* rb = e.rigid()) rb->setInterpolationWorldTransform(t);
      glm::vec3 s = scaleOf(world);
      // Rotation alone changes the column lengths by rounding, and the tolerance keeps that from
      // counting as a new scale.
      if (glm::any(glm::greaterThan(glm::abs(s - e.lastScale), glm::vec3(1e-5f)))) {
        bool wasParked = e.parked, nowSizeless = sizeless(s);
        // Going from scale 1 to 0, the object leaves the world while parked is still false, then
        // addToWorld sets parked and stops. Going back, the removal does nothing and addToWorld
        // puts the object in again.
        if (nowSizeless != wasParked) removeFromWorld(e);
        e.lastScale = s;
        if (!nowSizeless) e.object_->getCollisionShape()->setLocalScaling(bt(s));
        if (nowSizeless != wasParked) addToWorld(e);
        if (!wasParked && e.parked) forgetPairs(&e);
      }
      // Bullet's bounds would otherwise stay old until the next step, and a raycast before that
      // would miss the object. A parked object has no bounds to update.
      if (!e.parked) world_.updateSingleAabb(e.object_.get());
    }
  }

  void pullTransforms() {
    for (auto& [o, ep] : entries_) {
      Entry& e = *ep;
      // Kinematic and frozen bodies are led by the hierarchy, so nothing is written back for them.
      if (!e.dynamic()) continue;
      const btTransform& t = e.object_->getWorldTransform();
      btQuaternion q = t.getRotation();
      spatial::setWorldPosition(*e.object, fromBt(t.getOrigin()));
      // glm takes w first here, while Bullet's constructor in rigidPart takes it last.
      spatial::setWorldRotation(*e.object, glm::quat(q.w(), q.x(), q.y(), q.z()));
      // Read back after both writes, so that the next pushTransforms does not take them for a move
      // by the game.
      e.lastWorld = spatial::worldMatrix(*e.object);
    }
  }

  void forgetPairs(const Entry* e) {
    std::erase_if(pairs_, [e](const auto& kv) { return kv.second.a == e || kv.second.b == e; });
  }

  void reportContacts() {
    std::map<PairKey, PairState> now;
    int n = dispatcher_.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
      int touching = -1;
      for (int p = 0; p < m->getNumContacts(); ++p)
        if (m->getContactPoint(p).getDistance() <= kTouching) {
          touching = p;
          break;
        }
      if (touching < 0) continue;
      auto* a = static_cast<Entry*>(m->getBody0()->getUserPointer());
      auto* b = static_cast<Entry*>(m->getBody1()->getUserPointer());
      if (!a || !b || !a->collider || !b->collider) continue;
      const btManifoldPoint& pt = m->getContactPoint(touching);
      glm::vec3 normalOnB = fromBt(pt.m_normalWorldOnB);
      glm::vec3 point = fromBt(pt.getPositionWorldOnB());
      // The lower order comes first, so a pair has one key whichever way round Bullet lists it.
      // The normal is turned with the swap and still points from b towards a.
      if (a->order > b->order) std::swap(a, b), normalOnB = -normalOnB;
      bool trigger = a->collider->isTrigger || b->collider->isTrigger;
      now[{a->order, b->order}] = {a, b, trigger, point, normalOnB};
    }
    // Pairs are told in a fixed order: ended ones, then the ones that began or went on.
    std::vector<std::pair<int, PairState>> events;  // 0 enter, 1 stay, 2 exit
    for (auto& [key, state] : pairs_)
      if (!now.count(key)) events.push_back({2, state});
    // Known from the last step means stay, otherwise enter.
    for (auto& [key, state] : now) events.push_back({pairs_.count(key) ? 1 : 0, state});
    // The new state is in place before any game code runs, because a receiver that disables
    // something reaches refresh, which erases from pairs_.
    pairs_ = std::move(now);
    if (events.empty()) return;

    // Deliveries run game code, which may disable or destroy anything: each receiver is reached through
    // handles that read empty once it is gone.
    struct Delivery {
      int kind;
      bool trigger;
      Ref<Collider3D> self, other;
      Collision3D contact;
    };
    std::vector<Delivery> deliveries;
    for (auto& [kind, s] : events) {
      // Each side hears of the other, so one event makes two deliveries, with the normal pointing
      // towards the side that receives it.
      Collision3D toA{s.b->collider, s.b->object, s.point, s.normalOnB};
      Collision3D toB{s.a->collider, s.a->object, s.point, -s.normalOnB};
      deliveries.push_back({kind, s.trigger, Ref<Collider3D>(s.a->collider), Ref<Collider3D>(s.b->collider), toA});
      deliveries.push_back({kind, s.trigger, Ref<Collider3D>(s.b->collider), Ref<Collider3D>(s.a->collider), toB});
    }
    for (auto& d : deliveries) {
      Collider3D* self = d.self.get();
      Collider3D* other = d.other.get();
      if (!self || !other) continue;
      // Receivers are listed first, since a callback may add or remove components on the object
      // while they are being walked through.
      std::vector<Ref<Component>> receivers;
      self->gameObject().forEachComponent<Component>([&](Component& c) {
        if (dynamic_cast<ContactReceiver3D*>(&c)) receivers.push_back(Ref<Component>(&c));
      });
      for (auto& ref : receivers) {
        Component* c = ref.get();
        // An earlier receiver may have destroyed the other collider, so it is looked up again for
        // each one.
        other = d.other.get();
        if (!c || !other || !c->isActiveAndEnabled()) continue;
        auto* r = dynamic_cast<ContactReceiver3D*>(c);
        if (d.trigger) {
          if (d.kind == 0) r->onTriggerEnter(*other);
          else if (d.kind == 1) r->onTriggerStay(*other);
          else r->onTriggerExit(*other);
        } else {
          Collision3D contact = d.contact;
          // The pointers stored with the delivery may be out of date by now; these come from the
          // live handle.
          contact.collider = other;
          contact.gameObject = &other->gameObject();
          if (d.kind == 0) r->onCollisionEnter(contact);
          else if (d.kind == 1) r->onCollisionStay(contact);
          else r->onCollisionExit(contact);
        }
      }
    }
  }

  App* app_ = nullptr;
  // The declaration order matters: the dispatcher is built from the configuration, and the world
  // from all four members above it. Destruction runs the other way round.
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  // Entries are held by pointer so that their addresses, which Bullet keeps as user pointers, do
  // not change when the map grows.
  std::unordered_map<GameObject*, std::unique_ptr<Entry>> entries_;
  std::map<PairKey, PairState> pairs_;
  uint64_t nextOrder_ = 0;
};

namespace {

PhysicsWorld3D& worldOf(const Component& c) { return PhysicsWorld3D::of(c.app()); }

// Null unless the object's entry was built from this very component, so a disabled body, or a
// second one on the same object, has no Bullet body to act on.
btRigidBody* rigidOf(const RigidBody3D& b) {
  Entry* e = worldOf(b).entryOf(b.gameObject());
  return e && e->body == &b ? e->rigid() : nullptr;
}

}  // namespace

// ---- colliders --------------------------------------------------------------------------------------

Collider3D* Collider3D::box(GameObject* o, glm::vec3 size, glm::vec3 center, bool trigger) {
  auto* c = o->addComponent<Collider3D>();
  c->shape = ShapeKind::Box, c->size = size, c->center = center, c->isTrigger = trigger;
  // The fields are read only when an entry is built, so without this call a collider that is
  // already enabled would keep the shape it was built with.
  c->apply();
  return c;
}

Collider3D* Collider3D::sphere(GameObject* o, float radius, bool trigger) {
  auto* c = o->addComponent<Collider3D>();
  c->shape = ShapeKind::Sphere, c->radius = radius, c->isTrigger = trigger;
  c->apply();
  return c;
}

Collider3D* Collider3D::cylinder(GameObject* o, float radius, float height, bool trigger) {
  auto* c = o->addComponent<Collider3D>();
  c->shape = ShapeKind::Cylinder, c->radius = radius, c->height = height, c->isTrigger = trigger;
  c->apply();
  return c;
}

Collider3D* Collider3D::convexHull(GameObject* o, std::vector<glm::vec3> points, bool trigger) {
  auto* c = o->addComponent<Collider3D>();
  c->shape = ShapeKind::ConvexHull, c->points = std::move(points), c->isTrigger = trigger;
  c->apply();
  return c;
}

// Needed after any change to the collider's fields. An inactive collider needs nothing now, as
// onEnable builds its entry from the fields as they are then.
void Collider3D::apply() {
  if (isActiveAndEnabled()) worldOf(*this).refresh(gameObject());
}

void Collider3D::onEnable() { worldOf(*this).refresh(gameObject()); }
// If the object has another enabled collider, the rebuild takes that one as the shape.
void Collider3D::onDisable() { worldOf(*this).refresh(gameObject(), this); }
void Collider3D::onDestroy() { worldOf(*this).refresh(gameObject(), this); }

// ---- bodies -----------------------------------------------------------------------------------------

void RigidBody3D::onEnable() { worldOf(*this).refresh(gameObject()); }
void RigidBody3D::onDisable() { worldOf(*this).refresh(gameObject(), this); }
void RigidBody3D::onDestroy() { worldOf(*this).refresh(gameObject(), this); }

void RigidBody3D::setKinematic(bool kinematic) {
  // An unchanged value must not rebuild the entry: that would forget its contacts and start the
  // new Bullet body without velocity.
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  if (isActiveAndEnabled()) worldOf(*this).refresh(gameObject());
}

void RigidBody3D::setDetectCollisions(bool on) {
  if (detectCollisions_ == on) return;
  detectCollisions_ = on;
  if (isActiveAndEnabled()) worldOf(*this).refresh(gameObject());
}

void RigidBody3D::setFrozen(bool frozen) {
  if (frozen_ == frozen) return;
  // Stored before the refresh, because build asks dynamic(), which reads it.
  frozen_ = frozen;
  if (isActiveAndEnabled()) worldOf(*this).refresh(gameObject());
}

glm::vec3 RigidBody3D::velocity() const {
  auto* rb = rigidOf(*this);
  return rb ? fromBt(rb->getLinearVelocity()) : glm::vec3(0);
}

void RigidBody3D::setVelocity(const glm::vec3& v) {
  // Dropped for kinematic and frozen bodies, like the impulses and forces below.
  if (auto* rb = rigidOf(*this); rb && !rb->isStaticOrKinematicObject()) rb->setLinearVelocity(bt(v));
}

glm::vec3 RigidBody3D::angularVelocity() const {
  auto* rb = rigidOf(*this);
  return rb ? fromBt(rb->getAngularVelocity()) : glm::vec3(0);
}

void RigidBody3D::setAngularVelocity(const glm::vec3& v) {
  if (auto* rb = rigidOf(*this); rb && !rb->isStaticOrKinematicObject()) rb->setAngularVelocity(bt(v));
}

void RigidBody3D::addImpulse(const glm::vec3& impulse) {
  if (auto* rb = rigidOf(*this); rb && !rb->isStaticOrKinematicObject()) rb->applyCentralImpulse(bt(impulse));
}

void RigidBody3D::addImpulseAtPosition(const glm::vec3& impulse, const glm::vec3& worldPoint) {
  auto* rb = rigidOf(*this);
  if (!rb || rb->isStaticOrKinematicObject()) return;
  // Bullet wants the point relative to the centre of mass: a centre at (1, 0, 0) and a world point
  // (1, 2, 0) give (0, 2, 0).
  rb->applyImpulse(bt(impulse), bt(worldPoint) - rb->getCenterOfMassPosition());
}

void RigidBody3D::addForce(const glm::vec3& force) {
  // Bullet clears forces after each step, so a lasting push has to be added again every step; an
  // impulse changes the velocity at once.
  if (auto* rb = rigidOf(*this); rb && !rb->isStaticOrKinematicObject()) rb->applyCentralForce(bt(force));
}

void RigidBody3D::addTorque(const glm::vec3& torque) {
  // With freezeRotation the angular factor is zero, and neither this nor addTorqueImpulse turns
  // the body.
  if (auto* rb = rigidOf(*this); rb && !rb->isStaticOrKinematicObject()) rb->applyTorque(bt(torque));
}

void RigidBody3D::addTorqueImpulse(const glm::vec3& torque) {
  if (auto* rb = rigidOf(*this); rb && !rb->isStaticOrKinematicObject()) rb->applyTorqueImpulse(bt(torque));
}

// ---- queries ----------------------------------------------------------------------------------------

std::optional<RayHit> raycast(App& app, const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                              const GameObject* ignore) {
  return PhysicsWorld3D::of(app).raycast(origin, direction, maxDistance, ignore);
}

// Reaches the dynamic bodies already in the world and those added later, except the ones with
// useGravity off.
void setGravity(App& app, const glm::vec3& gravity) { PhysicsWorld3D::of(app).setGravity(gravity); }

// Counts entries, one per object however many colliders it has, and includes the parked ones.
size_t objectCount(App& app) { return PhysicsWorld3D::of(app).count(); }

}  // namespace zx::physics3d

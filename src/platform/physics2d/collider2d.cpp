/*
 * Turns collider components into Box2D fixtures and takes them out again. rebuild() is the hub: it
 * runs leaveWorld() and then, for an active collider, enterWorld(), which picks the body, works
 * out the object's pose in that body's frame and turns the shapes from the subclass's makeShapes()
 * into fixtures. Setters that change shape or surface rebuild, because fixtures hold their own
 * copies of those values. A non-null fixture_ marks the collider as in the world; its fixtures
 * then sit on ownBody_ or on the body of attached_.
 */
#include "platform/physics2d/collider2d.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/core/app_core.h"
#include "platform/physics2d/box2d_bridge.h"
#include "platform/physics2d/physics_world2d.h"
#include "platform/physics2d/pose2d.h"
#include "platform/physics2d/rigidbody2d.h"

namespace zx::physics2d {

namespace {
// The nearest switched-on body at or above the object (it may not be in the world yet: then its own
// onEnable brings this collider in).
Rigidbody2D* nearestBody(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (auto* rb = p->getComponentIf<Rigidbody2D>([](const Rigidbody2D& r) { return r.enabled(); })) return rb;
  return nullptr;
}

// Box2D refuses degenerate shapes by assertion; sizes below this are raised to it.
constexpr float kMinExtent = 0.001f;

// Area of the convex hull of the points (monotone chain), with Box2D's welding distance.
float convexHullArea(std::vector<b2Vec2> p) {
  // Sorting by x, then y, lets one pass forward build the lower chain and one pass back the upper.
  // A cross product of 0 or less drops points on a line and duplicates. Needs at least one point.
  std::sort(p.begin(), p.end(), [](const b2Vec2& a, const b2Vec2& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  auto cross = [](const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  std::vector<b2Vec2> h(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i - 1]) <= 0) --k;
    h[k++] = p[i - 1];
  }
  // The chain ends on its starting point again, so a triangle gives k = 4 and a unit square k = 5.
  if (k < 4) return 0;  // fewer than three distinct corners
  float area = 0;
  // Shoelace sum, twice the area: the unit square adds up to 2 and returns 1.
  for (size_t i = 0; i + 1 < k; ++i) area += h[i].x * h[i + 1].y - h[i + 1].x * h[i].y;
  float minSide = 1e9f;
  for (size_t i = 0; i + 1 < k; ++i) minSide = std::min(minSide, b2Distance(h[i], h[i + 1]));
  // Box2D merges corners closer than half its linear slop, which could leave too few of them, so
  // such a hull counts as having no area.
  if (minSide < 0.5f * b2_linearSlop) return 0;
  return std::fabs(area) * 0.5f;
}
}  // namespace

uint64_t Collider2D::nextSerial() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

Vec2 Collider2D::BodyFrame::apply(Vec2 local) const {
  return origin + rotated({local.x * scale.x, local.y * scale.y}, angle);
}

void Collider2D::setTrigger(bool on) {
  if (trigger_ == on) return;
  trigger_ = on;
  if (inWorld()) rebuild();
}

void Collider2D::setMaterial(float density, float friction, float restitution) {
  density_ = density;
  friction_ = friction;
  restitution_ = restitution;
  if (inWorld()) rebuild();
}

// Needs no rebuild, since the layer is not stored in the fixtures. Out-of-range values are
// clamped: 40 becomes 31.
void Collider2D::setLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

void Collider2D::setOffset(Vec2 offset) {
  offset_ = offset;
  if (inWorld()) rebuild();
}

RectF Collider2D::worldBounds() const {
  if (fixtures_.empty()) return {};
  b2AABB box{{0, 0}, {0, 0}};
  // The first box replaces the zero one instead of being combined with it; otherwise the bounds
  // would stretch to the world origin.
  bool first = true;
  for (b2Fixture* f : fixtures_) {
    const b2Transform& xf = f->GetBody()->GetTransform();
    for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
      b2AABB a;
      f->GetShape()->ComputeAABB(&a, xf, i);
      if (first) box = a;
      else box.Combine(a);
      first = false;
    }
  }
  return {box.lowerBound.x, box.lowerBound.y, box.upperBound.x - box.lowerBound.x, box.upperBound.y - box.lowerBound.y};
}

void Collider2D::onEnable() { rebuild(); }
void Collider2D::onDisable() { leaveWorld(); }
void Collider2D::onDestroy() { leaveWorld(); }

void Collider2D::rebuild() {
  leaveWorld();
  if (!isActiveAndEnabled() || isDestroyed()) return;
  enterWorld();
}

void Collider2D::enterWorld() {
  PhysicsWorld2D& w = PhysicsWorld2D::of(core());
  Rigidbody2D* rb = nearestBody(gameObject());
  if (rb && !rb->simulated()) return;  // the body brings its colliders in when it enters the world
  Pose2D self = worldPose(gameObject());
  b2Body* body = nullptr;
  BodyFrame frame{{0, 0}, 0, self.scale};
  if (rb) {
    body = rb->body();
    rb->syncFromObject(false);
    Pose2D bp = worldPose(rb->gameObject());
    // The object's pose as seen from the body: with the body at (2, 0) turned by 90 degrees and
    // the object at (2, 1), the offset (0, 1) turns into (1, 0). Scale stays the object's own, as
    // Box2D bodies have none.
    frame.origin = rotated(self.position - bp.position, -bp.angle);
    frame.angle = self.angle - bp.angle;
    attached_ = Ref<Rigidbody2D>(rb);
  } else {
    // The static body carries the position and angle itself, so the frame keeps a zero origin and
    // angle.
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = toB2(self.position);
    def.angle = self.angle * kDegToRad;
    ownBody_ = w.box2d().CreateBody(&def);
    body = ownBody_;
  }
  std::vector<b2Shape*> shapes;
  makeShapes(frame, shapes);
  for (b2Shape* s : shapes) {
    b2FixtureDef fd;
    fd.shape = s;
    fd.density = density_;
    fd.friction = friction_;
    fd.restitution = restitution_;
    fd.isSensor = trigger_;
    // colliderOf() in box2d_bridge.h reads this pointer back from a fixture.
    fd.userData.pointer = reinterpret_cast<uintptr_t>(this);
    fixtures_.push_back(body->CreateFixture(&fd));
    // CreateFixture clones the shape, so the one from makeShapes() is freed here.
    delete s;
  }
  fixture_ = fixtures_.empty() ? nullptr : fixtures_.front();
  // makeShapes() may refuse its input and give nothing. The body choice is then undone, so
  // inWorld() stays false and leaveWorld() has nothing to do.
  if (!fixture_) {
    if (ownBody_) w.box2d().DestroyBody(ownBody_);
    ownBody_ = nullptr;
    attached_.reset();
    return;
  }
  // A mass set by hand is laid over the mass the new shapes give.
  if (rb) rb->shapesChanged();
  w.addCollider(this);
}

void Collider2D::leaveWorld() {
  // Makes a repeated call harmless, as when onDestroy follows onDisable.
  if (fixtures_.empty() && !ownBody_) return;
  PhysicsWorld2D& w = PhysicsWorld2D::of(core());
  w.removeCollider(this);
  if (ownBody_) {
    w.box2d().DestroyBody(ownBody_);  // takes its fixtures with it
  } else if (Rigidbody2D* rb = attached_.get(); rb && rb->body()) {
    // If the body is already gone, its fixtures went with it, and only the pointers below are
    // cleared.
    for (b2Fixture* f : fixtures_) rb->body()->DestroyFixture(f);
    rb->shapesChanged();
  }
  fixtures_.clear();
  fixture_ = nullptr;
  ownBody_ = nullptr;
  attached_.reset();
}

// ---- shapes ---------------------------------------------------------------------------------------------

void BoxCollider2D::setSize(Vec2 size) {
  size_ = size;
  if (inWorld()) rebuild();
}

void BoxCollider2D::setEdgeRadius(float r) {
  edgeRadius_ = std::max(0.0f, r);
  if (inWorld()) rebuild();
}

void BoxCollider2D::makeShapes(const BodyFrame& f, std::vector<b2Shape*>& out) const {
  // The rounding is taken off the half extent and comes back as the polygon's radius: size 2 at
  // scale 1 with radius 0.25 gives 0.75 + 0.25 = 1. fabs keeps mirrored objects valid.
  float hx = std::max(kMinExtent, std::fabs(size_.x * f.scale.x) * 0.5f - edgeRadius_);
  float hy = std::max(kMinExtent, std::fabs(size_.y * f.scale.y) * 0.5f - edgeRadius_);
  auto* s = new b2PolygonShape;
  Vec2 c = f.apply(offset());
  s->SetAsBox(hx, hy, toB2(c), f.angle * kDegToRad);
  s->m_radius = edgeRadius_ > 0 ? edgeRadius_ : b2_polygonRadius;
  out.push_back(s);
}

void CircleCollider2D::setRadius(float r) {
  radius_ = r;
  if (inWorld()) rebuild();
}

float CircleCollider2D::worldRadius() const {
  Pose2D p = worldPose(gameObject());
  return radius_ * std::max(std::fabs(p.scale.x), std::fabs(p.scale.y));
}

void CircleCollider2D::makeShapes(const BodyFrame& f, std::vector<b2Shape*>& out) const {
  auto* s = new b2CircleShape;
  s->m_p = toB2(f.apply(offset()));
  // A Box2D circle cannot become an ellipse, so the larger axis decides: radius 0.5 at scale (2,
  // -3) gives 1.5.
  s->m_radius = std::max(kMinExtent, radius_ * std::max(std::fabs(f.scale.x), std::fabs(f.scale.y)));
  out.push_back(s);
}

void PolygonCollider2D::setPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  // Tests for active, not inWorld(): a collider whose earlier points were refused is out of the
  // world and must get another try with the new ones.
  if (isActiveAndEnabled()) rebuild();
}

void PolygonCollider2D::makeShapes(const BodyFrame& f, std::vector<b2Shape*>& out) const {
  if (points_.size() < 3 || points_.size() > size_t(b2_maxPolygonVertices)) {
    core().log("polygon collider " + gameObject().path() + " needs 3 to 8 points, has " +
              std::to_string(points_.size()));
    return;
  }
  std::vector<b2Vec2> pts;
  // The offset is added before apply(), so it is scaled and turned along with the points.
  for (Vec2 p : points_) pts.push_back(toB2(f.apply(p + offset())));
  // Box2D takes the convex hull of the points and stops on one that collapses (points on a line, or all
  // in one spot), so such input is refused here.
  if (convexHullArea(pts) < 1e-5f) {
    core().log("polygon collider " + gameObject().path() + " is not a proper convex shape");
    return;
  }
  auto* s = new b2PolygonShape;
  s->Set(pts.data(), int32(pts.size()));
  out.push_back(s);
}

void EdgeCollider2D::setPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  if (isActiveAndEnabled()) rebuild();
}

void EdgeCollider2D::makeShapes(const BodyFrame& f, std::vector<b2Shape*>& out) const {
  if (points_.size() < 2) {
    core().log("edge collider " + gameObject().path() + " needs at least 2 points");
    return;
  }
  for (size_t i = 0; i + 1 < points_.size(); ++i) {
    Vec2 a = f.apply(points_[i] + offset()), b = f.apply(points_[i + 1] + offset());
    // Segments with no real length are skipped. If none remain, the collider stays out of the
    // world.
    if (std::fabs(a.x - b.x) < 1e-5f && std::fabs(a.y - b.y) < 1e-5f) continue;
    auto* s = new b2EdgeShape;
    // Two-sided edges collide from either side, so the order of the points does not matter.
    s->SetTwoSided(toB2(a), toB2(b));
    out.push_back(s);
  }
}

}  // namespace zx::physics2d

/*
 * Ties each component to a Box2D body that lives from onEnable to onDisable or onDestroy. Settings
 * are kept in fields, so they can be changed while there is no body; createBody and applySettings
 * hand them to Box2D. Poses travel both ways: syncFromObject carries moves made by game code into
 * the body, syncToObject writes the simulated pose back, and lastPosition_ and lastAngle_ hold the
 * last pose both sides agreed on. Creating or destroying the body also makes the colliders
 * concerned rebuild, so that they attach to the right body.
 */
#include "platform/physics2d/rigidbody2d.h"

#include <cmath>

#include "platform/core/app_core.h"
#include "platform/physics2d/box2d_bridge.h"
#include "platform/physics2d/collider2d.h"
#include "platform/physics2d/physics_world2d.h"
#include "platform/physics2d/pose2d.h"

namespace zx::physics2d {

namespace {
b2BodyType toB2(BodyType t) {
  switch (t) {
    case BodyType::Static: return b2_staticBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Dynamic: return b2_dynamicBody;
  }
  return b2_staticBody;
}

// The colliders that belong to this body: on its object or below it, with no other body in between.
template <class Fn>
void forOwnColliders(Rigidbody2D& rb, Fn fn) {
  for (Collider2D* c : rb.gameObject().getComponentsInChildren<Collider2D>(true)) {
    const GameObject* o = &c->gameObject();
    Rigidbody2D* nearest = nullptr;
    // The walk starts at the collider's own object and passes over disabled bodies, so a collider
    // under a disabled body belongs to the next enabled one further up.
    for (; o && !nearest; o = o->parent())
      nearest = o->getComponentIf<Rigidbody2D>([](const Rigidbody2D& r) { return r.enabled(); });
    if (nearest == &rb) fn(*c);
  }
}
}  // namespace

void Rigidbody2D::setBodyType(BodyType type) {
  type_ = type;
  if (!body_) return;
  // A move made by game code since the last sync goes in first, so the body changes kind at the
  // object's present pose.
  syncFromObject(false);
  body_->SetType(toB2(type));
  body_->SetAwake(true);
  // SetType recomputes the mass from the shapes, which drops a mass set by hand; this puts it
  // back.
  applySettings();
}

void Rigidbody2D::setGravityScale(float scale) {
  gravityScale_ = scale;
  if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::setDamping(float linear, float angular) {
  linearDamping_ = linear;
  angularDamping_ = angular;
  if (body_) applySettings();
}

void Rigidbody2D::setFixedRotation(bool fixed) {
  fixedRotation_ = fixed;
  if (body_) body_->SetFixedRotation(fixed);
}

void Rigidbody2D::setBullet(bool bullet) {
  bullet_ = bullet;
  if (body_) body_->SetBullet(bullet);
}

void Rigidbody2D::setMass(float kilograms) {
  mass_ = kilograms;
  if (body_) applySettings();
}

float Rigidbody2D::mass() const { return body_ ? body_->GetMass() : mass_; }

Vec2 Rigidbody2D::velocity() const { return body_ ? fromB2(body_->GetLinearVelocity()) : Vec2{}; }

void Rigidbody2D::setVelocity(Vec2 v) {
  if (body_ && type_ != BodyType::Static) body_->SetLinearVelocity(physics2d::toB2(v));
}

float Rigidbody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * kRadToDeg : 0; }

// Box2D works in radians: 180 degrees per second goes in as about 3.14.
void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
  if (body_ && type_ != BodyType::Static) body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Rigidbody2D::addImpulse(Vec2 impulse, Vec2 worldPoint) {
  if (!body_ || type_ != BodyType::Dynamic) return;
  // The turning effect depends on the distance from worldPoint to the centre of mass. If code has
  // just moved the object from x 0 to x 5, an impulse at (5, 1) must be measured from the new
  // place.
  syncFromObject(false);
  body_->ApplyLinearImpulse(physics2d::toB2(impulse), physics2d::toB2(worldPoint), true);
}

void Rigidbody2D::addImpulse(Vec2 impulse) {
  if (!body_ || type_ != BodyType::Dynamic) return;
  body_->ApplyLinearImpulseToCenter(physics2d::toB2(impulse), true);
}

// Box2D takes angular impulses in radian units; the engine speaks degrees for angles, but an angular
// impulse is what the games tune by feel, so it is passed as it is.
void Rigidbody2D::addAngularImpulse(float impulse) {
  if (!body_ || type_ != BodyType::Dynamic) return;
  body_->ApplyAngularImpulse(impulse, true);
}

void Rigidbody2D::addForce(Vec2 force) {
  if (!body_ || type_ != BodyType::Dynamic) return;
  body_->ApplyForceToCenter(physics2d::toB2(force), true);
}

Vec2 Rigidbody2D::worldCenterOfMass() const {
  return body_ ? fromB2(body_->GetWorldCenter()) : worldPosition(gameObject());
}

void Rigidbody2D::onEnable() { createBody(); }
void Rigidbody2D::onDisable() { destroyBody(); }
void Rigidbody2D::onDestroy() { destroyBody(); }

void Rigidbody2D::createBody() {
  if (body_) return;
  PhysicsWorld2D& w = PhysicsWorld2D::of(core());
  Pose2D p = worldPose(gameObject());
  b2BodyDef def;
  def.type = toB2(type_);
  def.position = physics2d::toB2(p.position);
  def.angle = p.angle * kDegToRad;
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  def.gravityScale = gravityScale_;
  def.fixedRotation = fixedRotation_;
  def.bullet = bullet_;
  body_ = w.box2d().CreateBody(&def);
  lastPosition_ = p.position;
  lastAngle_ = p.angle;
  w.addBody(this);
  // Damping is not part of the definition above, and a body without shapes still needs a mass, so
  // the settings are applied before the colliders attach.
  applySettings();
  forOwnColliders(*this, [](Collider2D& c) {
    if (c.isActiveAndEnabled()) c.rebuild();
  });
}

void Rigidbody2D::destroyBody() {
  if (!body_) return;
  PhysicsWorld2D& w = PhysicsWorld2D::of(core());
  std::vector<Collider2D*> mine;
  for (Collider2D* c : gameObject().getComponentsInChildren<Collider2D>(true))
    if (c->attachedBody() == this) {
      // Colliders let go while the body still exists, because DestroyBody frees the shapes
      // attached to it. They are listed here since attachedBody may no longer name this body
      // afterwards.
      c->leaveWorld();
      mine.push_back(c);
    }
  w.removeBody(this);
  w.box2d().DestroyBody(body_);
  body_ = nullptr;
  // Colliders still switched on stand on their own static bodies from now on (or on a body further up).
  for (Collider2D* c : mine)
    if (c->isActiveAndEnabled() && !c->isDestroyed()) c->rebuild();
}

void Rigidbody2D::applySettings() {
  if (!body_) return;
  body_->SetLinearDamping(linearDamping_);
  body_->SetAngularDamping(angularDamping_);
  body_->SetGravityScale(gravityScale_);
  body_->SetFixedRotation(fixedRotation_);
  body_->SetBullet(bullet_);
  body_->ResetMassData();
  if (type_ != BodyType::Dynamic) return;
  b2MassData md;
  body_->GetMassData(&md);
  // A dynamic body whose colliders are all switched off (a knife falling away) would have no mass, and
  // Box2D leaves a massless body where it is: it weighs its set mass, else 1 kg, and turns as a small disc.
  if (mass_ <= 0 && md.mass > 0) return;
  float mass = mass_ > 0 ? mass_ : 1;
  float old = md.mass > 0 ? md.mass : 1;
  // Turning inertia grows in step with the mass: shapes of 2 kg with inertia 0.5 and a set mass of
  // 3 kg give 0.5 * 3 / 2 = 0.75.
  md.I = md.I * (mass / old);
  md.mass = mass;
  if (md.I <= 0) md.I = mass * 0.1f;
  body_->SetMassData(&md);
}

void Rigidbody2D::syncFromObject(bool force) {
  if (!body_) return;
  Pose2D p = worldPose(gameObject());
  bool moved = std::fabs(p.position.x - lastPosition_.x) > 1e-6f || std::fabs(p.position.y - lastPosition_.y) > 1e-6f ||
               std::fabs(p.angle - lastAngle_) > 1e-5f;
  if (!moved && !force) return;
  body_->SetTransform(physics2d::toB2(p.position), p.angle * kDegToRad);
  // Setting the transform does not wake a sleeping body, and one moved into the air would hang
  // there.
  if (type_ == BodyType::Dynamic) body_->SetAwake(true);
  lastPosition_ = p.position;
  lastAngle_ = p.angle;
}

void Rigidbody2D::syncToObject() {
  if (!body_ || type_ == BodyType::Static || !body_->IsAwake()) return;
  setWorldPose(gameObject(), fromB2(body_->GetPosition()), body_->GetAngle() * kRadToDeg);
  // The pose is read back from the object, not taken from Box2D, so rounding on the way through
  // parents and degrees is not mistaken for a move by game code in the next syncFromObject.
  remembersPose();
}

void Rigidbody2D::remembersPose() {
  Pose2D p = worldPose(gameObject());
  lastPosition_ = p.position;
  lastAngle_ = p.angle;
}

}  // namespace zx::physics2d

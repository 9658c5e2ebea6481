#pragma once
// Colliders of the 2D physics world: boxes, circles, convex polygons and edge chains, in the local frame of
// their object (offset and size in local units, grown by the object's accumulated scale).
//
// A collider belongs to the nearest enabled Rigidbody2D on its object or above it; with none it stands on a
// static body of its own that follows the object. It finds its body when it enters the world: moving its
// object under another parent keeps it where it is, while switching a body off or on (or rebuild()) moves
// the colliders to the body that is nearest then (the knife game lets everything stuck in its target ride
// on the target's one body that way, and gives each its own body back when it flies off). A trigger (isTrigger) has no collision response: it reports
// every other collider that comes to overlap it and leaves it again, whatever the kinds of the two bodies
// (a knife moved by code passing through a coin on a static target is reported), except colliders of its
// own body.
//
// Switching a collider off (component disabled or object inactive) takes it out of the world at once;
// changing its shape with the setters rebuilds it. `layer` (0..31) is what query filters select by.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

class b2Fixture;
class b2Body;
class b2Shape;

namespace zx::physics2d {

class Rigidbody2D;

class Collider2D : public Component {
 public:
  bool isTrigger() const { return trigger_; }
  void setTrigger(bool on);
  // Surface of the shape (density in kg per square unit decides a dynamic body's mass).
  void setMaterial(float density, float friction, float restitution);
  int layer() const { return layer_; }
  void setLayer(int layer);
  Vec2 offset() const { return offset_; }
  void setOffset(Vec2 offset);

  // The body it belongs to now (nullptr for its own static body or while it is out of the world).
  Rigidbody2D* attachedBody() const { return attached_.get(); }
  bool inWorld() const { return fixture_ != nullptr; }
  // World-space bounds of the shape as it is in the world now (empty rect while out of the world).
  RectF worldBounds() const;
  // Distinct for every collider of a process; orders events and overlaps deterministically.
  uint64_t serial() const { return serial_; }

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  // Internal (physics_world2d.cpp, rigidbody2d.cpp).
  b2Fixture* fixture() const { return fixture_; }
  void rebuild();  // leaves the world and enters it again with the current settings
  void leaveWorld();

 protected:
  // The shape in the frame of the body it is on: `toBody` maps local points of this object into it.
  struct BodyFrame {
    Vec2 origin;
    float angle;  // degrees
    Vec2 scale;
    Vec2 apply(Vec2 local) const;
  };
  virtual void makeShapes(const BodyFrame& toBody, std::vector<b2Shape*>& out) const = 0;

 private:
  void enterWorld();

  std::vector<b2Fixture*> fixtures_;
  b2Fixture* fixture_ = nullptr;  // the first of fixtures_ (null: out of the world)
  b2Body* ownBody_ = nullptr;     // the static body of a collider without a Rigidbody2D
  Ref<Rigidbody2D> attached_;
  bool trigger_ = false;
  int layer_ = 0;
  float density_ = 1, friction_ = 0.4f, restitution_ = 0;
  Vec2 offset_{0, 0};
  uint64_t serial_;
  static uint64_t nextSerial();

 public:
  Collider2D() : serial_(nextSerial()) {}
  const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
  b2Body* ownBody() const { return ownBody_; }
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size() const { return size_; }
  void setSize(Vec2 size);
  // Corner rounding of the box (a bevel), in local units.
  void setEdgeRadius(float r);

 protected:
  void makeShapes(const BodyFrame& toBody, std::vector<b2Shape*>& out) const override;

 private:
  Vec2 size_{1, 1};
  float edgeRadius_ = 0;
};

class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  void setRadius(float r);
  // The radius as it is in the world (grown by the object's scale).
  float worldRadius() const;

 protected:
  void makeShapes(const BodyFrame& toBody, std::vector<b2Shape*>& out) const override;

 private:
  float radius_ = 0.5f;
};

// A convex polygon of 3 to 8 points (counter-clockwise or clockwise); other input is refused with a log
// line and leaves the collider out of the world.
class PolygonCollider2D : public Collider2D {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void setPoints(std::vector<Vec2> points);

 protected:
  void makeShapes(const BodyFrame& toBody, std::vector<b2Shape*>& out) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

// A line of connected segments (two or more points), with no inside: walls, ground, the spike of an
// obstacle.
class EdgeCollider2D : public Collider2D {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void setPoints(std::vector<Vec2> points);

 protected:
  void makeShapes(const BodyFrame& toBody, std::vector<b2Shape*>& out) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace zx::physics2d

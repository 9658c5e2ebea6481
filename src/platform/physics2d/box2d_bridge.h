#pragma once
// Conversions between the engine's 2D types and Box2D's, for the .cpp files of this folder only (the one
// place that includes Box2D headers).
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include "platform/core/math.h"

namespace zx::physics2d {

class Collider2D;
class Rigidbody2D;

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;

inline b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
inline Vec2 fromB2(const b2Vec2& v) { return {v.x, v.y}; }

inline Collider2D* colliderOf(b2Fixture* f) {
  return f ? reinterpret_cast<Collider2D*>(f->GetUserData().pointer) : nullptr;
}

}  // namespace zx::physics2d

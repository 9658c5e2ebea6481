#pragma once
// The physical objects of a knife stage, each a 2D body in the physics layer that listens to the game's
// state while it is enabled: the turning target (and its break), the throwable knife (its flight, the hit
// test and the fall after a failed throw), the rim objects that turn with the target (stuck knives,
// obstacles, coins), the reward coins of a coin shower, the player marker (key O asks for the revive
// offer) and the boss marker.
#include <vector>

#include "arcade/knife/knife_rules.h"
#include "platform/core/object.h"
#include "platform/core/signal.h"
#include "platform/physics2d/physics2d.h"

namespace zx::knife {

// Subscribes onStateChanged to the game's state changes while enabled.
class KnifeStateListener : public Component {
 public:
  void onEnable() override;
  void onDisable() override;
  virtual void onStateChanged(GameState_KS state) = 0;

 private:
  Signal<GameState_KS>::Id id_ = 0;
};

class TargetController_KS : public KnifeStateListener {
 public:
  int minRotatingAngle = 50;
  int maxRotatingAngle = 360;
  std::vector<Ref<physics2d::Rigidbody2D>> brokenPieces;
  Ref<physics2d::Sprite2D> spRender;
  Ref<physics2d::CircleCollider2D> circleCollider;

  // Shows or hides every picture of the target and of everything on it.
  void SetRenderers(bool on);
  void SetTargetSprite(const std::string& picture);
  void BounceTarget();
  Vec2 centre() const;
  float radius() const;

  void onStateChanged(GameState_KS state) override;

 private:
  Routine rotation();
  Routine bounce();
  Routine breakApart();
  RoutineHandle rotation_;
  bool bouncing_ = false;
};

class DynamicKnifeController : public KnifeStateListener {
 public:
  Ref<TargetController_KS> targetControl;
  Vec2 originalPos{0, 0};
  float normalKnifeForceUp = 8;
  float lastKnifeForceUp = 25;
  float lastKnideTorque = 15;  // spelled so
  float normalKnifeTorque = 7;
  float forceUp = 0, torque = 0;

  void MoveUp(float speed);
  void MoveToPosition(Vec2 pos, float time);
  bool stuck() const { return stuck_; }
  bool flying() const { return flying_; }

  void awake() override;
  void onStateChanged(GameState_KS state) override;

 private:
  Routine flight(Vec2 end, float duration, bool fails);
  Routine fallAndReset();
  Routine slide(Vec2 to, float time);
  physics2d::BoxCollider2D* box() const;
  bool stuck_ = false, flying_ = false;
  RoutineHandle slide_;
};

// A rim object's fly-off at a stage's end: detached, collider off, dynamic, thrown outward, destroyed
// `lifetime` seconds later (0: left for the scene reload).
struct FlyOff {
  float force = 8;
  float torque = 7;
  bool straightUp = false;
  bool switchColliderOff = true;
  double lifetime = 2;
};
void flyOff(GameObject& object, Vec2 targetCentre, const FlyOff& how);
// While an object sits on the target its own body rests and its colliders ride on the target's body, so a
// turn of the target moves one body instead of one per object; flyOff gives it its own body back.
void rideOnTarget(GameObject& object);

class StaticKnifeController : public KnifeStateListener {
 public:
  Ref<GameObject> target;
  void awake() override;
  void onStateChanged(GameState_KS state) override;
};

class ObstacleController_KS : public KnifeStateListener {
 public:
  Ref<GameObject> target;
  void awake() override;
  void onStateChanged(GameState_KS state) override;
};

class CoinController_KS : public KnifeStateListener, public physics2d::PhysicsListener2D {
 public:
  std::vector<Ref<physics2d::Rigidbody2D>> coinPieces;
  Ref<GameObject> target;
  Ref<physics2d::Sprite2D> picture;

  // The reward flight of a shower coin: up, and a burst where it stops rising.
  void PlayRewardCoinsEffect();

  void awake() override;
  void onStateChanged(GameState_KS state) override;
  void onTriggerEnter2D(physics2d::Collider2D& self, physics2d::Collider2D& other) override;

 private:
  void scatterPieces(Vec2 from, float force, float spin);
  Routine rewardFlight();
  bool collected_ = false;
};

enum class PlayerState { Prepare = 0, Living = 1, Die = 2 };

class PlayerController_KS : public KnifeStateListener {
 public:
  static PlayerController_KS* Instance();
  static Signal<PlayerState>& PlayerStateChanged();
  PlayerState playerState = PlayerState::Die;

  void PlayerLiving() { set(PlayerState::Living); }
  void PlayerPrepare() { set(PlayerState::Prepare); }
  void PlayerDie() { set(PlayerState::Die); }

  void awake() override;
  void update() override;
  void onStateChanged(GameState_KS state) override;

 private:
  void set(PlayerState s);
};

// Marks the boss stage's target; it has no behaviour.
class BossController : public Component {};

}  // namespace zx::knife

#pragma once
// Stack ball's ball (Player_SB): it bounces on the turning tower; holding a finger drives it down through
// the rings, shattering coloured parts (a dark one kills it unless the power gauge has made it
// invincible); the platform at the bottom wins the level. CameraFollow_SB keeps it in view on the way
// down. The score keeper and the sound switch survive scene loads (stack_keepers.h).
#include <string>

#include "arcade/stack/stack_rules.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/physics3d/physics3d.h"

namespace zx {

class AdsDemo;
namespace render3d {
class MeshRenderer;
}
namespace ui {
class Image;
}

class Player_SB : public Component, public physics3d::ContactReceiver3D {
 public:
  Ref<physics3d::RigidBody3D> rb;
  float currentTime = 0;
  bool smash = false;
  bool invincible = false;
  int currentBrokenStacks = 0;
  int totalStacks = 0;
  Ref<GameObject> invicnbleObj;
  Ref<ui::Image> invincibleFill;
  Ref<GameObject> fireEffect;
  Ref<GameObject> mesh;          // the ball's mesh: its first child
  Ref<ui::Image> levelSlider;    // the level bar, filled by the rings broken
  Ref<GameObject> winParent;     // where the win effect appears (the camera rig)
  Ref<AdsDemo> ads;
  stack::PlayerState playerState = stack::PlayerState::Prepare;
  std::string bounceOffClip, deadClip, winClip, destoryClip, iDestroyClip;

  static Player_SB* instance(App& app);
  void awake() override;
  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onCollisionEnter(const physics3d::Collision3D& c) override;
  void onCollisionStay(const physics3d::Collision3D& c) override;

  float height() const;

 private:
  void bounce();
  void splashOn(GameObject& touched);
  void die();
  void win();
  void shatter(GameObject& part);
  stack::Gauge gauge_;
};

class CameraFollow_SB : public Component {
 public:
  glm::vec3 camFollow{0.0f};
  Ref<Player_SB> player;
  Ref<GameObject> win;  // found by the name "win(Clone)"
  void start() override;
  void update() override;
};

}  // namespace zx

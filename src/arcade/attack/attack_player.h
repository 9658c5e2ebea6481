#pragma once
// Attack ball's ball, camera and screen: the ball (PlayerController_TA) runs along the strip, each tap
// sends it the other way; it falls when the ground under it is gone and is carried off by an obstacle.
// The camera (CameraController_TA) swings 90 degrees round the strip at score milestones, which clears
// the obstacles and speeds everything up. The screen (UIManager_TA) holds the start pause, the labels,
// the thresholds, replay, home and the mute switch.
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/physics3d/physics3d.h"

namespace zx {

class AdsDemo;
class GroundManager;
namespace ui {
class Image;
class Text;
}

class PlayerController_TA : public Component, public physics3d::ContactReceiver3D {
 public:
  Ref<GameObject> player;
  Ref<GroundManager> groundManager;
  Ref<class CameraController_TA> cameraController;
  Ref<class UIManager_TA> uIManager_TA;
  bool touchDisable = false;
  float movingSpeedOfPlayer = 7;
  float movingSpeedIncreaseOfPlayer = 0.7f;
  float speedPlayerFalling = 20;
  Vec3 dir{0, 0, 0};
  float dirTurn = 1;
  bool isGameOverSoundPlay = false;
  bool enableCheck = true;
  Ref<AdsDemo> ads;
  Ref<physics3d::RigidBody3D> body;

  void start() override;
  void update() override;
  void onTriggerEnter(physics3d::Collider3D& other) override;

 private:
  Routine Movement();
  void endRun();
  void burst(Vec3 at);
};

class CameraController_TA : public Component {
 public:
  Ref<PlayerController_TA> playerController;
  Ref<class UIManager_TA> UIManager;
  Ref<GameObject> target;
  bool startToRotateCamera = false;
  float rotateSpeed = 90;
  std::vector<Color> colors;
  bool enableCheck = true;
  static constexpr float rotateAngle = 90;
  float timToEnableCheck = 5;

  void start() override;
  void update() override;

 private:
  float turned_ = 0;
};

class UIManager_TA : public Component {
 public:
  Ref<GroundManager> groundManager;
  Ref<CameraController_TA> cameraController;
  Ref<ui::Text> score, bestScore, gold;
  Ref<ui::Image> muteButton, unMuteButton, replayButton;
  int scoreToScaleGroundIncrease = 15;
  int scoreToRotateCameraIncrease = 20;
  Ref<GameObject> bestScoreObj, tutorialPanel;
  int scoreToScaleGround = 15;
  int scoreToRotateCamera = 20;
  bool enableCheck = true;

  void start() override;
  void update() override;

  void StartGame();
  void SoundClick();
  void ReplayButton();
  void ClickOnHomeBtn();
  void EnableButton();

 private:
  Routine ScoreCounter();
};

}  // namespace zx

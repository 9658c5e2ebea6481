#pragma once
// Attack ball's ground and obstacles: the strip of tiles that rises into place (GroundManager, with a
// GroundController and its scale clips on each tile), whose two end tiles shrink away and grow back with
// the score and the camera, and that collapses at game over; and the generator of obstacles and coin
// items on six lanes across it (ObstaclesManager), each moving left until it is out of sight.
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx {

class UIManager_TA;
class CameraController_TA;
class PlayerController_TA;

// The attack ball's statics: the run has ended; no camera swing is under way (true when the app starts).
struct AttackState {
  bool gameOver = false;
  bool isCameraRotateFinish = true;
};
AttackState& attackState(App& app);

// The tile's two clips: "ScaleSmaller" takes the tile away (to nothing, 0.4 s), "ScaleBigger" brings it
// back; each ends by calling the tile's OnAnimationEnd.
class TileAnimator : public Component {
 public:
  Vec3 fullScale{1, 1, 1};
  float duration = 0.4f;
  void Play(const std::string& clip);
  void update() override;
  bool playing() const { return !clip_.empty(); }

 private:
  std::string clip_;
  float elapsed_ = 0;
};

class GroundController : public Component {
 public:
  // Hides the tile's mesh once it has shrunk away (a tile that has grown back stays in sight).
  void OnAnimationEnd(const std::string& clip);
};

class GroundManager : public Component {
 public:
  Ref<GameObject> firstGround, parentObject;
  Ref<UIManager_TA> UIManager;
  Ref<CameraController_TA> cameraController;
  bool finishMoveGround = false;
  int numberOfGround = 5;
  float timeToDestroyGround = 0.15f;
  std::vector<Ref<GameObject>> listGroundForWard, listGroundBack;
  Vec3 firstForwardPosition, firstBackPosition;
  bool finishedRandomGround = false;
  bool enableCheck = true;
  bool stopMoveGround = false;
  bool finishedScaleGroundWhenGameOver = false;
  float timeToMove = 1;

  void start() override;
  void update() override;
  static std::vector<Ref<GameObject>> ListCopyOf(const std::vector<Ref<GameObject>>& list) { return list; }

 private:
  Routine RandomGroundOnForward();
  Routine RandomGroundOnBack();
  Routine MoveGround(Ref<GameObject> ground);
  Routine ScaleGroundSmaller(Ref<GameObject> ground, float time);
  Routine ScaleGroundBigger(Ref<GameObject> ground, float time);
  Routine WaitAndEnableCheck();
  GameObject* makeTile(Vec3 at);
  void endTiles(bool grow);
};

class ObstaclesManager : public Component {
 public:
  Ref<GroundManager> groundManager;
  Ref<PlayerController_TA> playerController;
  Ref<CameraController_TA> cameraController;
  Ref<GameObject> obstaclesManager;
  int obstacleKinds = 3;
  float itemFrequency = 0.45f;
  float timeToWaitToCreateObstacle = 3;
  float timeDecreaseWhenCameraRotate = 1;
  float speedItemMoving = 4;
  float speedObstacleMoving = 4;
  float speedItemMovingIncrease = 1.5f;
  float speedObstacleMovingIncrease = 1.5f;
  std::vector<Vec3> listPosition;
  bool enableCheck = true;

  void start() override;
  void update() override;

 private:
  Routine Generate();
  GameObject* makeObstacle(int kind, Vec3 at);
  GameObject* makeItem(Vec3 at);
};

// Moves an obstacle or an item left at its manager's current speed; gone at a camera swing or once out of
// sight.
class MoverBase : public Component {
 public:
  Vec3 dir{-1, 0, 0};
  Ref<ObstaclesManager> temp;
  void update() override;

 protected:
  virtual float& speed(ObstaclesManager& m) const = 0;

 private:
  bool seen_ = false;
};

class ObstacleController : public MoverBase {
 protected:
  float& speed(ObstaclesManager& m) const override { return m.speedObstacleMoving; }
};

class ItemController : public MoverBase {
 protected:
  float& speed(ObstaclesManager& m) const override { return m.speedItemMoving; }
};

}  // namespace zx

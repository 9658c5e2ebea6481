#pragma once
// Jump up's camera and side borders: the camera eases up after the ball while the game is played and
// never goes down; the side borders keep their x and go up with the camera.
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx::jumpup {

class UIManager;

class CameraFollowTarget : public Component {
 public:
  Ref<GameObject> TargetYFollow;
  float speed = 6;
  float yOffset = 2;
  Ref<UIManager> uIManager;
  float interpolation = 0;
  Vec3 position;

  void lateUpdate() override;
};

class Side : public Component {
 public:
  Ref<GameObject> cam;
  void update() override;
};

}  // namespace zx::jumpup

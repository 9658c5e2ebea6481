#pragma once
// One sliding bar of jump up. Every frame it slides at its row's speed; once it has come onto the screen
// it makes its follower behind it (same row, speed and height, a new width, gap and colour), once its row
// comes within the view's top the row above is made (by the row's newest bar: a bar that already has a
// follower leaves the job to it, so each row makes exactly one), and it is destroyed once it has left past
// its edge or below the view. A bar that the ball lands on (from above) lets the ball jump again.
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/physics2d/physics_world2d.h"

namespace zx::physics2d {
class Rigidbody2D;
}

namespace zx::jumpup {

class GameManager;

class Obstacle : public Component, public physics2d::PhysicsListener2D {
 public:
  Ref<physics2d::Rigidbody2D> obstacleBody2D;
  float obstacleSpeed = 0;
  bool createdNew = false;
  bool createdNewLine = false;
  float screenWidth = 0, screenHeight = 0;
  float minGap = 1, maxGap = 2, verticalGap = 2, height = 0.2f, width = 1;
  Ref<GameObject> nextObstacle;
  Color color;
  Ref<GameManager> gameManager;

  void InitOBstacle(Vec2 position, float speed, Color color, float screenWidth, float screenHeight, float minGap,
                    float maxGap, float verticalGap, float height, float width, bool createdNewLine);
  void update() override;
  void onCollisionEnter2D(const physics2d::Collision2D& collision) override;

  void NewObstacle();
  void NewLine();
};

}  // namespace zx::jumpup

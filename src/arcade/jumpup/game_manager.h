#pragma once
// Jump up's controller: the run (the ball on its start platform, the first row of bars), the held finger
// that starts the run and then jumps whenever the ball stands on something, and the loss below the view
// or off its side. The bars make their own followers and rows (obstacle.h); the score, the screens, the
// camera and the sound are their own components.
#include <functional>
#include <vector>

#include "arcade/jumpup/jumpup_rules.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx::physics2d {
class Rigidbody2D;
}

namespace zx::jumpup {

class UIManager;
class ScoreManager;
class Obstacle;
class BallLook;

class GameManager : public Component {
 public:
  static GameManager* Instance(App& app);

  Ref<UIManager> uIManager;
  Ref<ScoreManager> scoreManager;
  Ref<GameObject> camObject;
  Ref<GameObject> player;
  Ref<physics2d::Rigidbody2D> playerBody2D;
  Color trailMaterial;
  Ref<GameObject> startPlatform;
  std::vector<Color> colorTable;
  // Makes one bar (tagged "Obstacle", with its Obstacle component) under no parent.
  std::function<GameObject*(World&)> obstacleTemplate;
  BarSettings bars;
  float jumpForce = 190;
  bool started = false;
  int lineNumber = 0;
  bool inAir = false;
  Vec2 screenSize{0, 0};
  Ref<GameObject> lastObstacle;

  void awake() override;
  void start() override;
  void update() override;

  // A new run: the camera down at the start, the ball on its platform, the first bar.
  void CreateScene();
  void ShowPlayer();
  void SpawnObstacle();
  void GameOver();

  // A new bar of the run, initialised (its colour drawn from the table).
  Obstacle* makeBar(Vec2 position, float speed, float width, bool createdNewLine);
  Color drawColor();
  // The ball came down on a bar (the bars tell it): it may jump again, and it squashes onto the bar.
  void landed(Color barColor);
  float cameraY() const;

 private:
  void startRun();
  void jump();
  BallLook* ballLook() const;
};

}  // namespace zx::jumpup

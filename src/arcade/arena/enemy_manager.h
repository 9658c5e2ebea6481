#pragma once
// The balls in play and the chaser cycle. While the game is played and no chaser is out, the spawn
// points flicker through the balls' colours (a new pick every 0.1 s) and a countdown runs; when it ends a
// chaser enters from a random spawn point, sent after the ball last announced. Once one ball is left, it
// has won.
#include <functional>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx::arena {

class PlayerMovement;
class Enemy;

class EnemyManager : public Component {
 public:
  static EnemyManager* instance(App& app);

  std::vector<Ref<PlayerMovement>> movements;
  std::vector<Ref<GameObject>> spawnPlace;  // each with a SpawnLook whose colour announces the target
  std::function<GameObject*(World&)> enemyTemplate;
  float maxTime = 2.5f;
  float setTime = 2.5f;
  float Angle = 0;
  Ref<Enemy> enemy;
  bool isonChangeColor = false;
  bool isCallWin = false;
  int Selecttargetnum = 0;
  int chasersSent = 0;

  void awake() override;
  void start() override;
  void update() override;

  // Takes a ball out of play (the chaser touched it).
  void removeBall(PlayerMovement* ball);
  int ballsInPlay() const;
  PlayerMovement* ball(int index) const;

 private:
  void SelectColor(double every);
  void announce();
  void spawnChaser();
  RoutineHandle announcing_;
};

}  // namespace zx::arena

#pragma once
// Fly bird's small screen pieces: the hidden counter that speeds the game up, the label of the stars
// kept on the device, the pause and resume buttons, and the guard that keeps game time stopped while it
// is shown.
#include "arcade/flybird/flybird_rules.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx::ui {
class Text;
}

namespace zx::flybird {

// Every 100 ticks of 0.15 s of game time, 0.05 more time scale (from the scene's start).
class Score : public Component {
 public:
  int score = 0;
  SpeedUp speedUp;
  void update() override;
};

// Shows the stars kept on the device ("MoneyAmout").
class MenuInfo : public Component {
 public:
  int moneyAmout = 0;
  Ref<ui::Text> moneyAmoutText;
  void update() override;
};

class StartStopGame : public Component {
 public:
  Ref<GameObject> pausePanel;
  void StopGame();
  // Game time runs again at the speed the game had reached before the pause.
  void StartGame();

 private:
  double resumeScale_ = 1;
};

// While present and active, any press keeps game time stopped.
class TuchStop : public Component {
 public:
  void update() override;
};

}  // namespace zx::flybird

#pragma once
// Jump up's screens and its state: the title panel until a tap, the play screen, pause, game over, and
// the restart and home buttons.
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx {
class AdsDemo;
}

namespace zx::jumpup {

enum class GameState { MENU = 0, PLAYING = 1, PAUSED = 2, GAMEOVER = 3 };

class GameManager;

class UIManager : public Component {
 public:
  Ref<GameObject> mainMenuGui, pauseGui, gameplayGui, gameOverGui;
  GameState gameState = GameState::MENU;
  Ref<AdsDemo> adsDemo;
  int rNum = 0;
  Ref<GameManager> gameManager;

  void start() override;
  void update() override;

  void ShowGameplay();
  void ShowPauseMenu();
  void HidePauseMenu();
  void ShowGameOver();
  void RestartGame();
  void ShowMainMenu();

  // The frame in which play last began: the press that left the title panel is not also the run's
  // first press, whichever of the components runs first in that frame.
  int64_t playingSince() const { return playingSince_; }
  // Whether the primary pointer lies over a button (then neither taps nor jumps count).
  bool pointerOverButton() const;

 private:
  void showOnly(const Ref<GameObject>& panel);
  int64_t playingSince_ = -1;
};

}  // namespace zx::jumpup

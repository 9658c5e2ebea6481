#pragma once
// The side panel of tic-tac-toe: how the last text game ended, the win counter of each side, the switches
// for which sides the computer plays and how it searches, and the start button. The panel slides out to
// a narrow strip at the screen's edge while a game runs and comes back when a game ends.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace zx {

class AudioSource;
class TicTacToeController;

namespace ui {
class Button;
class Slider;
class Text;
class Toggle;
}  // namespace ui

class TicTacToeSettings : public Component {
 public:
  Ref<TicTacToeController> ticTacToeController;
  Ref<GameObject> canvasRect;
  Ref<ui::Text> p1WinsText;
  Ref<ui::Toggle> p1AiToggle;
  Ref<ui::Text> p2WinsText;
  Ref<ui::Toggle> p2AiToggle;
  Ref<GameObject> settingsPanel;
  Ref<GameObject> settingsAiPanel;
  float animationSpeed = 1;
  Ref<ui::Text> speedSliderText;
  Ref<ui::Slider> speedSlider;
  Ref<ui::Text> gameOverText;
  Ref<ui::Button> startButton;
  Ref<ui::Button> hideButton;
  Ref<ui::Button> showButton;
  float buttonBlinkSpeed = 4;
  float buttonBlinkDuration = 2.3f;
  int p1Score = 0;
  int p2Score = 0;
  RoutineHandle showAnimation, hideAnimation;
  Ref<zx::AudioSource> AudioSource;
  std::vector<std::string> Audioclip;  // draw, player 1 wins, player 2 wins

  // The panel's horizontal scale, 0.1 (the strip) to 1 (open). The panel is `panelWidth` wide when
  // open and keeps its right edge where it is.
  float panelScale = 1;
  float panelWidth = 820;

  void OnStartClicked();
  void OnP1AiToggled(bool on);
  void OnP2AiToggled(bool on);
  void OnShortcutsToggled(bool on);
  void OnVisualizeToggled(bool on);
  void OnSpeedChanged(float v);
  void OnHideClicked();
  void OnShowClicked();
  void OnGameOver(int win);

  // "Step Duration: " with the value rounded to two decimals, then "s".
  static std::string stepDurationText(float v);
  // The start button's colour t seconds into its blink.
  static Color blinkColor(float t, float speed);

  void start() override;

 private:
  void setPanelScale(float s);
  void startBlink();
  Routine blink();
  Routine hidePanel();
  Routine showPanel();
  void playClip(size_t index);

  RoutineHandle blink_;
};

}  // namespace zx

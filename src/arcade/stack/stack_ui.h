#pragma once
// Stack ball's screens (GameUI_SB): the home panel until the first tap, the in-game panel with the score,
// the finish panel ("Level N", a tap goes on), and the game-over panel with the score, the best score,
// restart and home; the level bar and the settings with the sound switch stay on top throughout.
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx {

class AdsDemo;
class Player_SB;
namespace ui {
class Image;
class Text;
}

// Marks a screen control that must not keep a tap from starting the game.
class Ignore : public Component {};

class GameUI_SB : public Component {
 public:
  Ref<GameObject> homeUI, inGameUI, finishUI, gameOverUI, homeBtn, allbtns;
  bool btns = false;  // the settings buttons are open
  Ref<ui::Image> soundBtn;
  std::string soundOnSpr = "glyph_sound_on", soundOffSpr = "glyph_sound_off";
  Ref<ui::Image> levelSlider, currentLevetImg, nextLevelImg, levelFrame;
  Ref<ui::Text> currentLevelText, nextLevelText, finishLevelText, gameOverScoreText, gameOverBestText;
  Ref<Player_SB> player;
  Ref<AdsDemo> ads;
  bool isAdsOpen = false;

  void start() override;
  void update() override;

  void Settings();
  void SoundButton();
  void Restart();
  void ClickOnHomeBtn();

 private:
  bool pressOverControl() const;
  int level_ = 1;
};

}  // namespace zx

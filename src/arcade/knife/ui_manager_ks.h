#pragma once
// UIManager_KS: the knife game's screens. The title screen (before the first play of the run) and the
// game-over screen share gameOverUI; the play screen shows the knife icons, the coin count or the boss
// banner, and the stage; the revive offer counts down on its ring; the full-screen cover fades out when
// play starts and in before the next stage's reload. Its buttons are the handlers below (named after them
// in the scene), and the settings slide in over the service buttons by named clips.
#include <map>
#include <string>

#include "arcade/knife/knife_rules.h"
#include "platform/core/object.h"
#include "platform/core/signal.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace zx::knife {

// Plays named slides of its object (the settings and service button groups): each clip moves the group
// to an offset and fades it, over a short springy quarter second.
class ClipPlayer : public Component {
 public:
  struct Clip {
    Vec2 position;
    float alpha = 1;
  };
  std::map<std::string, Clip> clips;
  void Play(const std::string& name);
  void update() override;

 private:
  Vec2 from_, to_;
  float alphaFrom_ = 1, alphaTo_ = 1, t_ = 1;
};

class UIManager_KS : public Component {
 public:
  static UIManager_KS* Instance();

  Ref<GameObject> gameplayUI, coinUI, bossFightUI, knifeCountUI, reviveUI, gameOverUI;
  Ref<ui::Text> coinsTxt, bossNameTxt, gameNameTxt, dailyRewardText, stageTxt, bestTxt;
  Ref<ui::Image> gameplayPanel, reviveCoverImg, shareImage;
  Ref<GameObject> gameOverTitle;  // "GAME OVER", shown on the game-over screen only
  Ref<GameObject> freeCoinsBtn, dailyRewardBtn, playBtn, restartBtn, soundOnBtn, soundOffBtn, musicOnBtn, musicOffBtn;
  Ref<ClipPlayer> settingAnim, servicesAnim;
  bool IsWatchAdToContinue = false;
  // Started by the revive and free-coins buttons (the scene wires the knife game's rewarded video here).
  std::function<void()> requestRewardedVideo;

  void UpdateKnifesImg(int knifeCount, Color disableColor, Color enableColor);
  void SetBossName(const std::string& name);
  void showStage(int stage, bool boss, const std::string& bossName);
  void DisableGameOverUI();

  void PlayBtn();
  void RestartBtn(float delay);
  void CharacterBtn();
  void SettingBtn();
  void BackBtn();
  void ToggleSound();
  void ToggleMusic();
  void DailyRewardBtn();
  void FreeCoinsBtn();
  void ReviveBtn();
  void SkipBtn();
  void ClickOnHome();
  void PlayButtonSound();

  void awake() override;
  void start() override;
  void update() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void onStateChanged(GameState_KS s);
  Routine fade(float toAlpha, bool hideAfter);
  Routine reviveCountdown();
  Routine showGameOver();
  Routine finishStage();
  Signal<GameState_KS>::Id sub_ = 0;
};

}  // namespace zx::knife

/*
 * Shows the panel that fits the player's state and answers the buttons. start() reads the stored
 * level, tints the sky and the level bar with the spawner's colour and puts up the home panel.
 * update() then polls the player each frame; the one state change it makes itself is from Prepare
 * to Playing, on a press.
 */
#include "arcade/stack/stack_ui.h"

#include "arcade/stack/stack_ads.h"
#include "arcade/stack/stack_keepers.h"
#include "arcade/stack/stack_player.h"
#include "arcade/stack/stack_tower.h"
#include "platform/app/app.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/render3d/scene3d.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/analytics_manager.h"
#include "shell/scene_names.h"

namespace zx {

using stack::PlayerState;

void GameUI_SB::start() {
  level_ = std::max(1, app().prefs().getInt("Level", 1));
  Color ball = Color::hex(0xFFFFFF);
  // The colour is drawn in LevelSpawner::awake(), which must have run by now. Without a spawner
  // everything is tinted from white.
  if (auto* spawner = world().findComponent<LevelSpawner>()) ball = spawner->plateMat;
  auto paint = [](const Ref<ui::Image>& img, Color c) {
    if (ui::Image* i = img.get()) i->color = c;
  };
  // The sky takes a light tint of the level's colour, deepening towards the bottom.
  if (auto* camera = world().findComponent<render3d::Camera3D>()) {
    camera->backgroundTop = lerp(ball, Color::hex(0xFFFFFF), 0.7f);
    camera->backgroundBottom = lerp(ball, Color::hex(0x3B1478), 0.55f);
  }
  paint(levelFrame, stack::baseColor(ball));
  paint(levelSlider, ball);
  paint(currentLevetImg, ball);
  paint(nextLevelImg, ball);
  if (ui::Text* t = currentLevelText.get()) t->setText(std::to_string(level_));
  if (ui::Text* t = nextLevelText.get()) t->setText(std::to_string(level_ + 1));
  logAnalyticsEvent(app(), "StackBall");
  show(homeUI, true);
  show(inGameUI, false);
  show(finishUI, false);
  show(gameOverUI, false);
  show(allbtns, btns);
  if (ScoreManager_SB* s = ScoreManager_SB::instance(app())) {
    s->findLabel();
    s->AddScore(0);
  }
}

// The pointer's position is converted to the layout's reference coordinates before the lookup. A
// control marked Ignore counts as open screen.
bool GameUI_SB::pressOverControl() const {
  ui::ScreenMapping m = app().ui().mapping();
  GameObject* control = app().ui().controlAt(m.toReference(app().input().pointerPosition()));
  return control && !control->getComponent<Ignore>();
}

void GameUI_SB::update() {
  Player_SB* p = player.get();
  if (!p) return;
  Input& in = app().input();
  // The press must miss the controls, so opening the settings on the home screen doesn't start the
  // game.
  if (in.pointerDownThisFrame() && !pressOverControl() && p->playerState == PlayerState::Prepare) {
    p->playerState = PlayerState::Playing;
    show(inGameUI, true);
    show(homeUI, false);
    show(finishUI, false);
    show(gameOverUI, false);
    show(homeBtn, true);
  }
  // This block and the one for Died run on every frame the state lasts, so whatever is added to
  // them must bear repeating.
  if (p->playerState == PlayerState::Finish) {
    show(finishUI, true);
    show(inGameUI, false);
    show(homeBtn, true);
    if (ui::Text* t = finishLevelText.get()) t->setText("Level " + std::to_string(level_));
  }
  if (p->playerState == PlayerState::Died) {
    if (!isAdsOpen && app().random().range(1, 5) >= 2) {
      isAdsOpen = true;
      stack::showInterstitial(ads.get());
    }
    show(gameOverUI, true);
    show(inGameUI, false);
    show(homeBtn, true);
    if (ui::Image* s = soundBtn.get()) {
      SoundManager_SB* sound = SoundManager_SB::instance(app());
      s->setSprite(!sound || sound->sound ? soundOnSpr : soundOffSpr);
    }
    int score = ScoreManager_SB::instance(app()) ? ScoreManager_SB::instance(app())->score : 0;
    if (ui::Text* t = gameOverScoreText.get()) t->setText(std::to_string(score));
    if (ui::Text* t = gameOverBestText.get()) t->setText("BEST " + std::to_string(app().prefs().getInt("HighScore", 0)));
  }
}

void GameUI_SB::Settings() {
  btns = !btns;
  show(allbtns, btns);
}

void GameUI_SB::SoundButton() {
  SoundManager_SB* sound = SoundManager_SB::instance(app());
  if (!sound) return;
  sound->SoundOnOff();
  if (ui::Image* s = soundBtn.get()) s->setSprite(sound->sound ? soundOnSpr : soundOffSpr);
}

void GameUI_SB::Restart() {
  // The score manager outlives a reload of the scene, so the score has to be cleared by hand.
  if (ScoreManager_SB* s = ScoreManager_SB::instance(app())) s->ResetScore();
  app().scenes().load(scene::kStackBall);
}

void GameUI_SB::ClickOnHomeBtn() {
  app().scenes().load(scene::kMainMenu);
  // Removing the score manager makes the next visit begin with a new one, which
  // buildStackBallScene() creates.
  if (ScoreManager_SB* s = ScoreManager_SB::instance(app())) world().destroy(&s->gameObject());
}

}  // namespace zx

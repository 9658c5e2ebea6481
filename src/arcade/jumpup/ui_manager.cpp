/*
 * Switches the panels and keeps gameState and the game's time scale in step with them. A press on
 * the title leads to ShowGameplay, and RestartGame ends there too, after clearing the bars and
 * rebuilding the scene. Pausing sets the time scale to 0, so each way out of the pause panel has
 * to set it back to 1.
 */
#include "arcade/jumpup/ui_manager.h"

#include "arcade/jumpup/game_manager.h"
#include "arcade/jumpup/jumpup_audio.h"
#include "arcade/jumpup/score_manager.h"
#include "arcade/kit2d/arcade_adverts.h"
#include "platform/app/app.h"
#include "platform/input/input.h"
#include "platform/ui/event_system.h"
#include "services/analytics_manager.h"
#include "shell/scene_names.h"

namespace zx::jumpup {

namespace {
void clickSound(App& app) {
  if (auto* audio = AudioManager_JumpUP::Instance(app)) audio->PlayEffect(audio->buttonClick);
}
}  // namespace

void UIManager::start() {
  showOnly(mainMenuGui);
  gameState = GameState::MENU;
}

bool UIManager::pointerOverButton() const {
  ui::EventSystem& events = app().ui();
  // The pointer position is converted to the interface's reference coordinates before the lookup
  // for a control.
  return events.controlAt(events.mapping().toReference(app().input().pointerPosition())) != nullptr;
}

void UIManager::update() {
  if (gameState != GameState::MENU) return;
  Input& in = app().input();
  bool pressed = (in.pointerDownThisFrame() && !pointerOverButton()) || in.getKeyDown(Key::Space);
  if (!pressed) return;
  clickSound(app());
  ShowGameplay();
}

void UIManager::showOnly(const Ref<GameObject>& panel) {
  // Panels are compared by the address of the reference, so pass one of the four members itself; a
  // copy would hide them all.
  for (const Ref<GameObject>* p : {&mainMenuGui, &pauseGui, &gameplayGui, &gameOverGui}) show(*p, p == &panel);
}

void UIManager::ShowGameplay() {
  showOnly(gameplayGui);
  gameState = GameState::PLAYING;
  playingSince_ = core().time().frameCount();
  if (auto* audio = AudioManager_JumpUP::Instance(app())) audio->PlayMusic(audio->gameMusic);
}

void UIManager::ShowPauseMenu() {
  if (gameState == GameState::PAUSED) return;
  // Uses show and not showOnly, so the play screen stays visible beneath the pause panel.
  show(pauseGui, true);
  core().time().setTimeScale(0);
  gameState = GameState::PAUSED;
  clickSound(app());
}

void UIManager::HidePauseMenu() {
  show(pauseGui, false);
  core().time().setTimeScale(1);
  gameState = GameState::PLAYING;
  // Marks this frame as a new start of play, so the press on Resume is not also taken as a jump.
  playingSince_ = core().time().frameCount();
  clickSound(app());
}

void UIManager::ShowGameOver() {
  rNum = app().random().range(0, 5);
  if (rNum == 3 || rNum == 4) kit2d::showGameOverInterstitial(adsDemo.get(), "jump up");
  showOnly(gameOverGui);
  gameState = GameState::GAMEOVER;
}

void UIManager::RestartGame() {
  if (gameState == GameState::PAUSED) core().time().setTimeScale(1);
  // The bars of the last run leave the world at once, so none of them touches the new run.
  for (GameObject* o : world().findWithTag("Obstacle", true)) {
    o->setActive(false);
    world().destroy(o);
  }
  GameManager* gm = gameManager.get();
  if (gm) {
    gm->started = false;
    gm->CreateScene();
  }
  if (auto* score = ScoreManager::Instance(app())) score->ResetCurrentScore();
  if (gm) gm->started = false;
  logAnalyticsEvent(app(), "JumpBall");
  ShowGameplay();
}

void UIManager::ShowMainMenu() {
  kit2d::removeBanner(adsDemo.get());
  // Home from the pause panel: the menu must not inherit a stopped game time.
  core().time().setTimeScale(1);
  app().scenes().load(scene::kMainMenu);
}

}  // namespace zx::jumpup

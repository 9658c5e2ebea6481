/*
 * Moves a flight through its three states, the hint, the flight itself and the game over, by
 * setting isGameStart, showing panels and stopping game time. A time scale left at 0 would freeze
 * whatever runs next on game time, so ResGame() and Menu() set it back to 1.
 */
#include "arcade/flybird/game_manager_single.h"

#include <string>

#include "arcade/flybird/flybird_rules.h"
#include "arcade/flybird/player_control.h"
#include "arcade/kit2d/arcade_adverts.h"
#include "platform/app/app.h"
#include "platform/ui/text.h"
#include "services/analytics_manager.h"
#include "shell/scene_names.h"

namespace zx::flybird {

void GameManager_Single::start() {
  show(TutorialPanel, true);
  logAnalyticsEvent(app(), "FlyBird");
}

void GameManager_Single::StartGame() {
  isGameStart = true;
  show(TutorialPanel, false);
}

void GameManager_Single::GameOver() {
  if (runStarsText && player) runStarsText->text = "+" + std::to_string(player->starsThisGame);
  show(textOver, true);
  if (drawGameOverAdvert(app().random())) kit2d::showGameOverInterstitial(adsDemo.get(), "fly bird");
  core().time().setTimeScale(0);
}

void GameManager_Single::ResGame() {
  app().scenes().load(scene::kFlyBird);
  core().time().setTimeScale(1);
}

// The time scale isn't touched here: PlayerControl::start() sets it to 1 in the loaded scene.
void GameManager_Single::Play() { app().scenes().load(scene::kFlyBird); }

void GameManager_Single::Menu() {
  core().time().setTimeScale(1);
  kit2d::removeBanner(adsDemo.get());
  app().scenes().load(scene::kMainMenu);
}

}  // namespace zx::flybird

#include "shell/loading_bar.h"

#include <cfenv>
#include <cmath>

#include "ads/ads_demo.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/net/room_client.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/game_registry.h"
#include "shell/menu_state.h"
#include "shell/scene_names.h"

namespace zx {

std::string progressPercentText(float fill) {
  float percent = fill * 100.0f;
  // nearbyint rounds halves to the even neighbour in the default rounding mode.
  return std::to_string(int(std::nearbyint(percent))) + "%";
}

std::optional<SceneRoute> routeFor(const MenuChoice& c) {
  // An arcade choice wins over the party game still stored from an earlier choice.
  if (const ArcadeGame* arcade = games().chosenArcade(c)) return SceneRoute{arcade->scene};
  const PartyGame* game = games().findParty(c.GameName);
  if (!game) return std::nullopt;
  if (c.TotalNumberOfPlayers == 0) return SceneRoute{game->singlePlayerScene};
  if (const std::string* online = game->onlineScene(c.TotalNumberOfPlayers)) return SceneRoute{*online, true};
  return std::nullopt;
}

namespace {
// Adds one physics step of progress to the bar; returns whether it is full.
bool advanceProgress(float& progressValue, const Ref<ui::Image>& bar, const Ref<ui::Text>& label) {
  if (progressValue < 1) {
    progressValue += 0.005f;
    if (bar) bar->fill.amount = std::min(progressValue, 1.0f);
    if (label) label->text = progressPercentText(bar ? bar->fill.amount : std::min(progressValue, 1.0f));
  }
  return progressValue >= 1;
}
}  // namespace

void LoadingBar1::start() { show(LoadingbarPanel, false); }

void LoadingBar1::showPictures(const MenuChoice& c) {
  const ArcadeGame* arcade = games().chosenArcade(c);
  for (auto& [key, picture] : arcadePictures) show(picture, arcade && arcade->key == key);
  for (auto& [key, picture] : partyPictures) show(picture, !arcade && c.GameName == key);
}

void LoadingBar1::fixedUpdate() {
  const MenuChoice& choice = menuChoice(app());
  showPictures(choice);
  bool panelShown = LoadingbarPanel && LoadingbarPanel->activeInHierarchy();
  bool full = panelShown ? advanceProgress(progressValue, ProgressBar, LoadingIndicationNumberText) : progressValue >= 1;
  if (!full) return;
  progressValue = 1;
  auto route = routeFor(choice);
  bool loadable = false;
  if (route && route->scene != refused_) {
    // Asked for on every step until the new scene replaces the menu; a route that cannot load (its scene
    // is not in this build, or the room load was refused) is asked for once only.
    bool accepted = route->roomSynchronised ? app().rooms().loadLevel(route->scene) : app().scenes().load(route->scene);
    if (!accepted) refused_ = route->scene;
    loadable = accepted;
  }
  // Nothing will load: after a moment offer the way back to the menu.
  if (!loadable && ++fullSteps_ > 75) show(ClickOnBackToHome, true);
}

void LoadingBar2::start() {
  show(LoadingbarPanel, true);
  if (adsForGameOver) adsForGameOver->RequestInterstitial();
  invoke([this] {
    if (adsForGameOver) adsForGameOver->ShowInterstitialAd();
  }, 1.5);
}

void LoadingBar2::fixedUpdate() {
  if (!advanceProgress(progressValue, ProgressBar, LoadingIndicationNumberText)) return;
  progressValue = 1;
  if (adsForGameOver) adsForGameOver->RequestRewardAd();
  show(LoadingbarPanel, false);
  setEnabled(false);
}

void LoadingOn::onEnable() {
  logLine("loading on..");
  if (adsDemo) adsDemo->HideBanner();
}

}  // namespace zx

#include "shell/loading_bar.h"

#include <cfenv>
#include <cmath>

#include "ads/ads_demo.h"
#include "platform/core/app.h"
#include "platform/core/log.h"
#include "platform/net/room_client.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shell/menu_state.h"
#include "shell/scene_names.h"

namespace zx {

std::string progressPercentText(float fill) {
  float percent = fill * 100.0f;
  // nearbyint rounds halves to the even neighbour in the default rounding mode.
  return std::to_string(int(std::nearbyint(percent))) + "%";
}

std::optional<SceneRoute> routeFor(const MenuChoice& c) {
  if (c.isFly) return SceneRoute{scene::kFlyBird};
  if (c.isJumpBall) return SceneRoute{scene::kJumpUp};
  if (c.iscolorHelix) return SceneRoute{scene::kColorHelix};
  if (c.isattackBall) return SceneRoute{scene::kAttack};
  if (c.isStackBall) return SceneRoute{scene::kStackBall};
  if (c.isKnifeShoot) return SceneRoute{scene::kKnifeShoot};
  const int n = c.TotalNumberOfPlayers;
  const std::string& g = c.GameName;
  if (g == "RPS") {
    if (n == 2) return SceneRoute{scene::kRpsTwo, true};
    if (n == 3) return SceneRoute{scene::kRpsThree, true};
    if (n == 0) return SceneRoute{scene::kRpsSingle};
  } else if (g == "Memory") {
    if (n >= 2 && n <= 4) return SceneRoute{scene::kMemoryMulti, true};
    if (n == 0) return SceneRoute{scene::kMemorySingle};
  } else if (g == "Tic Tac Toe") {
    if (n == 2) return SceneRoute{scene::kTicTacToeTwo, true};
    if (n == 0) return SceneRoute{scene::kTicTacToeSingle};
  } else if (g == "Quiz") {
    if (n >= 2 && n <= 4) return SceneRoute{scene::kQuizMulti, true};
    if (n == 0) return SceneRoute{scene::kQuizSingle};
  } else if (g == "Bingo") {
    if (n >= 2 && n <= 4) return SceneRoute{scene::kBingoMulti, true};
    if (n == 0) return SceneRoute{scene::kBingoSingle};
  }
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
  const Ref<GameObject>* arcade[] = {&BirdObj, &JumpBallObj, &ColorHelixObj, &AttackBallObj, &StackBallObj, &KnifeShootObj};
  const bool flags[] = {c.isFly, c.isJumpBall, c.iscolorHelix, c.isattackBall, c.isStackBall, c.isKnifeShoot};
  int chosen = -1;
  for (int i = 0; i < 6 && chosen < 0; ++i)
    if (flags[i]) chosen = i;
  const Ref<GameObject>* party[] = {&RPSPlayMode, &MemoryPlayMode, &QuizPlayMode, &TicTacToePlayMode, &BingoPlayMode};
  const char* names[] = {"RPS", "Memory", "Quiz", "Tic Tac Toe", "Bingo"};
  if (chosen >= 0) {
    for (auto* p : party) show(*p, false);
    for (int i = 0; i < 6; ++i) show(*arcade[i], i == chosen);
  } else {
    for (auto* p : arcade) show(*p, false);
    for (int i = 0; i < 5; ++i) show(*party[i], c.GameName == names[i]);
  }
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

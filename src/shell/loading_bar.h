#pragma once
// The loading screens. LoadingBar1 is the menu's: once the menu shows it, it fills a bar over about 200
// physics steps and then loads the scene of the game and mode chosen (a room-synchronised load for
// online party games). LoadingBar2 covers a results screen while its interstitial advert is fetched.
// LoadingOn hides the menu's banner while the loading screen is up.
#include <map>
#include <optional>
#include <string>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx {

namespace ui {
class Image;
class Text;
}  // namespace ui
class AdsDemo;
class Ads_ForGameOver;
struct MenuChoice;

// The label of a progress value: percent rounded to the nearest integer, halves to the even neighbour.
std::string progressPercentText(float fill);

// Which scene the loading screen loads for the menu's choice, and whether through the room.
struct SceneRoute {
  std::string scene;
  bool roomSynchronised = false;
};
std::optional<SceneRoute> routeFor(const MenuChoice& choice);

class LoadingBar1 : public Component {
 public:
  float progressValue = 0;
  Ref<ui::Image> ProgressBar;
  Ref<GameObject> LoadingbarPanel;
  Ref<ui::Text> LoadingIndicationNumberText;
  // The games' pictures ("RPSPlayMode", "BirdObj", …), by game key: the chosen one is shown.
  std::map<std::string, Ref<GameObject>> partyPictures, arcadePictures;
  // Shown when the bar is full and nothing can be loaded, so the player is never stuck.
  Ref<GameObject> ClickOnBackToHome;

  void start() override;
  void fixedUpdate() override;

 private:
  void showPictures(const MenuChoice& choice);
  std::string refused_;  // a route that cannot load; not asked for again
  int fullSteps_ = 0;
};

class LoadingBar2 : public Component {
 public:
  float progressValue = 0;
  Ref<ui::Image> ProgressBar;
  Ref<GameObject> LoadingbarPanel;
  Ref<ui::Text> LoadingIndicationNumberText;
  Ref<Ads_ForGameOver> adsForGameOver;

  void start() override;
  void fixedUpdate() override;
};

class LoadingOn : public Component {
 public:
  Ref<AdsDemo> adsDemo;
  void onEnable() override;
};

}  // namespace zx

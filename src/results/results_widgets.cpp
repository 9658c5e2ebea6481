// Pieces both results screens are built from: dialogs, the loading cover with its advert, pop-ins.
#include "results/results_widgets.h"

#include "ads/ads_demo.h"
#include "platform/app/app.h"
#include "platform/ui/motion.h"
#include "results/results_view.h"
#include "shell/game_registry.h"
#include "shell/loading_bar.h"
#include "shell/screen_components.h"

namespace zx {

using namespace ui;

// Pops `o` in once the cover has lifted.
void popIn(GameObject* o, GameObject* cover, double delay) {
  auto* pop = o->addComponent<DelayedPop>();
  pop->after = Ref<GameObject>(cover);
  pop->delay = delay;
}

// Hands back the backdrop panel, not the canvas it creates, so what a screen passes on as its
// cover is the panel alone.
GameObject* buildCover(App& app, Ads_ForGameOver* ads) {
  GameObject* root = canvas(app.world(), "LoadingCanvas", 20);
  // The component sits on the canvas root while the panel it is given is a child, so switching the
  // panel off does not deactivate the object that runs the bar.
  auto* bar = root->addComponent<LoadingBar2>();
  bar->adsForGameOver = Ref<Ads_ForGameOver>(ads);
  Image* panel = image(root, "LoadingbarPanel", theme::kBackdropTop);
  panel->gradientBottom = theme::kBackdropBottom;
  GameObject* p = &panel->gameObject();
  coverWindow(p);
  bar->LoadingbarPanel = Ref<GameObject>(p);
  Image* glow = picture(p, "Glow", "spark", Color(255, 255, 255, 90));
  place(&glow->gameObject(), {190, 420, 700, 700});
  glow->gameObject().addComponent<RotateObject>()->speed = 30;
  Image* trophy = picture(p, "Trophy", "winner_cup");
  place(&trophy->gameObject(), {340, 570, 400, 400});
  trophy->gameObject().addComponent<Bob>()->amplitude = 14;
  Text* title = label(p, "Title", "Counting the scores…", theme::kTitleSize, theme::kTextOnDark, true);
  place(&title->gameObject(), {60, 1120, 960, 110});
  title->shadowColor = theme::kTextShadow;
  ProgressBarParts progress = progressBar(p, 1270, 90);
  // The progress bar is built after the component, so its fill and percent label can be wired in
  // only here.
  bar->ProgressBar = Ref<Image>(progress.fill);
  bar->LoadingIndicationNumberText = Ref<Text>(progress.percent);
  return p;
}

std::map<std::string, Ref<GameObject>> buildGameIcons(GameObject* screen) {
  std::map<std::string, Ref<GameObject>> icons;
  // The icons all get the same rectangle, so at most one may be active at a time. The controllers
  // show the one whose key equals the game name; an unknown name leaves the corner empty.
  for (const PartyGame& game : games().party()) {
    Image* icon = picture(screen, game.objectName("GameIcon"), game.icon);
    place(&icon->gameObject(), {40, 40, 150, 150});
    keepToTop(&icon->gameObject());
    icon->gameObject().addComponent<Bob>()->amplitude = 6;
    icons[game.key] = Ref<GameObject>(&icon->gameObject());
    icon->gameObject().setActive(false);
  }
  return icons;
}

void buildBalance(GameObject* screen, const std::string& name, const std::string& labelName, GameObject* cover) {
  Text* balance = coinCounter(screen, name, labelName);
  // coinCounter hands back the amount label; the counter to be placed and kept at the top is that
  // label's parent, while the count-up goes on the label itself.
  place(balance->gameObject().parent(), {700, 65, 340, 100});
  keepToTop(balance->gameObject().parent());
  balance->gameObject().addComponent<CoinCountUp>()->holdWhileShown = Ref<GameObject>(cover);
}

GameObject* buildConfetti(GameObject* screen) {
  GameObject* confetti = node(screen, "Confetti");
  confetti->addComponent<ConfettiRain>();
  // Starts inactive; the single-player screen switches it on when its title reads
  // "Congratulations".
  confetti->setActive(false);
  return confetti;
}

}  // namespace zx

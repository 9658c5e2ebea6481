#include "rewards/wheel_panel.h"

#include <cmath>

#include "ads/ads_demo.h"
#include "platform/app/app.h"
#include "platform/ui/builder.h"
#include "rewards/fortune_wheel_manager.h"
#include "rewards/wheel_rules.h"
#include "shell/main_menu.h"
#include "shell/menu_contributions.h"

namespace zx {

namespace {

using namespace ui;

// Keeps the prize labels on their sectors as the wheel turns (the UI does not turn children with their
// parent): each label sits on its sector's middle, written along the rim.
class WheelPrizeLabels : public Component {
 public:
  Ref<GameObject> wheel;
  std::vector<Ref<GameObject>> labels;  // sector k at index k
  float radius = 235;

  void lateUpdate() override {
    if (!wheel) return;
    float turn = wheel->transform().localEulerAngles.z;
    for (size_t k = 0; k < labels.size(); ++k) {
      if (!labels[k]) continue;
      float deg = float(k) * 30.0f + turn;  // clockwise from the top, on screen
      float a = deg * 3.14159265f / 180.0f;
      auto& l = labels[k]->transform().rect;
      l.anchoredPosition = {radius * std::sin(a), -radius * std::cos(a)};
      if (auto* t = labels[k]->getComponent<Text>()) t->rotation = deg;
    }
  }
};

void buildPanel(App& app, MenuSceneParts& parts) {
  MainMenu1* menu = parts.menu;
  Image* c = dialog(parts.dialogs, "spinnerObj", 1300, "Daily Wheel");
  GameObject* panel = c->gameObject().parent();
  GameObject* card = &c->gameObject();
  auto* manager = panel->addComponent<FortuneWheelManager>();
  menu->spinnerObj = Ref<GameObject>(panel);
  menu->fortuneWheelManager = Ref<FortuneWheelManager>(manager);
  AdsDemo* ads = menu->adsDemo.get();
  manager->adsDemo = Ref<AdsDemo>(ads);

  // The panel's own counter, and the coin change that flashes beside it.
  Text* coins = coinCounter(card, "CurrentCoins", "CurrentCoinsText");
  place(coins->gameObject().parent(), {250, 140, 400, 100});
  manager->CurrentCoinsText = Ref<Text>(coins);
  manager->coinTarget = Ref<GameObject>(coins->gameObject().parent());
  Text* delta = label(card, "CoinsDeltaText", "", theme::kHeadingSize, theme::kGreenDark, true);
  place(&delta->gameObject(), {660, 150, 200, 80});
  delta->gameObject().setActive(false);
  manager->CoinsDeltaText = Ref<Text>(delta);

  // The wheel on a soft golden glow, the prizes on its sectors, the pointer on top.
  Image* glow = picture(card, "WheelGlow", "spark", Color(255, 205, 90, 150));
  place(&glow->gameObject(), {40, 250, 820, 820});
  Image* wheel = picture(card, "Circle", "wheel");
  placeCentred(&wheel->gameObject(), {110, 320, 680, 680});
  manager->Circle = Ref<GameObject>(&wheel->gameObject());
  GameObject* prizes = node(card, "Prizes");
  placeCentred(prizes, {110, 320, 680, 680});
  auto* orbit = prizes->addComponent<WheelPrizeLabels>();
  orbit->wheel = Ref<GameObject>(&wheel->gameObject());
  for (int k = 0; k < wheel::kSectors; ++k) {
    int prize = wheel::prizeOfSector(k);
    Text* t = label(prizes, "Prize" + std::to_string(k), std::to_string(prize), prize >= 700 ? 50.0f : 44.0f,
                    theme::kTextOnDark, true);
    anchorAt(&t->gameObject(), {0.5f, 0.5f}, {150, 70});
    t->shadowColor = theme::kTextShadow;
    t->wrap = false;
    orbit->labels.push_back(Ref<GameObject>(&t->gameObject()));
  }
  Image* pointer = picture(card, "Pointer", "wheel_pointer");
  place(&pointer->gameObject(), {395, 278, 110, 130});

  Text* hint = label(card, "Hint", "Win up to 1000 coins!", theme::kBodySize, theme::kTextMuted, true);
  place(&hint->gameObject(), {60, 1010, 780, 60});
  Button* turn = onClick(button(card, "TurnButton", "Spin for free", ButtonStyle::green(), "glyph_wheel"),
                         [manager] { manager->TurnWheel(); });
  place(&turn->gameObject(), {150, 1090, 600, 150});
  ButtonStyle videoStyle = ButtonStyle::purple();
  videoStyle.fontSize = 42;
  Button* video = onClick(button(card, "WatchAdButton", "Watch a video to spin", videoStyle, "glyph_play"),
                          [ads] {
                            if (ads) ads->ShowRewardedAd();
                          });
  place(&video->gameObject(), {70, 1090, 760, 150});
  video->gameObject().setActive(false);
  manager->TurnButton = menu->TurnButton = Ref<GameObject>(&turn->gameObject());
  manager->WatchAdButton = menu->WatchAdButton = Ref<GameObject>(&video->gameObject());
  // The paid spin: the advertising object starts the wheel as the video starts.
  if (ads) ads->turnWheel = [wheel = Ref<FortuneWheelManager>(manager)] {
      if (wheel) wheel->TurnWheel();
    };

  Button* close = onClick(iconButton(card, "ClosespinnerObj", "glyph_close", theme::kGrey),
                          [panel] { panel->setActive(false); });
  place(&close->gameObject(), {790, 30, 80, 80});
  panel->setActive(false);
  // A spin an earlier run did not live to pay is paid now, before anything shows the balance.
  FortuneWheelManager::settleInterruptedSpin(app);
}

}  // namespace

void registerWheelPanel() { addMenuContribution("wheel", buildPanel); }

}  // namespace zx

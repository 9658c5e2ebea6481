/*
 * Animates a burst of coins from one object to another. launchCoinFlight puts hidden coin pictures
 * and a CoinFlight component on a canvas of their own; from then on update places each coin from
 * its own delay and removes it on landing.
 */
#include "rewards/coin_flight.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/app/app.h"
#include "platform/ui/builder.h"
#include "platform/ui/layout.h"

namespace zx {

namespace {

using namespace ui;

class CoinFlight : public Component {
 public:
  struct Coin {
    Ref<GameObject> object;
    double delay;
  };
  std::vector<Coin> coins;
  Vec2 from, to;
  double flight = 0.55;

  void update() override {
    // Unscaled time keeps the coins moving when the game's time scale is changed.
    t_ += app().time().unscaledDeltaTime();
    bool any = false;
    for (size_t i = 0; i < coins.size(); ++i) {
      Coin& c = coins[i];
      if (!c.object) continue;
      double local = (t_ - c.delay) / flight;
      if (local < 0) {
        c.object->setActive(false);
        any = true;
        continue;
      }
      if (local >= 1) {
        world().destroy(c.object.get());
        continue;
      }
      any = true;
      c.object->setActive(true);
      float u = float(local);
      // Ease-out: halfway through its time (u = 0.5) a coin has covered 0.75 of the way.
      float e = 1 - (1 - u) * (1 - u);
      // Out of the source sideways first, then over an arc into the target.
      float side = (i % 2 ? 1.0f : -1.0f) * (60.0f + 14.0f * float(i));
      // The sine is 0 at both ends, so the sideways swing (-60, +74, -88 for the first three
      // coins) and the lift of 160 leave the start and the landing exact.
      Vec2 p{from.x + (to.x - from.x) * e + side * std::sin(u * 3.14159f),
             from.y + (to.y - from.y) * e - 160.0f * std::sin(u * 3.14159f)};
      auto& l = c.object->transform().rect;
      l.anchoredPosition = p;
      float s = 0.7f + 0.5f * std::sin(u * 3.14159f);
      c.object->transform().localScale = {s, s, 1};
    }
    // With no coin waiting or flying the whole canvas goes; a count of 0 ends here on the first
    // update.
    if (!any) world().destroy(&gameObject());
  }

 private:
  double t_ = 0;
};

}  // namespace

void launchCoinFlight(App& app, const GameObject& fromObj, const GameObject& toObj, int count) {
  BuildBatch batch(app.world());
  GameObject* root = canvas(app.world(), "CoinFlight", 15);
  auto* flight = root->addComponent<CoinFlight>();
  flight->from = rectOf(fromObj).center();
  flight->to = rectOf(toObj).center();
  for (int i = 0; i < count; ++i) {
    Image* coin = picture(root, "FlyingCoin", "coin");
    auto& l = coin->gameObject().transform().rect;
    l.anchorMin = l.anchorMax = {0, 0};
    l.pivot = {0.5f, 0.5f};
    l.sizeDelta = {90, 90};
    l.anchoredPosition = flight->from;
    coin->gameObject().setActive(false);
    // With 8 coins the last leaves at 0.42 s and lands at 0.97 s.
    flight->coins.push_back({Ref<GameObject>(&coin->gameObject()), 0.06 * i});
  }
}

}  // namespace zx

/*
 * Builds the button that offers coins for a video and connects it to the advertising object. A
 * press calls ShowRewardedAd; the payment arrives separately through the payReward callback set
 * here, which credits the profile, plays the sound and starts the coin flight.
 */
#include "rewards/video_reward.h"

#include <cmath>

#include "ads/ads_demo.h"
#include "platform/app/app.h"
#include "platform/ui/builder.h"
#include "rewards/coin_flight.h"
#include "shell/audio_manager.h"
#include "shell/player_profile.h"

namespace zx {

namespace {

using namespace ui;

// Swells a little now and then, so the offer catches the eye without shouting.
class Beckon : public Component {
 public:
  void update() override {
    // The swell fills the first 0.5 s of each 2.4 s cycle, peaking at 1.06 after 0.25 s; the scale
    // rests at 1 in between.
    t_ += app().time().unscaledDeltaTime();
    double phase = std::fmod(t_, 2.4);
    float s = phase < 0.5 ? 1.0f + 0.06f * float(std::sin(phase / 0.5 * 3.14159)) : 1.0f;
    transform().localScale = {s, s, 1};
  }

 private:
  double t_ = 0;
};

}  // namespace

GameObject* buildWatchVideoButton(GameObject* parent, Ads_ForGameOver* ads, RectF where, GameObject* balance) {
  ButtonStyle style = ButtonStyle::green();
  Button* b = button(parent, "rewardadObj", "", style);
  GameObject* o = &b->gameObject();
  placeCentred(o, where);
  // The button's own label is hidden because the caption and the amount below replace it.
  o->find("Text")->setActive(false);
  Image* disc = pillShape(o, "PlayDisc", Color(255, 255, 255, 60));
  place(&disc->gameObject(), {14, 14, where.h - 28, where.h - 28});
  Image* play = picture(&disc->gameObject(), "Icon", "glyph_play");
  stretch(&play->gameObject(), 24, 22, 18, 22);
  float x = where.h;
  Text* line = label(o, "Caption", "Watch a video", 30, Color(255, 255, 255, 235), true);
  place(&line->gameObject(), {x, 12, where.w - x - 16, 44});
  line->halign = HAlign::Left;
  Image* coin = picture(o, "Coin", "coin");
  place(&coin->gameObject(), {x, 58, 64, 64});
  Text* amount = label(o, "Amount", "+" + std::to_string(Ads_ForGameOver::kRewardCoins), 54, theme::kTextOnDark, true);
  place(&amount->gameObject(), {x + 72, 52, where.w - x - 88, 74});
  amount->halign = HAlign::Left;
  amount->shadowColor = theme::kTextShadow;
  o->addComponent<Beckon>();
  // Without an advertising object the button is still built and returned, but pressing it pays
  // nothing.
  if (!ads) return o;
  ads->rewardadObj = Ref<GameObject>(o);
  b->onClick.subscribe([ads] { ads->ShowRewardedAd(); });
  Ref<GameObject> from(o), to(balance);
  // The amount comes from the caller, and SetCoins takes it as coins to add, not as a new total.
  // Only the flight depends on both ends being there, so a screen without a balance still pays.
  ads->payReward = [ads, from, to](int coins) {
    App& app = ads->app();
    if (auto* profile = PlayerFabManager::instance(app)) profile->SetCoins(coins, false);
    if (auto* audio = AudioManager::instance(app)) audio->Play("WheelWin");
    if (from && to) launchCoinFlight(app, *from, *to, 8);
  };
  return o;
}

}  // namespace zx

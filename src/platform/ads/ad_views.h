#pragma once
// How adverts look on screen, drawn by code from their creative in the app's one look: the banner card
// at the bottom of the safe area, the full-screen interstitial with its close countdown, and the
// rewarded video (animated shots, a countdown to the reward, skip and close). The views only draw and
// report taps and time; the advert objects (ads.h) decide what follows.
//
// Object names (automation): "AdBannerCanvas" / "BannerAd"; "AdOverlay" with "InterstitialAd" or
// "RewardedVideoAd", "AdCountdown", "CloseAd", "SkipAd", "AdCallToAction", "AdProgress", "RewardEarned".
#include <functional>

#include "platform/ads/creative.h"
#include "platform/core/object.h"

namespace zx::ui {
class Text;
class Image;
}

namespace zx::ads {

// Banner height in reference pixels (a standard 320 x 50 banner across the 1080-wide UI).
constexpr float kBannerHeight = 168;
// Canvas orders: a banner over a screen's main canvas (0) and under its dialogs (10 and up, which dim it
// with the rest), full-screen adverts over everything.
constexpr int kBannerSortingOrder = 9;
constexpr int kFullScreenSortingOrder = 1000;

// The banner's root object (a canvas of its own), built from the creative; `onClick` runs on a tap.
GameObject* buildBannerView(App& app, const Creative& creative, std::function<void()> onClick);

struct FullScreenCallbacks {
  std::function<void()> clicked;    // the call to action
  std::function<void()> completed;  // a rewarded video reached its end
  std::function<void(bool finished)> closed;  // the player closed it (finished: not skipped)
};

// Drives a full-screen advert: counts its time (unscaled, so a paused game does not stop it), shows
// the buttons when due and animates the video's shots.
class FullScreenAdView : public Component {
 public:
  AdFormat format = AdFormat::Interstitial;
  Creative creative;
  FullScreenCallbacks callbacks;

  double elapsed() const { return elapsed_; }
  bool completed() const { return completed_; }
  // What the buttons call (also used by automation taps).
  void close();
  void skip();
  void clickThrough();

  void start() override;
  void update() override;

  // Built by buildFullScreenView.
  Ref<ui::Text> countdown;
  Ref<GameObject> closeButton, skipButton, rewardBadge;
  Ref<ui::Image> progress;
  std::vector<Ref<GameObject>> shots;  // one per shot of the video
  std::vector<Ref<GameObject>> heroes;  // the moving picture of each shot
  Ref<GameObject> cta;

 private:
  void finish(bool finished);
  void animateShots();
  double elapsed_ = 0;
  bool completed_ = false;
  bool closedOnce_ = false;
};

// Builds the full-screen advert (a root canvas kept across scene loads) and returns its view.
FullScreenAdView* buildFullScreenView(App& app, AdFormat format, const Creative& creative,
                                      FullScreenCallbacks callbacks);

}  // namespace zx::ads

#pragma once
// The advertising objects of the app: AdsDemo on the menu (banner, rewarded video for the wheel) and
// Ads_ForGameOver on the results screens (interstitial, rewarded video). No advertising network is
// configured in this build, so no ad is ever loaded: every request is written to the debug log and a
// "show" finds nothing to show.
#include <functional>
#include <string>

#include "platform/core/object.h"

namespace zx {

class AdsDemo : public Component {
 public:
  void ShowBanner();
  void HideBanner();
  void RequestRewardAd();
  bool IsRewardedReady() const { return false; }
  // Shows the rewarded video if one is loaded; `onReward` runs only when the player watched it.
  void ShowRewardedAd(std::function<void()> onReward);
  bool bannerShown() const { return bannerShown_; }

 private:
  bool bannerShown_ = false;
};

class Ads_ForGameOver : public Component {
 public:
  void RequestInterstitial();
  void ShowInterstitialAd();
  void RequestRewardAd();
  void ShowRewardedAd(std::function<void()> onReward);
};

}  // namespace zx

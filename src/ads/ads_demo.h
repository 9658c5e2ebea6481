#pragma once
// The app's advertising objects, on the advertising layer (platform/ads/ads.h):
// - AdsDemo, in the menu, the results scenes and the arcade scenes: the bottom banner (not on the results
//   screens), an interstitial per scene start for the games' game-over moments, and the rewarded video
//   that pays for a spin of the coin wheel (the wheel fills in `turnWheel`).
// - Ads_ForGameOver, on the results screens' loading cover: the game-over interstitial, and the rewarded
//   video behind the "watch a video for 500 coins" button (`rewardadObj`), paid when the video closes.
// - AdManager, a simpler wrapper for a scene that places it (interstitial reloaded after each close).
// Each scene has its own objects: nothing survives a scene load, so each scene start loads afresh.
// Without internet the rewarded operations show "Please connect your internet!", with nothing loaded
// "Sorry, No Ads Available!", each for 2 s in the message panel (`internetPanel`, built on first use
// when the scene gives none).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ads.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx {

namespace ads_text {
inline constexpr const char* kNoInternet = "Please connect your internet!";
inline constexpr const char* kNoAds = "Sorry, No Ads Available!";
}  // namespace ads_text

// The shared part of the two objects: the ad unit ids, the message panel and its 2 s timer.
class AdsObject : public Component {
 public:
  std::string adUnitIdForinterstitial, adUnitIdForRewardID;
  Ref<GameObject> internetPanel;  // its first child carries the message text label

  std::unique_ptr<ads::Interstitial> interstitial;
  std::unique_ptr<ads::RewardedVideo> rewardedAd;

  void RequestInterstitial();
  void ShowInterstitialAd();
  void RequestRewardAd();

  void awake() override;
  void update() override;

 protected:
  // Puts the text into the message panel and shows it; `then` runs 2 s later.
  void showMessage(const std::string& text, std::function<void()> then);
  void hideMessage();
  // A video that is on screen when a new one is requested keeps running until it closes.
  void retire(std::unique_ptr<ads::RewardedVideo> video);
  // The internet check, then `then(online)`.
  void checkInternet(std::function<void(bool)> then);

 private:
  std::vector<std::unique_ptr<ads::RewardedVideo>> retired_;
};

class AdsDemo : public AdsObject {
 public:
  std::string adUnitIdForBanner;
  std::unique_ptr<ads::Banner> bannerView;
  // Starts the coin wheel (filled in by the wheel of the menu scene).
  std::function<void()> turnWheel;

  void RequestBanner();
  void HideBanner();
  // The wheel's paid spin: internet check, the video, and the wheel turning at once.
  void ShowRewardedAd();
  void RemoveInterNeterrorPanel();
  bool bannerShown() const { return bannerView && bannerView->visible(); }

  void awake() override;
  void start() override;
};

class Ads_ForGameOver : public AdsObject {
 public:
  // The results screen's watch-video button, and what pays its reward (set by the screen's builder).
  Ref<GameObject> rewardadObj;
  std::function<void(int coins)> payReward;
  static constexpr int kRewardCoins = 500;

  ads::RewardedVideo* RewardedAd() const { return rewardedAd.get(); }
  void ShowRewardedAd();
  void RemoveInterNeterrorPanel();

  void start() override;
};

class AdManager : public Component {
 public:
  static AdManager* instance();
  std::string adUnitIdForBanner, adUnitIdForinterstitial;
  std::unique_ptr<ads::Banner> bannerView;
  std::unique_ptr<ads::Interstitial> interstitial;

  void ShowInterstitial();
  void RequestBanner();
  void HideBannerAd();
  void DestroyBanner();

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  void loadInterstitial();
  bool reloadInterstitial_ = false;
};

}  // namespace zx

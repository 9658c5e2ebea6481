#include "ads/ads_demo.h"

#include "platform/core/log.h"

namespace zx {

void AdsDemo::ShowBanner() {
  bannerShown_ = false;
  logLine("ads: no banner loaded");
}
void AdsDemo::HideBanner() {
  bannerShown_ = false;
  logLine("ads: banner hidden");
}
void AdsDemo::RequestRewardAd() { logLine("ads: rewarded video requested; no ad network configured"); }
void AdsDemo::ShowRewardedAd(std::function<void()>) { logLine("ads: no rewarded video loaded"); }

void Ads_ForGameOver::RequestInterstitial() { logLine("ads: interstitial requested; no ad network configured"); }
void Ads_ForGameOver::ShowInterstitialAd() { logLine("ads: no interstitial loaded"); }
void Ads_ForGameOver::RequestRewardAd() { logLine("ads: rewarded video requested; no ad network configured"); }
void Ads_ForGameOver::ShowRewardedAd(std::function<void()>) { logLine("ads: no rewarded video loaded"); }

}  // namespace zx

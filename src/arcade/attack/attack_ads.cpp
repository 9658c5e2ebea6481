#include "arcade/attack/attack_ads.h"

#include "ads/ads_demo.h"
#include "platform/app/app.h"

namespace zx::attack {

// The request is also recorded where tests can see it.
void showInterstitial(AdsDemo* ads) {
  if (!ads) return;
  ads->app().log("ads: attack ball asks for an interstitial (ShowInterstitialAd)");
  ads->ShowInterstitialAd();
}

}  // namespace zx::attack

#include "arcade/attack/attack_ads.h"

#include "ads/ads_demo.h"
#include "platform/app/app.h"

namespace zx::attack {

// The advertising objects offer no interstitial yet: the request is recorded where tests can see it.
void showInterstitial(AdsDemo* ads) {
  if (ads) ads->app().log("ads: attack ball asks for an interstitial (ShowInterstitialAd)");
}

}  // namespace zx::attack

#include "arcade/stack/stack_ads.h"

#include "ads/ads_demo.h"
#include "platform/app/app.h"

namespace zx::stack {

void showInterstitial(AdsDemo* ads) {
  if (!ads) return;
  // The request is also recorded where tests can see it.
  ads->app().log("ads: stack ball asks for an interstitial (ShowInterstitialAd)");
  ads->ShowInterstitialAd();
}

}  // namespace zx::stack

#include "arcade/helix/helix_ads.h"

#include "ads/ads_demo.h"
#include "platform/app/app.h"

namespace zx::helix {

// The advertising objects offer no interstitial yet: requests are recorded where tests can see them.
void showInterstitial(AdsDemo* ads) {
  if (ads) ads->app().log("ads: colour helix asks for an interstitial (ShowInterstitialAd)");
}

void requestInterstitial(AdsDemo* ads) {
  if (ads) ads->app().log("ads: colour helix asks for a new interstitial (RequestInterstitial)");
}

void hideBanner(AdsDemo* ads) {
  if (ads) ads->HideBanner();
}

}  // namespace zx::helix

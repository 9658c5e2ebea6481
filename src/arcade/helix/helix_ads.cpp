#include "arcade/helix/helix_ads.h"

#include "ads/ads_demo.h"
#include "platform/app/app.h"

namespace zx::helix {

// Each request is also recorded where tests can see it.
void showInterstitial(AdsDemo* ads) {
  if (!ads) return;
  ads->app().log("ads: colour helix asks for an interstitial (ShowInterstitialAd)");
  ads->ShowInterstitialAd();
}

void requestInterstitial(AdsDemo* ads) {
  if (!ads) return;
  ads->app().log("ads: colour helix asks for a new interstitial (RequestInterstitial)");
  ads->RequestInterstitial();
}

void hideBanner(AdsDemo* ads) {
  if (ads) ads->HideBanner();
}

}  // namespace zx::helix

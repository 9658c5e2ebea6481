#include "arcade/kit2d/arcade_adverts.h"

#include <string>

#include "ads/ads_demo.h"
#include "platform/app/app.h"

namespace zx::kit2d {

void showGameOverInterstitial(AdsDemo* ads, std::string_view game) {
  // The placement is also logged, so its moments can be checked.
  if (!ads) return;
  ads->app().log("ads: " + std::string(game) + " asks for an interstitial at game over (ShowInterstitialAd)");
  ads->ShowInterstitialAd();
}

void removeBanner(AdsDemo* ads) {
  if (ads) ads->HideBanner();
}

}  // namespace zx::kit2d

#include "arcade/kit2d/arcade_adverts.h"

#include <string>

#include "ads/ads_demo.h"
#include "platform/app/app.h"

namespace zx::kit2d {

void showGameOverInterstitial(AdsDemo* ads, std::string_view game) {
  // The advertising object of this build has no interstitial to show yet; the placement is logged.
  if (ads) ads->app().log("ads: " + std::string(game) + " asks for an interstitial at game over (ShowInterstitialAd)");
}

void removeBanner(AdsDemo* ads) {
  if (ads) ads->HideBanner();
}

}  // namespace zx::kit2d

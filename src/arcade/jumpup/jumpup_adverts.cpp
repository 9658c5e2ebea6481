#include "arcade/jumpup/jumpup_adverts.h"

#include "ads/ads_demo.h"
#include "platform/core/log.h"

namespace zx::jumpup {

void showGameOverInterstitial(AdsDemo* ads) {
  // The advertising object of this build has no interstitial to show yet; the placement is logged.
  if (ads) logLine("ads: jump up asks for an interstitial at game over");
}

void removeBanner(AdsDemo* ads) {
  if (ads) ads->HideBanner();
}

}  // namespace zx::jumpup

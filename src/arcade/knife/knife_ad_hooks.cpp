#include "arcade/knife/knife_ad_hooks.h"

#include "ads/ads_demo.h"
#include "platform/app/app.h"

namespace zx::knife {

// The request is also written to the debug log, so the moments the game asks for one can be checked.
void showAppInterstitial(App& app, AdsDemo* adsDemo) {
  if (!adsDemo) {
    app.log("ads: knife game has no AdsDemo");
    return;
  }
  app.log(adsDemo->interstitial && adsDemo->interstitial->isLoaded() ? "ads: knife game shows an interstitial"
                                                                      : "ads: knife game asks for an interstitial; none loaded");
  adsDemo->ShowInterstitialAd();
}

}  // namespace zx::knife

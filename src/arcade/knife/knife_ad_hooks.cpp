#include "arcade/knife/knife_ad_hooks.h"

#include "ads/ads_demo.h"
#include "platform/app/app.h"

namespace zx::knife {

// The app's AdsDemo offers no interstitial yet: the request is written to the debug log, as AdsDemo's
// other requests are, so the moments it would show one can be checked.
void showAppInterstitial(App& app, AdsDemo* adsDemo) {
  app.log(adsDemo ? "ads: knife game asks for an interstitial; none loaded" : "ads: knife game has no AdsDemo");
}

}  // namespace zx::knife

#pragma once
// Colour helix's advertising placements, in one place until the app's advertising layer offers
// interstitials: the interstitial asked for at a failure (3 in 4) and reloaded 1.5 s later, and the banner
// removed by the home button.
namespace zx {
class AdsDemo;
namespace helix {
void showInterstitial(AdsDemo* ads);
void requestInterstitial(AdsDemo* ads);
void hideBanner(AdsDemo* ads);
}  // namespace helix
}  // namespace zx

#pragma once
// Attack ball's advertising placement, in one place until the app's advertising layer offers
// interstitials: the interstitial asked for at game over.
namespace zx {
class AdsDemo;
namespace attack {
void showInterstitial(AdsDemo* ads);
}  // namespace attack
}  // namespace zx

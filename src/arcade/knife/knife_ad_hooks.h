#pragma once
// Where the knife game asks the app's advertising object for an interstitial (every game over and every
// finished stage).
namespace zx {
class App;
class AdsDemo;
}  // namespace zx

namespace zx::knife {
void showAppInterstitial(App& app, AdsDemo* adsDemo);
}

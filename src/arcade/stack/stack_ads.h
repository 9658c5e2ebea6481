#pragma once
// Stack ball's advertising placements, in one place until the app's advertising layer offers
// interstitials: each asks the scene's AdsDemo and writes the request to the debug log.
namespace zx {
class AdsDemo;
namespace stack {
// At the ball's death, and on the game-over screen until one draw of 3 in 4 succeeds.
void showInterstitial(AdsDemo* ads);
}  // namespace stack
}  // namespace zx

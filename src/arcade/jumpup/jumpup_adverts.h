#pragma once
// Where jump up places its adverts, through the scene's advertising object: an interstitial at two game
// overs in five (the controller draws), and the banner removed when the player goes home. This is the one
// place the game meets the advertising layer.
namespace zx {
class AdsDemo;
}

namespace zx::jumpup {

void showGameOverInterstitial(AdsDemo* ads);
void removeBanner(AdsDemo* ads);

}  // namespace zx::jumpup

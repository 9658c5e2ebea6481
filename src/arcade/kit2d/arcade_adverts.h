#pragma once
// Where the 2D arcade games meet the advertising layer, through their scene's advertising object: the
// interstitial a game asks for at its game over (each game draws its own chance first), and the banner
// removed when the player leaves for the menu. Each game calls these from one place.
#include <string_view>

namespace zx {
class AdsDemo;
}

namespace zx::kit2d {

void showGameOverInterstitial(AdsDemo* ads, std::string_view game);
void removeBanner(AdsDemo* ads);

}  // namespace zx::kit2d

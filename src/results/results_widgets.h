#pragma once
// Pieces both results screens are built from (see results_widgets.cpp).
#include <string>

#include "platform/ui/builder.h"

namespace zx {

class App;
class Ads_ForGameOver;

// Pops `o` in `delay` seconds after the cover has lifted.
void popIn(GameObject* o, GameObject* cover, double delay);
// The loading cover over a results screen while its interstitial is fetched (LoadingBar2).
GameObject* buildCover(App& app, Ads_ForGameOver* ads);

}  // namespace zx

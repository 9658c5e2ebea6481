#pragma once
// Pieces both results screens are built from (see results_widgets.cpp).
#include <map>
#include <string>

#include "platform/core/ref.h"
#include "platform/ui/builder.h"

namespace zx {

class App;
class Ads_ForGameOver;

// Pops `o` in `delay` seconds after the cover has lifted.
void popIn(GameObject* o, GameObject* cover, double delay);
// The loading cover over a results screen while its interstitial is fetched (LoadingBar2).
GameObject* buildCover(App& app, Ads_ForGameOver* ads);

// The icon of every party game in the top-left corner ("RPSGameIcon", …), one on top of the other, gently
// bobbing, all hidden: the controller shows the one of the game that was played. By game key.
std::map<std::string, Ref<GameObject>> buildGameIcons(GameObject* screen);
// The balance in the top-right corner (the counter `name`, its amount label `labelName`), counting up to
// what was paid once the cover has lifted.
void buildBalance(GameObject* screen, const std::string& name, const std::string& labelName, GameObject* cover);
// Confetti over a win, above what the screen has so far; hidden until the controller shows it.
GameObject* buildConfetti(GameObject* screen);

}  // namespace zx

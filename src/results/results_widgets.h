#pragma once
// Pieces both results screens are built from (see results_widgets.cpp).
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

// The controller's fields for the icons of the games, in the order RPS, memory, tic-tac-toe, quiz, bingo.
struct GameIconFields {
  Ref<GameObject>*rps, *memory, *ticTacToe, *quiz, *bingo;
};
// The icon of every game in the top-left corner, one on top of the other, gently bobbing, all hidden:
// the controller shows the one of the game that was played.
void buildGameIcons(GameObject* screen, const GameIconFields& fields);
// The balance in the top-right corner (the counter `name`, its amount label `labelName`), counting up to
// what was paid once the cover has lifted.
void buildBalance(GameObject* screen, const std::string& name, const std::string& labelName, GameObject* cover);
// Confetti over a win, above what the screen has so far; hidden until the controller shows it.
GameObject* buildConfetti(GameObject* screen);

}  // namespace zx

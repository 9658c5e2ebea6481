#pragma once
// The results screens' offer of coins for a video: the button `rewardadObj` ("Watch a video" / +500)
// of the screen's Ads_ForGameOver, which shows the rewarded video and pays 500 coins to the profile when
// the video closes; the coins then fly into the screen's balance.
#include "platform/core/math.h"

namespace zx {

class GameObject;
class Ads_ForGameOver;

// Builds the button under `parent` at `where`, wires it to `ads` (its rewardadObj and its payment) and
// returns it. `balance`, when given, is where the paid coins fly to.
GameObject* buildWatchVideoButton(GameObject* parent, Ads_ForGameOver* ads, RectF where, GameObject* balance = nullptr);

}  // namespace zx

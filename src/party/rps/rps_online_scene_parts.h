#pragma once
// The parts both online rock-paper-scissors scenes are built from (the game for two and the game for
// three): the score pill, the turn's clock, an opponent's status tag, the prompt to pick, the result
// panel, the player's own strip with the hand the player threw, and the three hand buttons. Each wires
// the game controller's fields it stands for.
#include <string>

#include "platform/ui/builder.h"

namespace zx {

class RpsOnlineGame;

// A pill with a star and a score label `labelName`, on a player's strip or card.
ui::Text* scorePill(GameObject* parent, const std::string& labelName, RectF where, float fontSize = 44);

// "TURN 1 / 5", the time left in gold and the bar that fills as it runs out, from height `top` down.
void buildTurnClock(GameObject* screen, RpsOnlineGame* game, float top);

// The tag that says what opponent `index` is doing, at `anchor` (fractions of the arena), and the sway
// of their hand, which rests at `handRotation` degrees.
void buildOpponentStatus(GameObject* arena, RpsOnlineGame* game, int index, Vec2 anchor, float handRotation);

// "Pick a hand!" beating in the player's half of the arena.
void buildPickPrompt(GameObject* arena, RpsOnlineGame* game);

// The turn's result across the middle of the arena, as the object `name`: its first child is the result
// text on a ribbon in the result's colour; a badge and a line say more. Hidden until shown.
GameObject* buildTurnResult(GameObject* arena, RpsOnlineGame* game, const std::string& name);

// The player's hand, reaching up from the bottom of the arena (localSelectionImage).
void buildLocalHand(GameObject* arena, RpsOnlineGame* game, float size);

// The player's strip with their name, points and turn markers (MyPlayerNameText, MyPlayerScoreText,
// LocalPlayer_Rounds).
void buildPlayerStrip(GameObject* screen, RpsOnlineGame* game);

// The three hand buttons, children 0 to 2 of one group that opens and closes them together; the chosen
// one gets a tick.
void buildHandButtons(GameObject* screen, RpsOnlineGame* game);

}  // namespace zx

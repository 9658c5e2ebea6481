/*
 * Rewrites the captions, card outlines and turn tags in each update() from the game's current
 * state and keeps none of its own, so a turn or board taken over from the room shows by itself.
 */
#include "party/tictactoe/tictactoe_turn_look.h"

#include "party/tictactoe/outcome_flags.h"
#include "party/tictactoe/tictactoe_two_players.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/theme.h"

namespace zx {

void TicTacToeTurnLook::update() {
  TicTacToegametwoplayers* g = game.get();
  if (!g) return;
  bool crosses = g->playsCrosses();
  // A player whose connection is lost for now is greyed out while the game waits for them.
  bool away = g->departures && g->departures->isAway(g->remoteActor());
  if (localSide) localSide->text = crosses ? "Crosses" : "Circles";
  if (remoteSide) remoteSide->text = away ? "Away" : crosses ? "Circles" : "Crosses";
  if (remoteCard) remoteCard->gameObject().getOrAddComponent<ui::CanvasGroup>()->alpha = away ? 0.55f : 1.0f;
  // Both stay unlit when the game ends with equal win flags, as in a draw.
  bool localLit = false, remoteLit = false;
  const TicTacToeTwoPlayerOutcome& o = g->outcome();
  if (!g->Gameend) {
    localLit = g->myTurn();
    remoteLit = !localLit;
  } else if (o.firstplayerwin != o.secondplayerwin) {
    // firstplayerwin stands for crosses: when circles win and this device plays circles, false ==
    // false lights the local card.
    localLit = o.firstplayerwin == crosses;  // the winner's card stays lit
    remoteLit = !localLit;
  }
  for (auto [card, lit] : {std::pair{localCard.get(), localLit}, std::pair{remoteCard.get(), remoteLit}}) {
    if (!card) continue;
    card->outlineColor = lit ? theme::kGold : Color(255, 255, 255, 50);
    card->outlineWidth = lit ? 8 : 3;
  }
  show(localTag, !g->Gameend && localLit);
  show(remoteTag, !g->Gameend && remoteLit);
}

}  // namespace zx

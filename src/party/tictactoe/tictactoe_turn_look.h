#pragma once
// Whose turn it is at a glance in tic-tac-toe online: the card of the player to move glows gold and
// carries a "YOUR TURN" or "THEIR TURN" tag; once the game is over the winner's card keeps the glow.
// Each card's caption says which side its player plays, or that the other player is away (their card
// greyed out). Only shows what the game controller and its departures record hold.
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx {

namespace ui {
class Image;
class Text;
}  // namespace ui
class TicTacToegametwoplayers;

class TicTacToeTurnLook : public Component {
 public:
  Ref<TicTacToegametwoplayers> game;
  Ref<ui::Image> localCard, remoteCard;
  Ref<ui::Text> localSide, remoteSide;
  Ref<GameObject> localTag, remoteTag;
  void update() override;
};

}  // namespace zx

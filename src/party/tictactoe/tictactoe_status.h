#pragma once
// The line above the board that tells the player what is going on ("Your turn", "Computer is
// thinking…", "You win!") and the glow around the card of the side to move.
#include <string>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx {

class TicTacToeController;
namespace ui {
class Image;
class Text;
}  // namespace ui

class TicTacToeStatus : public Component {
 public:
  Ref<TicTacToeController> controller;
  Ref<ui::Text> label;
  Ref<ui::Text> opponentName;  // the computer's (or the dummy opponent's) name as shown on its card
  Ref<ui::Image> crossesCard;
  Ref<ui::Image> circlesCard;

  // What the label says for the controller's state.
  std::string statusText() const;

  void update() override;

 private:
  bool circlePending() const;
};

}  // namespace zx

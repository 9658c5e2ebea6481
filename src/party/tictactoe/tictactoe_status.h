#pragma once
// The line above the board that tells the player what is going on ("Your turn", "Computer is
// thinking…", "You win!") and the glow around the card of the side to move.
#include <string>

#include "platform/core/math.h"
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
  // The face and name on each card: they follow the switches for which sides the computer plays.
  Ref<ui::Image> crossesAvatar, circlesAvatar;
  Ref<ui::Text> crossesName;

  // What the label says for the controller's state.
  std::string statusText() const;

  // After the frame's routines, so the line tells of this frame's moves.
  void lateUpdate() override;

 private:
  bool circlePending() const;
  std::string computerName() const;
  void showSides();

  // Who is who, read from the cards once they are filled in: the player on the crosses card, the
  // computer (or the dummy opponent) on the circles card.
  struct Face {
    std::string name, picture;
    Color tint;
  };
  bool facesRead_ = false;
  Face player_, computer_;
};

}  // namespace zx

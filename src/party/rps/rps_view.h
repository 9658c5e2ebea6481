#pragma once
// The motion and the small read-outs of the rock-paper-scissors arena. They only show what the game
// controller holds; none of them changes the game.
#include <string>

#include "party/rps/rps_rules.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx {

namespace ui {
class Image;
class Text;
}  // namespace ui
class RPSGameSinglePlayer;

// A hand that is thrown in: each time it is shown it flies in from `from` (an offset from its resting
// place), grows from 60 % and settles with a small overshoot.
class HandEntrance : public Component {
 public:
  Vec2 from{0, 240};
  double duration = 0.22;
  void awake() override;
  void onEnable() override;
  void update() override;

 private:
  Vec2 rest_{};
  double startedAt_ = -1;
};

// The arena's read-outs: "Round N of 5" and the pulsing "Pick a hand!" prompt while a pick is awaited.
class RpsArenaView : public Component {
 public:
  Ref<RPSGameSinglePlayer> game;
  Ref<ui::Text> roundText;
  Ref<GameObject> pickPrompt;
  void update() override;
};

// The turn result panel's recap: the two picks side by side and the panel's colour for the result.
class TurnRecap : public Component {
 public:
  Ref<RPSGameSinglePlayer> game;
  Ref<ui::Image> playerPick, cpuPick, band;
  Ref<ui::Text> resultText;
  // The opponent's name, repeated under the computer's pick.
  Ref<ui::Text> opponentName, opponentCaption;
  void onEnable() override;
};

// The picture of a hand ("hand_rock", …); none for NONE.
std::string handPicture(GameChoices choice);

}  // namespace zx

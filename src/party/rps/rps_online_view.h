#pragma once
// The read-outs and the motion of rock-paper-scissors online (for two and three): what each opponent is
// doing (thinking, ready, away, gone) beside their flickering hand, the prompt to pick, the turn clock
// that turns red as time runs out, the coloured result banner, and a tick on the chosen hand button.
// They only show what the game controller holds; none of them changes the game.
#include <string>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx {

namespace ui {
class Image;
class Text;
}  // namespace ui
class RpsOnlineGame;

// An opponent's state during a turn, on a tag beside their hand: "Thinking…" while they have not
// picked (the hand sways), "Ready!" once they have, "Away" when the service marks them inactive, and
// "Left the game" when they are gone. When the picks are revealed their hand pops.
class OpponentStatus : public Component {
 public:
  Ref<RpsOnlineGame> game;
  int opponent = 0;    // which of the game's opponents
  float restingRotation = 180;  // of their hand (it reaches in from their side)
  Ref<ui::Image> tag;  // the tag's pill
  Ref<ui::Text> text;  // its caption
  void update() override;

 private:
  bool revealed_ = false;
  double revealedAt_ = -1;
};

// An opponent's card fades once they are gone, and its caption says so.
class OpponentCardLook : public Component {
 public:
  Ref<RpsOnlineGame> game;
  int opponent = 0;
  Ref<ui::Text> caption;
  std::string captionText = "OPPONENT";
  void update() override;

 private:
  int gone_ = -1;
};

// The player's side of the arena: "Pick a hand!" beating while a pick is awaited.
class PickPrompt : public Component {
 public:
  Ref<RpsOnlineGame> game;
  Ref<GameObject> prompt;
  void update() override;
};

// The turn clock: the bar's colour runs from green through gold to red as it fills, and the time label
// beats in the last five seconds.
class TurnClockLook : public Component {
 public:
  Ref<ui::Image> fill;
  Ref<ui::Text> time;
  void update() override;
};

// The result banner's look for the turn's result: green for a win, red for a loss, gold for a draw, with
// the matching badge and a line under it.
class TurnResultLook : public Component {
 public:
  Ref<RpsOnlineGame> game;
  Ref<ui::Image> band;
  Ref<ui::Image> badge;
  Ref<ui::Text> line;
  void onEnable() override;
};

// A tick on a hand button while its face shows the chosen picture.
class PickedMark : public Component {
 public:
  Ref<ui::Image> face;
  std::string chosenSprite;
  Ref<GameObject> mark;
  void update() override;
};

}  // namespace zx

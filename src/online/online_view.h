#pragma once
// The motion and the read-outs of the online screens: the searching countdown as a draining ring, the
// ripples behind it, the player places that fill as players arrive, the room's head count, the hints
// that differ for the friend who made a room and those who joined it. They only show what the
// controllers and the room hold; none of them changes what happens.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/signal.h"

namespace zx {

namespace ui {
class Image;
class InputField;
class Text;
}  // namespace ui
class MainMenu1;

// The picture of a player: the local player has the guest face, everybody else a face of the set chosen
// by their name, so the same name always gets the same face.
std::string avatarFor(const std::string& nickname, const std::string& localNickname);

// Keeps `avatar` showing the face of the name in `name` (see avatarFor; an empty name leaves it alone).
class AvatarOf : public Component {
 public:
  Ref<ui::Text> name;
  Ref<ui::Image> avatar;
  void update() override;
};

// The searching countdown: reads the controller's countdown label (0.20 down to 0.00), drains the ring
// with it and writes the whole seconds left, big, into `number`. In the last five seconds the ring
// turns red and the number beats. Once the room is full it says the game is starting.
class CountdownRing : public Component {
 public:
  Ref<ui::Text> source;
  Ref<ui::Image> ring;
  Ref<ui::Text> number, caption;
  float full = 0.2f;        // the label's value at the start (MainMenu1::Seconds)
  float perSecond = 0.01f;  // what it loses in a second (MainMenu1::time)
  void update() override;

 private:
  int lastSeconds_ = -1;
  double beatAt_ = -1;
};

// A ripple: its object grows and fades out, again and again (several with different phases make the
// "looking for players" radar). A plain shape fades its outline, a picture its whole colour.
class Ripple : public Component {
 public:
  float period = 2.4f;
  float phase = 0;  // fraction of a period
  float from = 0.62f, to = 1.25f;
  float opacity = 0.55f;
  int steps = 40;  // sizes a period is drawn in
  void update() override;
};

// A player's place on a waiting screen. While the name label shows the placeholder the place is free:
// a dashed circle and a faded silhouette. When a name arrives the player's face pops in and the name
// turns dark; the local player's place is always taken.
class PlayerPlace : public Component {
 public:
  Ref<ui::Text> name;
  Ref<ui::Image> avatar;      // the face (inside a white disc)
  Ref<GameObject> disc;       // the white disc behind the face
  Ref<GameObject> free;       // the dashed circle and the silhouette of a free place
  Ref<GameObject> tag;        // "YOU" or "READY", shown once the place is taken
  std::string placeholder;
  bool local = false;
  void update() override;

 private:
  bool taken_ = false;
  bool first_ = true;
  double poppedAt_ = -1;
};

// Copies another label's text (the tic-tac-toe names on its mode panel, shown again on the screens that
// cover that panel).
class MirrorText : public Component {
 public:
  Ref<ui::Text> source;
  void update() override;
};

// "2 of 3 players here" from the room this device is in; `waitingText` before it is in one.
class RoomHeadcount : public Component {
 public:
  int players = 2;
  std::string waitingText = "Looking for a room…";
  void update() override;
};

// What the player reads on a friend waiting screen: the friend who made the room sees its code with a
// hint to share it; a friend who joined sees that they are in. When joining fails (no room has the typed
// code, the room is full, its game has started) the screen stops waiting: the title and a red card say
// what went wrong, the places and stakes give way to the button back to the code.
class FriendRoomHints : public Component {
 public:
  Ref<GameObject> codeDisplay;  // RoomCodeText[i], shown by the lobby controller to the creator only
  Ref<GameObject> hostHint;
  Ref<GameObject> joining, joined, failedCard;  // the joiner's card in its three states
  Ref<ui::Text> joinedTitle;                    // "You're in room 1234!"
  Ref<ui::Text> joinedLine;                     // what happens next
  Ref<ui::Text> failedTitle, failedLine;        // what went wrong (see join_failure.h)
  Ref<ui::Text> title;                          // the screen's title
  std::string waitingTitle;                     // what it says while waiting
  Ref<GameObject> waitingArea;                  // the places, the head count and the stakes
  Ref<GameObject> retry;                        // back to the code
  Ref<ui::InputField> codeInput;                // the code the friend typed
  int players = 2;
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  Subscription joinFailedSub_;
  bool failed_ = false;
};

// Stops drawing `target` (its own object when not set) while any of `pages` is shown over it: a page that
// covers the whole screen hides what lies below anyway, and not drawing it keeps the frame cheap. Taps
// and the objects' states are untouched.
class HideWhileCovered : public Component {
 public:
  std::vector<Ref<GameObject>> pages;
  Ref<GameObject> target;
  void update() override;

 private:
  int covered_ = -1;
};

// The pot of the chosen player count: "Win 1000".
class PotPreview : public Component {
 public:
  Ref<MainMenu1> menu;
  int fixedPlayers = 0;  // a game with one count (tic-tac-toe)
  void update() override;
};

// The friend room's start button: green once the room is full, grey before.
class ReadyLook : public Component {
 public:
  Ref<MainMenu1> menu;
  Ref<ui::Image> face;
  void update() override;

 private:
  int ready_ = -1;
};

}  // namespace zx

#pragma once
// Small components every party-game screen uses: the music mute switch, quitting on the back key, fitting
// content into the device's safe area, and two decorative spinners.
#include <functional>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx {

namespace ui {
class Button;
}

// Mutes or unmutes the music player on the same object (the scene's background music).
class MuteUnMuteBackgroundSound : public Component {
 public:
  void OnMuteButtonClicked();
  void OnUnMuteButtonClicked();
};

// The escape key (the phone's back button), by the rule of escape_rule.h: it closes the topmost open
// dialog or page first; with none open it runs `back` when the scene has one (a game asks before
// leaving), else it quits the app.
class QuitOnEscapeOrBack : public Component {
 public:
  std::function<void()> back;
  void update() override;
};

// Marks a dialog or page that the escape key closes, with the button that closes it where the layer
// does not cover the window or the button's name does not say so ("ClickOnLaterBtn"); with no button
// named the layer keeps the key.
class ClosesOnEscape : public Component {
 public:
  Ref<ui::Button> closeButton;
};

// Sets the anchors of its rectangle so the content fills exactly the device's safe area.
class SafeArea : public Component {
 public:
  GameObject* rectArea = nullptr;  // the rectangle adjusted (its own object by default)
  RectI safeArea;
  Vec2 minAnchor, maxAnchor;
  void awake() override;
};

// Turns its object about the vertical axis at 100 degrees a second (the flags are kept for the scene
// content but not consulted).
class Rotate : public Component {
 public:
  Vec3 angle;
  bool x = false, y = false, z = false;
  void start() override;
  void update() override;
};

// Turns its object about one of its axes at `speed` degrees a second, once per physics step.
class RotateObject : public Component {
 public:
  enum class Axis { X, Y, Z };
  Axis rotateAxis = Axis::Z;
  float speed = 90;
  void fixedUpdate() override;
};

}  // namespace zx

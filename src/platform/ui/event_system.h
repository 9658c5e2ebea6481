#pragma once
// Routes pointer and key input to the UI of one app and draws it. Hit-testing picks the topmost raycast
// target under the pointer; a covered or non-interactable control does not fire. Holds the currently
// selected object (the control last pressed), which some games read.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/input/input.h"

namespace zx {
class AppCore;
class GameObject;
class Renderer;
}  // namespace zx

namespace zx::ui {

class Selectable;
class InputField;
class Canvas;
struct Placement;

// Maps the 1080x1920 reference space into the screen: scaled to fit and centred (letterbox).
struct ScreenMapping {
  float scale = 0.5f;
  Vec2 offset{0, 0};
  Vec2 toScreen(Vec2 ref) const { return {ref.x * scale + offset.x, ref.y * scale + offset.y}; }
  Vec2 toReference(Vec2 screen) const { return {(screen.x - offset.x) / scale, (screen.y - offset.y) / scale}; }
  RectF toScreen(RectF r) const { return {r.x * scale + offset.x, r.y * scale + offset.y, r.w * scale, r.h * scale}; }
};

constexpr float kReferenceWidth = 1080;
constexpr float kReferenceHeight = 1920;

// The mapping of a screen of `width` x `height` pixels.
ScreenMapping screenMapping(int width, int height);

class EventSystem {
 public:
  explicit EventSystem(AppCore& app);

  ScreenMapping mapping() const;
  // Where the canvases are placed: the 9:16 frame, with the window and safe area around it.
  Placement root() const;

  // Applies the frame's input events to the UI (called by the app at the start of a frame).
  void processInput(const std::vector<InputEvent>& events);
  // Draws every canvas of the app.
  void draw(Renderer& renderer);

  // The topmost raycast target at a reference-space point (nullptr: none).
  GameObject* hitTest(Vec2 referencePoint) const;
  // The control (button, toggle, slider, input field) that a press at the point would reach.
  GameObject* controlAt(Vec2 referencePoint) const;

  GameObject* selected() const { return selected_.get(); }
  void setSelected(GameObject* o) { selected_ = Ref<GameObject>(o); }
  InputField* focusedField() const;
  void focus(InputField* field);

  // The object that took the last pointer-down (for automation's `tap` answer).
  GameObject* lastPressTarget() const { return lastPress_.get(); }

 private:
  void pointerDown(Vec2 ref);
  void pointerMove(Vec2 ref);
  void pointerUp(Vec2 ref);
  std::vector<Canvas*> canvasesInDrawOrder() const;

  AppCore& app_;
  Ref<GameObject> selected_;
  Ref<GameObject> pressed_;   // control under the pointer-down, until pointer-up
  Ref<GameObject> lastPress_;
  Ref<GameObject> focused_;   // input field receiving typed text
  Vec2 pressPoint_{};
};

}  // namespace zx::ui

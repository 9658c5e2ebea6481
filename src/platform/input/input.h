#pragma once
// Pointer, touch and key input of one app. Raw events (from the window or from automation) are queued
// and applied at the start of the next frame, in order; the per-frame state ("went down this frame",
// "is held") is what games read. Positions are screen pixels, y down.
//
// Several pointers may be down at once (fingers on a touch screen, automation's pointer ids), each with a
// small id: 0 is the primary pointer (the mouse, or the first finger down), which the UI and the
// single-pointer queries follow; games that take several fingers read touches().
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace zx {

enum class Key {
  Unknown, Escape, Space, Return, Backspace, Tab, Left, Right, Up, Down, Delete,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
};

// "Escape", "Space", "O", "7", "Return"/"Enter", "Backspace", "Left" …; Key::Unknown for other names.
Key keyFromName(std::string_view name);
std::string keyName(Key key);

enum class PointerAction { Down, Move, Up };

struct PointerEvent {
  PointerAction action;
  Vec2 position;  // screen pixels
  int id = 0;     // 0: the primary pointer
};

// One pointer that is down this frame, or went up in it.
struct Touch {
  int id = 0;
  Vec2 position;       // screen pixels
  bool began = false;  // went down this frame
  bool ended = false;  // went up this frame (it is no longer held)
};

struct InputEvent {
  enum class Kind { Pointer, Key, Text } kind;
  PointerEvent pointer{};
  Key key = Key::Unknown;
  bool keyDown = false;
  std::string text;
};

// Gives the window's fingers (large ids chosen by the system) small pointer ids: a finger that goes
// down takes the lowest id no other finger holds, so the first finger is the primary pointer (0).
class FingerIds {
 public:
  int down(int64_t finger);
  // The id of a finger that is down (nullopt for one that is not).
  std::optional<int> find(int64_t finger) const;
  // The id it held (nullopt for a finger that was not down); the id is free again.
  std::optional<int> up(int64_t finger);

 private:
  std::map<int64_t, int> ids_;
};

class Input {
 public:
  void queuePointer(PointerAction action, Vec2 screenPos, int id = 0);
  void queueKey(Key key, bool down);
  void queueText(std::string utf8);
  bool hasQueued() const { return !queue_.empty(); }

  // Called by the app at the start of a frame: clears the per-frame edges and takes the queued events,
  // which are returned in order for the UI to route.
  std::vector<InputEvent> beginFrame();

  bool getKeyDown(Key k) const { return downThisFrame_.count(k) > 0; }
  bool getKeyUp(Key k) const { return upThisFrame_.count(k) > 0; }
  bool getKey(Key k) const { return held_.count(k) > 0; }

  // The primary pointer (mouse button 0 or the first touch).
  bool pointerDownThisFrame() const { return pointerDownEdge_; }
  bool pointerUpThisFrame() const { return pointerUpEdge_; }
  bool pointerHeld() const { return pointerHeld_; }
  Vec2 pointerPosition() const { return pointerPos_; }
  // Pointers held now, of any id.
  int touchCount() const;
  // Every pointer held this frame or let go in it, by id.
  std::vector<Touch> touches() const;

  // Text typed this frame (for the focused input field).
  const std::string& typedText() const { return typed_; }

 private:
  void trackTouch(const PointerEvent& p);
  std::deque<InputEvent> queue_;
  std::set<Key> held_, downThisFrame_, upThisFrame_;
  bool pointerHeld_ = false, pointerDownEdge_ = false, pointerUpEdge_ = false;
  Vec2 pointerPos_{};
  std::map<int, Touch> touches_;  // by id: held, or ended this frame
  std::string typed_;
};

}  // namespace zx

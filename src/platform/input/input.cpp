/*
 * Collects raw input events in a queue and applies them in one pass per frame, so what a game
 * reads stays the same until the next beginFrame. That pass first drops the previous frame's
 * edges, then replays the queue into the held keys, the primary pointer, the touch table and the
 * typed text, and hands the same events back. FingerIds stands apart from this: it turns system
 * finger numbers into the small ids that pointer events carry.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cctype>

namespace zx {

Key keyFromName(std::string_view name) {
  std::string n(name);
  // The cast matters: std::tolower is undefined for a negative char, which a byte of non-ASCII
  // text can be.
  for (auto& ch : n) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  if (n == "escape" || n == "esc" || n == "back") return Key::Escape;
  if (n == "space") return Key::Space;
  if (n == "return" || n == "enter") return Key::Return;
  if (n == "backspace") return Key::Backspace;
  if (n == "tab") return Key::Tab;
  if (n == "left") return Key::Left;
  if (n == "right") return Key::Right;
  if (n == "up") return Key::Up;
  if (n == "down") return Key::Down;
  if (n == "delete") return Key::Delete;
  // Relies on the enum listing A to Z without gaps: "c" gives Key::A + 2, which is Key::C. The
  // digits below need the same of Num0 to Num9.
  if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z') return Key(int(Key::A) + (n[0] - 'a'));
  if (n.size() == 1 && n[0] >= '0' && n[0] <= '9') return Key(int(Key::Num0) + (n[0] - '0'));
  return Key::Unknown;
}

std::string keyName(Key key) {
  switch (key) {
    case Key::Escape: return "Escape";
    case Key::Space: return "Space";
    case Key::Return: return "Return";
    case Key::Backspace: return "Backspace";
    case Key::Tab: return "Tab";
    case Key::Left: return "Left";
    case Key::Right: return "Right";
    case Key::Up: return "Up";
    case Key::Down: return "Down";
    case Key::Delete: return "Delete";
    case Key::Unknown: return "Unknown";
    default: break;
  }
  if (key >= Key::A && key <= Key::Z) return std::string(1, char('A' + (int(key) - int(Key::A))));
  if (key >= Key::Num0 && key <= Key::Num9) return std::string(1, char('0' + (int(key) - int(Key::Num0))));
  return "Unknown";
}

void Input::queuePointer(PointerAction action, Vec2 screenPos, int id) {
  InputEvent e{InputEvent::Kind::Pointer};
  e.pointer = {action, screenPos, id};
  queue_.push_back(std::move(e));
}

void Input::queueKey(Key key, bool down) {
  InputEvent e{InputEvent::Kind::Key};
  e.key = key;
  e.keyDown = down;
  queue_.push_back(std::move(e));
}

void Input::queueText(std::string utf8) {
  InputEvent e{InputEvent::Kind::Text};
  e.text = std::move(utf8);
  queue_.push_back(std::move(e));
}

std::vector<InputEvent> Input::beginFrame() {
  downThisFrame_.clear();
  upThisFrame_.clear();
  pointerDownEdge_ = pointerUpEdge_ = false;
  typed_.clear();
  // A touch that ended was kept for one frame so that touches() could report it; it goes now. The
  // ones still down merely stop being new.
  for (auto it = touches_.begin(); it != touches_.end();) {
    if (it->second.ended) {
      it = touches_.erase(it);
    } else {
      it->second.began = false;
      ++it;
    }
  }
  std::vector<InputEvent> events(queue_.begin(), queue_.end());
  queue_.clear();
  for (auto& e : events) {
    switch (e.kind) {
      case InputEvent::Kind::Pointer:
        trackTouch(e.pointer);
        if (e.pointer.id != 0) break;  // the single-pointer state follows the primary pointer only
        pointerPos_ = e.pointer.position;
        if (e.pointer.action == PointerAction::Down) {
          pointerHeld_ = true;
          pointerDownEdge_ = true;
        } else if (e.pointer.action == PointerAction::Up) {
          pointerHeld_ = false;
          pointerUpEdge_ = true;
        }
        break;
      case InputEvent::Kind::Key:
        if (e.keyDown) {
          // A repeated down of a held key makes no new edge. A key pressed and released within one
          // frame reports getKeyDown and getKeyUp, while getKey is false.
          if (!held_.count(e.key)) downThisFrame_.insert(e.key);
          held_.insert(e.key);
        } else {
          held_.erase(e.key);
          upThisFrame_.insert(e.key);
        }
        break;
      case InputEvent::Kind::Text:
        typed_ += e.text;
        break;
    }
  }
  return events;
}

// A down starts the entry afresh, even if the same id ended earlier in this frame. A move or up
// for an id that is not held is ignored.
void Input::trackTouch(const PointerEvent& p) {
  auto it = touches_.find(p.id);
  if (p.action == PointerAction::Down) {
    Touch& t = touches_[p.id];
    t = Touch{p.id, p.position, true, false};
  } else if (it != touches_.end() && !it->second.ended) {
    it->second.position = p.position;
    // The entry is marked, not erased, so a tap that starts and ends in one frame still shows up,
    // with both began and ended set.
    if (p.action == PointerAction::Up) it->second.ended = true;
  }
}

int Input::touchCount() const {
  int n = 0;
  for (auto& [id, t] : touches_) n += t.ended ? 0 : 1;
  return n;
}

std::vector<Touch> Input::touches() const {
  std::vector<Touch> out;
  out.reserve(touches_.size());
  for (auto& [id, t] : touches_) out.push_back(t);
  return out;
}

}  // namespace zx

namespace zx {

// A second down of the same finger keeps its id. Otherwise the search starts at 0, so with 0 and 1
// held and 0 lifted, the next finger gets 0, not 2.
int FingerIds::down(int64_t finger) {
  if (auto held = find(finger)) return *held;
  int id = 0;
  while (std::any_of(ids_.begin(), ids_.end(), [id](const auto& held) { return held.second == id; })) ++id;
  ids_[finger] = id;
  return id;
}

std::optional<int> FingerIds::find(int64_t finger) const {
  auto it = ids_.find(finger);
  if (it == ids_.end()) return std::nullopt;
  return it->second;
}

std::optional<int> FingerIds::up(int64_t finger) {
  auto id = find(finger);
  // The id has to be looked up before this erase, which does nothing for an unknown finger.
  ids_.erase(finger);
  return id;
}

}  // namespace zx

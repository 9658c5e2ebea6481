#include "platform/input/input.h"

#include <cctype>

namespace zx {

Key keyFromName(std::string_view name) {
  std::string n(name);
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

void Input::queuePointer(PointerAction action, Vec2 screenPos) {
  InputEvent e{InputEvent::Kind::Pointer};
  e.pointer = {action, screenPos};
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
  std::vector<InputEvent> events(queue_.begin(), queue_.end());
  queue_.clear();
  for (auto& e : events) {
    switch (e.kind) {
      case InputEvent::Kind::Pointer:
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

}  // namespace zx

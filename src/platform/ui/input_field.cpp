/*
 * Edits a line of UTF-8 text by whole characters and reports each change through onValueChanged.
 * Typed input is decoded, then filtered by accepts() and the character limit before it is
 * appended. Focus is held both in focused_ and in the event system, and focus() and endEdit() keep
 * the two in step. The label and placeholder are refreshed from this state in update().
 */
#include "platform/ui/input_field.h"

#include <cmath>

#include "platform/core/app_core.h"
#include "platform/ui/event_system.h"

namespace zx::ui {

size_t utf8Length(const std::string& s) {
  size_t n = 0;
  // Continuation bytes (10xxxxxx) are not counted, so a two-byte character adds 1.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

namespace {
// Splits UTF-8 into code points with their byte spans; malformed bytes are dropped.
struct CodePoint {
  char32_t value;
  std::string bytes;
};
std::vector<CodePoint> decode(const std::string& s) {
  std::vector<CodePoint> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length; 0 marks a stray continuation byte or an invalid
    // lead.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      ++i;
      continue;
    }
    char32_t v = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    bool ok = true;
    for (size_t k = 1; k < len; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      v = (v << 6) | (cc & 0x3F);
    }
    if (ok) out.push_back({v, s.substr(i, len)});
    // After a broken sequence only one byte is skipped, so a good character right behind it is
    // still found.
    i += ok ? len : 1;
  }
  return out;
}
}  // namespace

bool InputField::accepts(char32_t ch) const {
  if (ch < 0x20 || ch == 0x7F) return false;  // control characters never enter a field
  switch (contentType) {
    case ContentType::IntegerNumber: return ch >= '0' && ch <= '9';
    case ContentType::Alphanumeric:
      return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
    case ContentType::Standard: return true;
  }
  return true;
}

size_t InputField::type(const std::string& utf8) {
  size_t taken = 0;
  for (auto& cp : decode(utf8)) {
    // The limit ends the loop, while a refused character is just passed over. With limit 3 and
    // "ab" present, typing "cde" takes only "c".
    if (characterLimit > 0 && utf8Length(text) >= size_t(characterLimit)) break;
    if (!accepts(cp.value)) continue;
    text += cp.bytes;
    ++taken;
  }
  if (taken) onValueChanged.emit(text);
  return taken;
}

void InputField::backspace() {
  if (text.empty()) return;
  // Steps back over continuation bytes to the lead byte, so the whole last character goes.
  size_t i = text.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
  text.erase(i);
  onValueChanged.emit(text);
}

void InputField::setTextAsTyped(const std::string& utf8) {
  bool changed = !text.empty();
  text.clear();
  // type() emits when it takes something; this covers the case where the field was only emptied.
  if (type(utf8) == 0 && changed) onValueChanged.emit(text);
}

void InputField::focus() {
  if (focused_) return;
  focused_ = true;
  core().ui().focus(this);
}

void InputField::endEdit() {
  if (!focused_) return;
  // Cleared before the calls below, so a nested endEdit() returns at once and onEndEdit is emitted
  // once.
  focused_ = false;
  if (core().ui().focusedField() == this) core().ui().focus(nullptr);
  onEndEdit.emit(text);
}

void InputField::pointerUp(Vec2 point, bool inside) {
  Selectable::pointerUp(point, inside);
  if (inside && isInteractable()) focus();
}

void InputField::update() {
  Selectable::update();
  // The caret shows for the first 0.55 of each second and goes only into the label, not into
  // `text`.
  bool caretOn = focused_ && std::fmod(core().time().unscaledTime(), 1.0) < 0.55;
  if (auto* t = textComponent.get()) t->text = caretOn ? text + "|" : text;
  if (auto* p = placeholder.get()) p->gameObject().setActive(text.empty() && !focused_);
}

}  // namespace zx::ui

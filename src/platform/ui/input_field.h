#pragma once
// A one-line text entry. Tapping it focuses it; typed characters are checked against the content type
// and the character limit; Return (or tapping elsewhere) ends the edit.
#include <string>

#include "platform/core/ref.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace zx::ui {

class InputField : public Selectable {
 public:
  enum class ContentType { Standard, IntegerNumber, Alphanumeric };

  std::string text;
  int characterLimit = 0;  // 0: no limit (counted in characters, not bytes)
  ContentType contentType = ContentType::Standard;
  Ref<Text> textComponent;  // shows the text
  Ref<Text> placeholder;    // shown while empty
  Signal<const std::string&> onValueChanged;
  Signal<const std::string&> onEndEdit;

  bool isFocused() const { return focused_; }
  // Typing: appends what the content type and the limit accept; returns the characters taken.
  size_t type(const std::string& utf8);
  void backspace();
  // Replaces the text as if the player cleared the field and typed `utf8`.
  void setTextAsTyped(const std::string& utf8);
  void setTextWithoutNotify(std::string t) { text = std::move(t); }

  void focus();
  void endEdit();

  void pointerUp(Vec2 point, bool inside) override;
  void update() override;

 private:
  bool accepts(char32_t ch) const;
  bool focused_ = false;
};

// UTF-8 helpers shared by the text controls.
size_t utf8Length(const std::string& s);

}  // namespace zx::ui

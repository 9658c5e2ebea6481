#pragma once
// Each new question slides onto the board: when the watched label gets a new text, the object fades in
// while rising a little into place, after an optional delay (the options follow one another).
#include <string>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx {

namespace ui {
class CanvasGroup;
class Text;
}  // namespace ui

class RevealOnTextChange : public Component {
 public:
  Ref<ui::Text> watched;
  double delay = 0;
  double duration = 0.25;
  float rise = 36;  // reference pixels below its place where it starts

  void start() override;
  void lateUpdate() override;

 private:
  ui::CanvasGroup* group();
  std::string seen_;
  double startedAt_ = -1;
  float baseY_ = 0;
};

}  // namespace zx

#pragma once
// The look of one answer button as the board changes it: a marked option (right or wrong) pops, a wrong
// one also shakes, its text turns white on the coloured plate, and once the board is locked the options
// left unmarked fade back so the marks stand out.
#include <string>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx {

namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui

class OptionFeedback : public Component {
 public:
  std::string normalSprite, correctSprite, wrongSprite;
  Ref<ui::Image> plate;    // the option's background (on the button)
  Ref<ui::Button> button;
  Ref<ui::Text> caption;   // the option text
  Ref<ui::Image> badge;    // the letter disc
  Ref<ui::Text> letter;

  void start() override;
  void lateUpdate() override;

 private:
  std::string shown_;
  double changedAt_ = -1;
  float baseX_ = 0;
};

}  // namespace zx

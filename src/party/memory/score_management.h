#pragma once
// The running score of the memory game in progress, and the label that shows it. The total is kept per
// app (shared by the solo and the online scene) and may go below zero when misses outweigh the pairs.
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx {

namespace ui {
class Text;
}

class ScoreManagement : public Component {
 public:
  // The running score of the current memory game of `app`.
  static int& scorevalue(App& app);
  static int& scorevalue();  // of the current app

  Ref<ui::Text> score;  // shows scorevalue in decimal, refreshed every frame

  void update() override;
};

}  // namespace zx

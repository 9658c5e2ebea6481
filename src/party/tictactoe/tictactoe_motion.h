#pragma once
// Motion of the tic-tac-toe pictures: a mark pops onto its cell with a springy overshoot, and a winning
// line sweeps across the board from its first cell to its last. Each starts whenever its object is shown
// and may play a sound as it does.
#include <string>

#include "platform/core/object.h"

namespace zx {

class MarkPop : public Component {
 public:
  double duration = 0.32;
  float fromScale = 0.35f;
  std::string sound;  // clip played when the mark appears (none if empty)

  // The scale `t` seconds after the mark appeared (1 once the pop is over).
  static float scaleAt(double t, double duration, float fromScale);

  void onEnable() override;
  void update() override;

 private:
  double startedAt_ = -1;
};

class LineSweep : public Component {
 public:
  double duration = 0.38;
  std::string sound;

  void onEnable() override;
  void update() override;

 private:
  double startedAt_ = -1;
};

}  // namespace zx

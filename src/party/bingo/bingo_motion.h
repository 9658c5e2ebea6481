#pragma once
// The bingo screen's motion: the called ball rolling in and popping to size, a marked cell punching up,
// the cells of a winning line pulsing, and a small score label floating away.
#include <vector>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx::ui {
class Graphic;
}

namespace zx {

// Rolls its object in sideways to its layout position while it turns (as a ball rolls), then pops to
// full size with a little overshoot. The graphics listed turn with it (the ball and its labels).
class BallRollIn : public Component {
 public:
  float distance = 520;      // reference pixels travelled: from the right, or from the left if negative
  float radius = 190;        // of the ball, for the turn that matches the travel
  double rollSeconds = 0.45;
  double popSeconds = 0.25;
  std::vector<Ref<ui::Graphic>> turning;

  void play();
  bool playing() const { return startedAt_ >= 0; }
  void start() override;
  void update() override;

 private:
  void apply(float offset, float degrees, float scale);
  float baseX_ = 0;
  bool based_ = false;
  double startedAt_ = -1;
};

// Punches its object's size up and back once (a cell being crossed), or keeps pulsing (a winning line).
class PopPulse : public Component {
 public:
  float amount = 0.18f;
  double seconds = 0.3;
  void pop();
  // One pulse of another size: a negative one squeezes the object instead (a tap that does nothing).
  void popBy(float by);
  void pulseForever();
  void update() override;

 private:
  double startedAt_ = -1;
  bool forever_ = false;
  float current_ = 0.18f;
};

// Floats its object up while it fades, then hides it ("+10" over a crossed cell).
class FloatAway : public Component {
 public:
  float rise = 110;
  double seconds = 0.8;
  void play();
  void update() override;

 private:
  float baseY_ = 0;
  double startedAt_ = -1;
};

}  // namespace zx

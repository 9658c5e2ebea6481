#pragma once
// Game time of one app: scaled time (stops at time scale 0), unscaled time, frame deltas, the fixed
// physics step. The app advances it; everything else reads it.
#include <algorithm>
#include <cstdint>

namespace zx {

class Time {
 public:
  static constexpr double kFixedStep = 0.02;
  static constexpr double kMaxDelta = 1.0 / 3.0;

  // Scaled time since the app started, and this frame's scaled delta. Inside a physics step the delta
  // is the step's duration.
  double time() const { return inPhysicsStep_ ? fixedTime_ : time_; }
  double deltaTime() const { return inPhysicsStep_ ? kFixedStep : delta_; }
  double unscaledTime() const { return unscaledTime_; }
  double unscaledDeltaTime() const { return unscaledDelta_; }
  double fixedTime() const { return fixedTime_; }
  double fixedDeltaTime() const { return kFixedStep; }
  double timeScale() const { return timeScale_; }
  void setTimeScale(double s) { timeScale_ = std::max(0.0, s); }
  int64_t frameCount() const { return frame_; }
  int64_t physicsStepCount() const { return steps_; }
  bool inPhysicsStep() const { return inPhysicsStep_; }

  // Driven by the app's frame loop.
  void beginFrame(double realDelta) {
    unscaledDelta_ = std::clamp(realDelta, 0.0, kMaxDelta);
    delta_ = unscaledDelta_ * timeScale_;
    unscaledTime_ += unscaledDelta_;
    time_ += delta_;
    accumulator_ += delta_;
    ++frame_;
  }
  // True while another physics step is due in this frame; marks the step as begun.
  bool beginPhysicsStep() {
    // A little slack so that sums of 1/60 land on the 0.02 grid as expected.
    if (timeScale_ <= 0 || accumulator_ + 1e-9 < kFixedStep) return false;
    accumulator_ -= kFixedStep;
    fixedTime_ += kFixedStep;
    ++steps_;
    inPhysicsStep_ = true;
    return true;
  }
  void endPhysicsStep() { inPhysicsStep_ = false; }

 private:
  double time_ = 0, delta_ = 0, unscaledTime_ = 0, unscaledDelta_ = 0;
  double fixedTime_ = 0, accumulator_ = 0, timeScale_ = 1;
  int64_t frame_ = 0, steps_ = 0;
  bool inPhysicsStep_ = false;
};

}  // namespace zx

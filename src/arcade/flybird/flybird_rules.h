#pragma once
// Fly bird's rules as pure functions: the fixed intervals counted in game time (obstacle groups every
// 1.5 s, a hidden tick every 0.15 s), the speed-up of the game's time scale every 100 ticks, which of the
// eight obstacle groups comes next, what a scrolling piece does at the end of its way, and the game-over
// advert draw.
#include "platform/core/random.h"

namespace zx::flybird {

// Counts whole intervals of game time. What is left over of a frame carries into the next interval, so
// the count keeps to game time at any frame rate (a frame of 1/60 s at a time scale of 1.05 is 0.0175 s,
// which no multiple of lands on 0.15).
struct IntervalTimer {
  double interval = 1;
  double timer = 0;
  // Adds a frame's game time; returns how many intervals it completed.
  int advance(double seconds);
};

// The hidden counter that speeds the game up: a tick every 0.15 s of game time, and 0.05 more time scale
// at every hundredth tick (every 15 s of game time).
struct SpeedUp {
  static constexpr double kTick = 0.15;
  static constexpr int kTicksPerStep = 100;
  static constexpr double kStep = 0.05;
  IntervalTimer timer{kTick};
  int score = 0;
  // Adds a frame's game time; returns the time scale to add (a multiple of 0.05, usually 0).
  double advance(double seconds);
};

// The obstacle group to make next: 1 to 8, each as likely.
int chooseObstacle(Random& random);

// What a scrolling piece does when it reaches the end of its way (x at or left of `end`): an obstacle
// group (tagged "GameOver") or a star is gone; scenery starts over at its start.
enum class AtEnd { Scroll, Destroy, Wrap };
AtEnd atEnd(float x, float end, bool destroyedThere);

// The game-over interstitial is asked for three times in four: an integer from 1 to 4 of at least 2.
bool drawGameOverAdvert(Random& random);

}  // namespace zx::flybird

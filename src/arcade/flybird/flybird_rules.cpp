#include "arcade/flybird/flybird_rules.h"

namespace zx::flybird {

int IntervalTimer::advance(double seconds) {
  if (interval <= 0 || seconds <= 0) return 0;
  timer += seconds;
  int n = 0;
  // A hair of slack: sums of frame times land on the interval as they should.
  while (timer + 1e-9 >= interval) {
    timer -= interval;
    ++n;
  }
  return n;
}

double SpeedUp::advance(double seconds) {
  double more = 0;
  for (int n = timer.advance(seconds); n > 0; --n) {
    ++score;
    if (score % kTicksPerStep == 0) more += kStep;
  }
  return more;
}

int chooseObstacle(Random& random) { return random.range(1, 9); }

AtEnd atEnd(float x, float end, bool destroyedThere) {
  if (x > end) return AtEnd::Scroll;
  return destroyedThere ? AtEnd::Destroy : AtEnd::Wrap;
}

bool drawGameOverAdvert(Random& random) { return random.range(1, 5) >= 2; }

}  // namespace zx::flybird

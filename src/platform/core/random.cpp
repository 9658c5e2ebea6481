/*
 * Maps raw generator output onto integer and real ranges; an integer draw may consume several
 * outputs, or none when the range is empty.
 */
#include "platform/core/random.h"

namespace zx {

int Random::range(int min, int max) {
  if (max <= min) return min;
  // Widened first because max - min can overflow an int.
  uint64_t span = uint64_t(int64_t(max) - int64_t(min));
  // Rejection sampling keeps every value equally likely.
  uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
  // With a span of 6 the limit is 4294967292, so the top four outputs are drawn again.
  uint64_t x;
  do {
    x = gen_();
  } while (x >= limit);
  return int(int64_t(min) + int64_t(x % span));
}

float Random::value() { return float(double(gen_()) / 4294967295.0); }

float Random::range(float min, float max) { return min + (max - min) * value(); }

}  // namespace zx

#pragma once
// The app's random generator. Integer ranges exclude their maximum; real ranges include both ends.
#include <cstdint>
#include <random>

namespace zx {

class Random {
 public:
  explicit Random(uint32_t seed = 0) : gen_(seed) {}
  void seed(uint32_t s) { gen_.seed(s); }

  // Uniform in [min, max); min when max <= min.
  int range(int min, int max);
  // Uniform in [min, max], both ends included.
  float range(float min, float max);
  // Uniform in [0, 1].
  float value();
  uint32_t next() { return uint32_t(gen_()); }

 private:
  std::mt19937 gen_;
};

}  // namespace zx

#include "arcade/knife/knife_sounds.h"

#include <cmath>

#include "platform/audio/instruments.h"
#include "platform/audio/sound_bank.h"

namespace zx::knife {

namespace {

using namespace synth;

// Takes out what a short low knock leaves off centre: the mean, spread over a window that is zero at both
// ends, so the clip still starts and ends silent.
void centre(Buffer& b) {
  const size_t n = b.size();
  if (n < 2) return;
  double sum = 0, weights = 0;
  for (size_t i = 0; i < n; ++i) {
    double w = std::pow(std::sin(3.14159265 * double(i) / double(n - 1)), 2);
    sum += b[i];
    weights += w;
  }
  double k = sum / weights;
  for (size_t i = 0; i < n; ++i) b[i] -= float(k * std::pow(std::sin(3.14159265 * double(i) / double(n - 1)), 2));
}

// A short low knock with a splintery click on top: steel biting into wood.
void makeThunk(Buffer& b) {
  note(b, 0, 0.05, Env{0.001f, 0.05f, 0, 0.09f}, 1.0f, sineWave(), glide(340, 170, 0.05));
  note(b, 0, 0.03, Env{0.0008f, 0.02f, 0, 0.05f}, 0.45f, sineWave(), glide(620, 300, 0.03));
  noiseBand(b, 0, 0.05, 71, 1.2f, [](double) { return 2400.0; }, [](double t) { return 0.6 * std::exp(-t / 0.006); });
  centre(b);
}

// Two detuned metal partials ringing against each other: a knife striking a knife.
void makeClang(Buffer& b) {
  for (float hz : {1480.0f, 2210.0f, 3120.0f}) partial(b, 0, hz, 0.28f, Env{0.0005f, 0.25f, 0, 0.45f}, 0.05);
  partial(b, 0, 1523, 0.2f, Env{0.0005f, 0.2f, 0, 0.4f}, 0.04);
  noiseBand(b, 0, 0.03, 73, 1.5f, [](double) { return 5200.0; }, [](double t) { return 0.5 * std::exp(-t / 0.004); });
}

// A crack and the tumbling of wooden pieces.
void makeBreak(Buffer& b) {
  noiseBand(b, 0, 0.5, 79, 1.1f, [](double t) { return 1800 - 1200 * t; }, [](double t) { return std::exp(-t / 0.12); });
  for (int i = 0; i < 4; ++i)
    note(b, 0.02 + 0.07 * i, 0.03, Env{0.001f, 0.04f, 0, 0.07f}, 0.7f - 0.12f * float(i), sineWave(),
         glide(260 - 25.0f * float(i), 110, 0.05));
  centre(b);
}

// A quick bright swish.
void makeSwish(Buffer& b) {
  noiseBand(b, 0, 0.16, 83, 1.4f, [](double t) { return 1800 + 5200 * (t / 0.16); }, [](double t) {
    double x = t / 0.16;
    return std::sin(3.14159 * x) * (1 - 0.5 * x);
  });
}

}  // namespace

void registerKnifeSounds() {
  SoundBank::add({
      {"KnifeThunk", 0.22, false, 0.7f, makeThunk},
      {"KnifeClang", 0.5, false, 0.65f, makeClang},
      {"KnifeBreak", 0.6, false, 0.7f, makeBreak},
      {"KnifeSwish", 0.18, false, 0.55f, makeSwish},
  });
}

}  // namespace zx::knife

// Rock-paper-scissors' sounds: the tap of a chosen hand and the three turn results (a fanfare, a sad
// trombone, a shrug of two notes).
#include "party/rps/rps_sounds.h"

#include <cmath>
#include <functional>

#include "platform/audio/instruments.h"
#include "platform/audio/sound_bank.h"

namespace zx {

namespace {

using namespace synth;

void makeRpsTap(Buffer& b) {
  // A quick swish that lands on a soft tap.
  noiseBand(b, 0, 0.2, 21, 1.6f, [](double t) { return 700 + 2600 * t / 0.2; }, [](double t) {
    double x = t / 0.2;
    return 0.8 * std::pow(std::sin(kPi * x), 2.0) * (1 - 0.4 * x);
  });
  knock(b, 0.13, 320, 0.9f, 0.03f, 22);
}

void makeRpsWin(Buffer& b) {
  const float notes[] = {72, 76, 79, 84, 88};  // C E G C E
  for (int i = 0; i < 5; ++i) {
    double at = 0.075 * i;
    bool last = i == 4;
    double hold = last ? 0.45 : 0.08;
    Env env{0.003f, last ? 0.35f : 0.12f, last ? 0.35f : 0.2f, last ? 0.35f : 0.12f};
    auto hz = last ? std::function<float(double)>(vibrato(midiHz(notes[i]), 12, 6, 0.15))
                   : std::function<float(double)>(fixed(midiHz(notes[i])));
    note(b, at, hold, env, 0.45f, squareWave(0.3f), hz, 4200);
    note(b, at, hold, env, 0.5f, triWave(), hz);
  }
  bell(b, 0.34, midiHz(96), 0.18f, 0.25f);
  bell(b, 0.42, midiHz(100), 0.14f, 0.25f);
}

void makeRpsLoose(Buffer& b) {
  // The sad trombone: three steps down and a long wobbling last note, each with a "wah" of the mute.
  const float notes[] = {67, 66, 65, 64};
  const double holds[] = {0.26, 0.26, 0.26, 0.75};
  double at = 0;
  for (int i = 0; i < 4; ++i) {
    bool last = i == 3;
    float hz0 = midiHz(notes[i]) / 2;  // the low register of a trombone
    Buffer tmp(holds[i] + 0.15, false);
    auto hz = [=](double t) {
      float scoop = std::exp2(-40.0f * float(std::max(0.0, 1 - t / 0.06)) / 1200.0f);
      float wobble = last ? std::exp2(35.0f * float(std::clamp((t - 0.2) / 0.3, 0.0, 1.0)) *
                                      std::sin(kTau * 5.5f * float(t)) / 1200.0f)
                          : 1.0f;
      return hz0 * scoop * wobble;
    };
    note(tmp, 0, holds[i], Env{0.03f, 0.5f, 0.8f, 0.1f}, 1.0f, sawWave(), hz);
    // The mute opens at the start of every note and closes again.
    Svf wah;
    for (size_t k = 0; k < tmp.size(); ++k) {
      double t = double(k) / kRate;
      double open = std::exp(-t / 0.18);
      if (last) open = 0.5 * open + 0.5 * (0.5 + 0.5 * std::sin(kTau * 2.75 * t - kPi / 2));
      if ((k & 15) == 0) wah.set(float(350 + 1500 * open), 1.4f);
      wah(tmp[k]);
      tmp[k] = wah.low;
    }
    b.mix(tmp, at, 1.0f);
    at += holds[i] + 0.04;
  }
}

void makeRpsDraw(Buffer& b) {
  const float notes[] = {74, 69};  // D then A: neither up nor down in mood
  for (int i = 0; i < 2; ++i) {
    Env env{0.008f, 0.25f, 0.4f, 0.12f};
    note(b, 0.2 * i, 0.14, env, 0.8f, warmSine(0.2f), fixed(midiHz(notes[i])));
    note(b, 0.2 * i, 0.14, env, 0.25f, triWave(), fixed(midiHz(notes[i])));
  }
}

}  // namespace

void registerRpsSounds() {
  static const bool added = [] {
    SoundBank::add({
        {"RPSTap", 0.32, false, 0.65f, makeRpsTap},
        {"RPSWin", 1.35, false, 0.7f, makeRpsWin},
        {"RPSLoose", 1.76, false, 0.7f, makeRpsLoose},  // the sound player's name for it, kept as spelled
        {"RPSDraw", 0.46, false, 0.6f, makeRpsDraw},
    });
    return true;
  }();
  (void)added;
}

}  // namespace zx

#pragma once
// The instruments every sound recipe is played on: notes with fixed, gliding or wavering pitch, the
// basic waves, a struck bell, filtered noise (swishes, shakers), a knock, light percussion, a pad chord
// and a bass note, and the stamps that copy a rendered sound wherever it recurs. Built on the synthesizer
// of synth.h; the recipes themselves live with the game (or the shell) whose sounds they are.
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/synth.h"

namespace zx::synth {

// A note with a fixed or gliding pitch, an envelope, and an optional gentle low-pass (two poles).
template <class Wave, class Freq>
inline void note(Buffer& b, double at, double hold, const Env& env, float gain, Wave wave, Freq hz, float lowpassHz = 0) {
  long start = std::lround(at * kRate);
  long n = std::lround(env.length(hold) * kRate);
  OnePole lp1, lp2;
  if (lowpassHz > 0) {
    lp1.setCutoff(lowpassHz);
    lp2.setCutoff(lowpassHz);
  }
  EnvRun run(env, hold);
  float p = 0;
  for (long i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    float dt = float(hz(t)) / kRate;
    float x = wave(p, dt);
    if (lowpassHz > 0) x = lp2(lp1(x));
    b.add(start + i, x * gain * run.next());
    p += dt;
    if (p >= 1) p -= 1;
  }
}

inline auto fixed(float hz) {
  return [hz](double) { return hz; };
}
// Exponential glide from f0 to f1 over `seconds`, then steady.
inline auto glide(float f0, float f1, double seconds) {
  return [=](double t) { return f0 * std::pow(f1 / f0, float(std::min(1.0, t / seconds))); };
}
// Vibrato that fades in after `delay`.
inline auto vibrato(float hz, float depthCents, float rate, double delay) {
  return [=](double t) {
    float d = float(std::clamp((t - delay) / 0.25, 0.0, 1.0));
    return hz * std::exp2(depthCents * d * std::sin(kTau * rate * float(t)) / 1200.0f);
  };
}

inline auto sineWave() {
  return [](float p, float) { return sine(p); };
}
// A sine with a touch of its octave: round and soft, but audible on small speakers.
inline auto warmSine(float octave = 0.3f) {
  return [octave](float p, float) {
    return sine(p) + octave * sine(2 * p);
  };
}
inline auto triWave() {
  return [](float p, float) { return triangle(p); };
}
inline auto squareWave(float duty = 0.5f) {
  return [duty](float p, float dt) { return square(p, dt, duty); };
}
inline auto sawWave() {
  return [](float p, float dt) { return saw(p, dt); };
}

// A bell or chime: a few partials in the ratios of a struck bar, the higher ones dying sooner.
inline void bell(Buffer& b, double at, float hz, float gain, float decay) {
  static constexpr float kRatio[] = {1.0f, 2.0f, 2.76f, 5.40f};
  static constexpr float kAmp[] = {1.0f, 0.35f, 0.22f, 0.08f};
  static constexpr float kLife[] = {1.0f, 0.6f, 0.4f, 0.22f};
  for (int k = 0; k < 4; ++k) {
    float f = hz * kRatio[k];
    if (f > kRate * 0.42f) continue;
    // Rings out over three time constants, then fades to exactly zero.
    float life = decay * kLife[k];
    partial(b, at, f, gain * kAmp[k], Env{0.0015f, life, 0.0f, 1.5f * life}, 3.0 * life);
  }
}

// Filtered noise whose band centre and level follow functions of time: swishes, whooshes, shakers. Two
// band-passes in a row keep it soft: air moving, not hiss.
template <class Centre, class Amp>
inline void noiseBand(Buffer& b, double at, double seconds, uint32_t seed, float resonance, Centre centre, Amp amp) {
  Noise noise(seed);
  Svf f1, f2;
  long start = std::lround(at * kRate);
  long n = std::lround(seconds * kRate);
  for (long i = 0; i < n; ++i) {
    double t = double(i) / kRate;
    if ((i & 15) == 0) {
      f1.set(float(centre(t)), resonance);
      f2.set(float(centre(t)), resonance);
    }
    b.add(start + i, f2(f1(noise.next())) * float(amp(t)));
  }
}

// A short knock: a couple of damped resonances (wood, plastic) and a tick of noise.
inline void knock(Buffer& b, double at, float hz, float gain, float decay, uint32_t seed) {
  note(b, at, 2 * decay, Env{0.0008f, decay, 0, decay * 5}, gain, sineWave(), glide(hz * 1.06f, hz, 0.01));
  note(b, at, decay, Env{0.0006f, decay * 0.5f, 0, decay * 2.5f}, gain * 0.45f, sineWave(), fixed(hz * 2.57f));
  noiseBand(b, at, 0.012, seed, 1.2f, [hz](double) { return hz * 3.0; },
            [gain](double t) { return gain * 0.5 * std::exp(-t / 0.0025); });
}

// Percussion of the music loops, kept light.
inline void kick(Buffer& b, double at, float gain) {
  note(b, at, 0.22, Env{0.002f, 0.11f, 0, 0.35f}, gain, sineWave(), glide(140, 48, 0.09));
}
inline void shaker(Buffer& b, double at, float gain, uint32_t seed) {
  noiseBand(b, at, 0.09, seed, 0.9f, [](double) { return 7500.0; }, [gain](double t) {
    double rise = std::min(1.0, t / 0.004);
    return gain * rise * std::exp(-t / 0.018) * std::max(0.0, 1 - t / 0.09);
  });
}
inline void snap(Buffer& b, double at, float gain, uint32_t seed) {
  noiseBand(b, at, 0.16, seed, 1.4f, [](double) { return 1900.0; }, [gain](double t) {
    double rise = std::min(1.0, t / 0.002);
    return gain * rise * std::exp(-t / 0.04) * std::max(0.0, 1 - t / 0.16);
  });
  note(b, at, 0.06, Env{0.002f, 0.03f, 0, 0.1f}, gain * 0.35f, sineWave(), glide(260, 180, 0.03));
}

// A soft pad chord: two slightly detuned saws per note, darkened by a gentle low-pass. All notes share
// one envelope and one filter (both act alike on the sum).
inline void padChord(Buffer& b, double at, double hold, const std::vector<float>& notes, float gain, float attack,
              float cutoff) {
  Env env{attack, 1.2f, 0.75f, 0.6f};
  long start = std::lround(at * kRate);
  long n = std::lround(env.length(hold) * kRate);
  std::vector<float> dt, ph;
  for (float m : notes) {
    dt.push_back(midiHz(m) * 1.0035f / kRate);
    dt.push_back(midiHz(m) / 1.0035f / kRate);
    ph.push_back(0.0f);
    ph.push_back(0.37f);
  }
  OnePole lp1, lp2;
  lp1.setCutoff(cutoff);
  lp2.setCutoff(cutoff);
  EnvRun run(env, hold);
  for (long i = 0; i < n; ++i) {
    float x = 0;
    for (size_t k = 0; k < dt.size(); ++k) {
      x += saw(ph[k], dt[k]);
      if ((ph[k] += dt[k]) >= 1) ph[k] -= 1;
    }
    b.add(start + i, lp2(lp1(x * run.next())) * gain);
  }
}

// Renders a sound once and copies it wherever it recurs: a loop repeats the same chords, bass notes and
// drum hits many times, and copying is far cheaper than synthesizing again.
class Stamps {
 public:
  template <class Make>
  void put(Buffer& into, const std::string& key, double at, float gain, double seconds, Make make) {
    auto it = cache_.find(key);
    if (it == cache_.end()) {
      Buffer one(seconds, false);
      make(one);
      it = cache_.emplace(key, std::move(one)).first;
    }
    into.mix(it->second, at, gain);
  }

 private:
  std::map<std::string, Buffer> cache_;
};

// A round electric-bass note.
inline void bassNote(Buffer& b, double at, double hold, float midi, float gain) {
  note(b, at, hold, Env{0.006f, 0.3f, 0.45f, 0.07f}, gain, warmSine(0.35f), fixed(midiHz(midi)));
  note(b, at, hold, Env{0.004f, 0.08f, 0.1f, 0.06f}, gain * 0.25f, triWave(), fixed(midiHz(midi) * 2));
}

}  // namespace zx::synth

#include "platform/audio/sound_bank.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <stop_token>
#include <thread>

#include "platform/audio/synth.h"

namespace zx {

using namespace synth;

namespace {

// ---------------------------------------------------------------------------------------------------
// Building blocks shared by the recipes.

// A note with a fixed or gliding pitch, an envelope, and an optional gentle low-pass (two poles).
template <class Wave, class Freq>
void note(Buffer& b, double at, double hold, const Env& env, float gain, Wave wave, Freq hz, float lowpassHz = 0) {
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

auto fixed(float hz) {
  return [hz](double) { return hz; };
}
// Exponential glide from f0 to f1 over `seconds`, then steady.
auto glide(float f0, float f1, double seconds) {
  return [=](double t) { return f0 * std::pow(f1 / f0, float(std::min(1.0, t / seconds))); };
}
// Vibrato that fades in after `delay`.
auto vibrato(float hz, float depthCents, float rate, double delay) {
  return [=](double t) {
    float d = float(std::clamp((t - delay) / 0.25, 0.0, 1.0));
    return hz * std::exp2(depthCents * d * std::sin(kTau * rate * float(t)) / 1200.0f);
  };
}

auto sineWave() {
  return [](float p, float) { return sine(p); };
}
// A sine with a touch of its octave: round and soft, but audible on small speakers.
auto warmSine(float octave = 0.3f) {
  return [octave](float p, float) {
    return sine(p) + octave * sine(2 * p);
  };
}
auto triWave() {
  return [](float p, float) { return triangle(p); };
}
auto squareWave(float duty = 0.5f) {
  return [duty](float p, float dt) { return square(p, dt, duty); };
}
auto sawWave() {
  return [](float p, float dt) { return saw(p, dt); };
}

// A bell or chime: a few partials in the ratios of a struck bar, the higher ones dying sooner.
void bell(Buffer& b, double at, float hz, float gain, float decay) {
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
void noiseBand(Buffer& b, double at, double seconds, uint32_t seed, float resonance, Centre centre, Amp amp) {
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
void knock(Buffer& b, double at, float hz, float gain, float decay, uint32_t seed) {
  note(b, at, 2 * decay, Env{0.0008f, decay, 0, decay * 5}, gain, sineWave(), glide(hz * 1.06f, hz, 0.01));
  note(b, at, decay, Env{0.0006f, decay * 0.5f, 0, decay * 2.5f}, gain * 0.45f, sineWave(), fixed(hz * 2.57f));
  noiseBand(b, at, 0.012, seed, 1.2f, [hz](double) { return hz * 3.0; },
            [gain](double t) { return gain * 0.5 * std::exp(-t / 0.0025); });
}

// Percussion of the music loops, kept light.
void kick(Buffer& b, double at, float gain) {
  note(b, at, 0.22, Env{0.002f, 0.11f, 0, 0.35f}, gain, sineWave(), glide(140, 48, 0.09));
}
void shaker(Buffer& b, double at, float gain, uint32_t seed) {
  noiseBand(b, at, 0.09, seed, 0.9f, [](double) { return 7500.0; }, [gain](double t) {
    double rise = std::min(1.0, t / 0.004);
    return gain * rise * std::exp(-t / 0.018) * std::max(0.0, 1 - t / 0.09);
  });
}
void snap(Buffer& b, double at, float gain, uint32_t seed) {
  noiseBand(b, at, 0.16, seed, 1.4f, [](double) { return 1900.0; }, [gain](double t) {
    double rise = std::min(1.0, t / 0.002);
    return gain * rise * std::exp(-t / 0.04) * std::max(0.0, 1 - t / 0.16);
  });
  note(b, at, 0.06, Env{0.002f, 0.03f, 0, 0.1f}, gain * 0.35f, sineWave(), glide(260, 180, 0.03));
}

// A soft pad chord: two slightly detuned saws per note, darkened by a gentle low-pass. All notes share
// one envelope and one filter (both act alike on the sum).
void padChord(Buffer& b, double at, double hold, const std::vector<float>& notes, float gain, float attack,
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
void bassNote(Buffer& b, double at, double hold, float midi, float gain) {
  note(b, at, hold, Env{0.006f, 0.3f, 0.45f, 0.07f}, gain, warmSine(0.35f), fixed(midiHz(midi)));
  note(b, at, hold, Env{0.004f, 0.08f, 0.1f, 0.06f}, gain * 0.25f, triWave(), fixed(midiHz(midi) * 2));
}

// ---------------------------------------------------------------------------------------------------
// Effects.

void makeButtonClick(Buffer& b) {
  note(b, 0, 0.06, Env{0.0015f, 0.03f, 0, 0.07f}, 1.0f, warmSine(0.15f), glide(1150, 620, 0.035));
  noiseBand(b, 0, 0.01, 11, 1.0f, [](double) { return 3200.0; },
            [](double t) { return 0.25 * std::exp(-t / 0.002); });
}

void makePop(Buffer& b) {
  note(b, 0, 0.07, Env{0.002f, 0.035f, 0, 0.09f}, 1.0f, sineWave(), glide(380, 1300, 0.05));
}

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

void makeCardTap(Buffer& b) { knock(b, 0, 760, 1.0f, 0.028f, 31); }

void makeCardFlip(Buffer& b) {
  noiseBand(b, 0, 0.13, 41, 1.1f, [](double t) { return 1400 + 3800 * t / 0.13; }, [](double t) {
    double x = t / 0.13;
    return 0.7 * std::pow(std::sin(kPi * x), 2.0);
  });
  knock(b, 0.1, 900, 0.55f, 0.02f, 42);
}

void makeMatch(Buffer& b) {
  const float notes[] = {79, 84, 88};  // G C E, chimed
  for (int i = 0; i < 3; ++i) bell(b, 0.07 * i, midiHz(notes[i]), i == 2 ? 0.9f : 0.7f, 0.3f);
}

void makeCorrect(Buffer& b) {
  note(b, 0, 0.07, Env{0.002f, 0.15f, 0.3f, 0.06f}, 0.7f, warmSine(0.4f), fixed(midiHz(84)));
  note(b, 0.1, 0.2, Env{0.002f, 0.3f, 0.3f, 0.25f}, 0.8f, warmSine(0.4f), fixed(midiHz(91)));
  bell(b, 0.1, midiHz(91), 0.3f, 0.3f);
}

void makeWrong(Buffer& b) {
  note(b, 0, 0.14, Env{0.008f, 0.3f, 0.7f, 0.04f}, 0.7f, squareWave(), fixed(midiHz(55)), 1300);
  note(b, 0.2, 0.26, Env{0.008f, 0.4f, 0.7f, 0.08f}, 0.7f, squareWave(), fixed(midiHz(51)), 1100);
}

void makeCoinCollect(Buffer& b) {
  note(b, 0, 0.065, Env{0.002f, 0.3f, 0.8f, 0.015f}, 0.6f, squareWave(), fixed(midiHz(83)), 5000);
  note(b, 0.075, 0.06, Env{0.002f, 0.18f, 0.0f, 0.3f}, 0.6f, squareWave(), fixed(midiHz(88)), 5000);
  bell(b, 0.075, midiHz(88), 0.25f, 0.2f);
}

void makeCoinsCount(Buffer& b) {
  note(b, 0, 0.04, Env{0.001f, 0.02f, 0, 0.06f}, 0.8f, sineWave(), fixed(midiHz(96)));
  note(b, 0, 0.024, Env{0.001f, 0.012f, 0, 0.04f}, 0.4f, sineWave(), fixed(midiHz(103)));
}

void makeWheelTick(Buffer& b) {
  note(b, 0, 0.01, Env{0.0005f, 0.005f, 0, 0.03f}, 0.9f, sineWave(), fixed(2300));
  noiseBand(b, 0, 0.01, 51, 0.8f, [](double) { return 5000.0; },
            [](double t) { return 0.6 * std::exp(-t / 0.0015); });
}

void makeWheelWin(Buffer& b) {
  const float run[] = {67, 72, 76, 79};
  for (int i = 0; i < 4; ++i)
    note(b, 0.08 * i, 0.06, Env{0.004f, 0.2f, 0.5f, 0.06f}, 0.35f, sawWave(), fixed(midiHz(run[i])), 2800);
  const float chord[] = {72, 76, 79, 84};
  for (float n : chord) {
    note(b, 0.34, 0.75, Env{0.01f, 0.5f, 0.55f, 0.4f}, 0.22f, sawWave(), vibrato(midiHz(n), 8, 5.5f, 0.2), 3200);
    note(b, 0.34, 0.75, Env{0.01f, 0.5f, 0.55f, 0.4f}, 0.2f, triWave(), fixed(midiHz(n)));
  }
  bell(b, 0.34, midiHz(96), 0.2f, 0.35f);
  bell(b, 0.5, midiHz(100), 0.16f, 0.35f);
  bell(b, 0.66, midiHz(103), 0.14f, 0.35f);
}

void makeBingoCall(Buffer& b) {
  bell(b, 0, midiHz(76), 0.9f, 0.33f);
  bell(b, 0.32, midiHz(72), 0.9f, 0.38f);
}

void makeCountdown(Buffer& b) {
  note(b, 0, 0.13, Env{0.005f, 0.5f, 0.85f, 0.06f}, 0.9f, warmSine(0.15f), fixed(880));
}

void makeTimeUp(Buffer& b) {
  note(b, 0, 0.09, Env{0.004f, 0.5f, 0.85f, 0.04f}, 0.7f, squareWave(), fixed(midiHz(84)), 2600);
  note(b, 0.17, 0.09, Env{0.004f, 0.5f, 0.85f, 0.04f}, 0.7f, squareWave(), fixed(midiHz(84)), 2600);
  note(b, 0.34, 0.45, Env{0.004f, 0.6f, 0.7f, 0.15f}, 0.7f, squareWave(), fixed(midiHz(79)), 2200);
}

void makeGameOver(Buffer& b) {
  const float notes[] = {72, 67, 63, 60};  // C G Eb C, slowly down in minor
  for (int i = 0; i < 4; ++i) {
    bool last = i == 3;
    double hold = last ? 0.7 : 0.22;
    auto hz = last ? std::function<float(double)>(vibrato(midiHz(notes[i]), 18, 5, 0.2))
                   : std::function<float(double)>(fixed(midiHz(notes[i])));
    Env env{0.01f, last ? 0.8f : 0.3f, 0.5f, last ? 0.35f : 0.1f};
    note(b, 0.3 * i, hold, env, 0.55f, triWave(), hz);
    note(b, 0.3 * i, hold, env, 0.3f, sawWave(), hz, 1200);
  }
}

void makeVictory(Buffer& b) {
  // Ta-da-da-daa: a short brass call, then a held major chord with chimes on top.
  struct N {
    double at, hold;
    float midi;
  };
  const N call[] = {{0, 0.08, 67}, {0.12, 0.08, 72}, {0.24, 0.08, 76}, {0.36, 0.22, 79},
                    {0.62, 0.08, 76}, {0.74, 1.0, 79}};
  for (const N& n : call) {
    Env env{0.012f, 0.4f, 0.7f, n.hold > 0.5 ? 0.45f : 0.06f};
    auto hz = vibrato(midiHz(n.midi), n.hold > 0.5 ? 10.0f : 0.0f, 5.5f, 0.25);
    note(b, n.at, n.hold, env, 0.42f, sawWave(), hz, 3000);
    note(b, n.at, n.hold, env, 0.3f, triWave(), hz);
  }
  padChord(b, 0.74, 1.0, {60, 64, 67, 72}, 0.07f, 0.05f, 2400);
  bassNote(b, 0.74, 0.9, 48, 0.45f);
  bell(b, 0.78, midiHz(91), 0.16f, 0.4f);
  bell(b, 0.98, midiHz(96), 0.14f, 0.4f);
  bell(b, 1.18, midiHz(100), 0.12f, 0.4f);
}

void makeWhoosh(Buffer& b) {
  noiseBand(b, 0, 0.48, 61, 1.3f, [](double t) {
    double x = t / 0.48;
    return 350 + 2600 * std::sin(kPi * std::pow(x, 0.8));
  }, [](double t) {
    double x = t / 0.48;
    return std::pow(std::sin(kPi * x), 2.0) * (1 - 0.3 * x);
  });
}

// ---------------------------------------------------------------------------------------------------
// Music loops. Both are written as notes on a beat grid and rendered into a wrapping buffer, so the
// tails of the last bar ring on into the first and the loop has no seam.

constexpr double kMenuBpm = 104, kGameBpm = 80;
constexpr int kMenuBars = 8, kGameBars = 8;
constexpr double loopSeconds(double bpm, int bars) { return bars * 4 * 60.0 / bpm; }

struct Step {
  double beat, beats;
  float midi;
};

void makeMenuMusic(Buffer& b) {
  const double beat = 60.0 / kMenuBpm;
  // C | G | Am | F | C | G | F | G
  const float roots[] = {48, 43, 45, 41, 48, 43, 41, 43};
  const std::vector<float> chords[] = {{60, 64, 67}, {59, 62, 67}, {60, 64, 69}, {60, 65, 69},
                                       {60, 64, 67}, {59, 62, 67}, {60, 65, 69}, {59, 62, 67}};
  const Step melody[] = {
      {0, 1, 76},    {1, 1, 79},    {2, 1, 84},    {3, 0.5, 79},  {3.5, 0.5, 76},             // C
      {4, 1, 74},    {5, 1, 79},    {6, 1.5, 83},  {7.5, 0.5, 81},                            // G
      {8, 1, 84},    {9, 0.5, 83},  {9.5, 0.5, 81}, {10, 1, 76},  {11, 1, 81},                // Am
      {12, 1.5, 81}, {13.5, 0.5, 79}, {14, 1, 77}, {15, 1, 72},                               // F
      {16, 0.5, 76}, {16.5, 0.5, 79}, {17, 1, 84}, {18, 1, 88}, {19, 0.5, 86}, {19.5, 0.5, 84},  // C
      {20, 1, 83},   {21, 1, 86},   {22, 2, 79},                                              // G
      {24, 1, 81},   {25, 0.5, 84}, {25.5, 0.5, 81}, {26, 1, 77}, {27, 1, 81},                // F
      {28, 1, 79},   {29, 0.5, 83}, {29.5, 0.5, 86}, {30, 1, 79},                             // G
  };

  Buffer lead(b.size() / double(kRate), true);
  uint32_t seed = 100;
  for (const Step& s : melody)
    pluck(lead, s.beat * beat, s.beats * beat * 0.9, midiHz(s.midi), 0.5f, 0.55f, ++seed);
  echo(lead, beat * 0.75, 0.3f, 0.35f);
  b.mix(lead, 0, 1.0f);

  Stamps stamps;
  for (int bar = 0; bar < kMenuBars; ++bar) {
    double t0 = bar * 4 * beat;
    const auto& chord = chords[bar];
    std::string name = std::to_string(int(chord[0])) + "/" + std::to_string(int(chord[1])) + "/" +
                       std::to_string(int(chord[2]));
    stamps.put(b, "pad" + name, t0, 1.0f, 4 * beat + 0.4,
               [&](Buffer& one) { padChord(one, 0, 4 * beat - 0.3, chord, 0.045f, 0.12f, 1500); });
    // Off-beat plucked chord stabs keep it bouncy.
    stamps.put(b, "stab" + name, t0, 1.0f, 4 * beat + 0.4, [&](Buffer& one) {
      for (int k = 0; k < 4; ++k)
        for (float n : chord) pluck(one, (k + 0.5) * beat, beat * 0.3, midiHz(n), 0.09f, 0.3f, ++seed, 0.993f);
    });
    float r = roots[bar];
    const struct {
      double beat, beats;
      float step, gain;
    } bass[] = {{0, 0.9, 0, 0.5f}, {1.5, 0.4, 7, 0.38f}, {2, 0.9, 0, 0.45f}, {3, 0.4, 12, 0.35f}, {3.5, 0.4, 7, 0.35f}};
    for (const auto& n : bass)
      stamps.put(b, "bass" + std::to_string(int(r + n.step)) + (n.beats > 0.5 ? "L" : "S"), t0 + n.beat * beat,
                 n.gain, n.beats * beat + 0.1, [&](Buffer& one) { bassNote(one, 0, n.beats * beat, r + n.step, 1.0f); });
    stamps.put(b, "kick", t0, 0.55f, 0.6, [](Buffer& one) { kick(one, 0, 1.0f); });
    stamps.put(b, "kick", t0 + 2 * beat, 0.45f, 0.6, [](Buffer& one) { kick(one, 0, 1.0f); });
    stamps.put(b, "snap", t0 + beat, 0.16f, 0.2, [](Buffer& one) { snap(one, 0, 1.0f, 7); });
    stamps.put(b, "snap", t0 + 3 * beat, 0.16f, 0.2, [](Buffer& one) { snap(one, 0, 1.0f, 7); });
    for (int e = 0; e < 8; ++e)
      stamps.put(b, "shaker" + std::to_string(e % 4), t0 + e * beat / 2, e % 2 ? 0.11f : 0.06f, 0.1,
                 [e](Buffer& one) { shaker(one, 0, 1.0f, 900 + uint32_t(e % 4)); });
  }
}

void makeGameMusic(Buffer& b) {
  const double beat = 60.0 / kGameBpm;
  // Fmaj7 | Dm7 | Bbmaj7 | C | Fmaj7 | Dm7 | Gm7 | C7
  const float roots[] = {41, 38, 46, 48, 41, 38, 43, 48};
  const std::vector<float> chords[] = {{57, 60, 64, 65}, {57, 60, 62, 65}, {58, 62, 65, 69}, {55, 60, 64, 67},
                                       {57, 60, 64, 65}, {57, 60, 62, 65}, {58, 62, 65, 67}, {58, 60, 64, 67}};
  const int arp[] = {0, 1, 2, 3, 2, 1, 2, 3};

  Buffer bells(b.size() / double(kRate), true);
  // The arpeggio repeats a handful of pitches: each bell is struck once here and copied where it sounds.
  std::map<float, Buffer> struck;
  auto strike = [&](double at, float midi, float gain) {
    auto it = struck.find(midi);
    if (it == struck.end()) {
      Buffer one(1.6, false);
      bell(one, 0, midiHz(midi), 1.0f, 0.35f);
      it = struck.emplace(midi, std::move(one)).first;
    }
    bells.mix(it->second, at, gain);
  };
  Stamps stamps;
  for (int bar = 0; bar < kGameBars; ++bar) {
    double t0 = bar * 4 * beat;
    const auto& chord = chords[bar];
    std::string name;
    for (float n : chord) name += std::to_string(int(n)) + "/";
    stamps.put(b, "pad" + name, t0, 1.0f, 4 * beat + 0.3,
               [&](Buffer& one) { padChord(one, 0, 4 * beat - 0.4, chord, 0.04f, 0.6f, 1100); });
    float r = roots[bar], r2 = roots[bar] + (bar % 2 ? 7 : 12);
    stamps.put(b, "bassL" + std::to_string(int(r)), t0, 0.5f, 1.8 * beat + 0.1,
               [&](Buffer& one) { bassNote(one, 0, 1.8 * beat, r, 1.0f); });
    stamps.put(b, "bassS" + std::to_string(int(r2)), t0 + 2.5 * beat, 0.35f, 1.2 * beat + 0.1,
               [&](Buffer& one) { bassNote(one, 0, 1.2 * beat, r2, 1.0f); });
    for (int e = 0; e < 8; ++e) {
      float n = chord[size_t(arp[e])] + 12;
      strike(t0 + e * beat / 2, n, e == 0 ? 0.16f : 0.11f);
    }
    for (int e = 1; e < 8; e += 2)
      stamps.put(b, "shaker" + std::to_string(e), t0 + e * beat / 2, 0.05f, 0.1,
                 [e](Buffer& one) { shaker(one, 0, 1.0f, 500 + uint32_t(e)); });
    stamps.put(b, "kick", t0, 0.3f, 0.6, [](Buffer& one) { kick(one, 0, 1.0f); });
  }
  echo(bells, beat * 1.5, 0.35f, 0.4f, 2500);
  b.mix(bells, 0, 1.0f);
}

// ---------------------------------------------------------------------------------------------------
// The bank.

struct Recipe {
  const char* name;
  double seconds;
  bool loop;
  float peak;  // loudest sample, as a fraction of full scale
  void (*make)(Buffer&);
};

// Effects peak a few dB under full scale, quick UI sounds a little lower; the music sits under the
// effects so they stay clear over it.
const Recipe kRecipes[] = {
    {"AllButtonClick", 0.125, false, 0.55f, makeButtonClick},
    {"RPSTap", 0.32, false, 0.65f, makeRpsTap},
    {"RPSWin", 1.35, false, 0.7f, makeRpsWin},
    {"RPSLoose", 1.76, false, 0.7f, makeRpsLoose},
    {"RPSDraw", 0.46, false, 0.6f, makeRpsDraw},
    {"MemoryAlphabetTap", 0.18, false, 0.6f, makeCardTap},
    {"CardFlip", 0.23, false, 0.55f, makeCardFlip},
    {"Match", 1.36, false, 0.65f, makeMatch},
    {"Correct", 1.25, false, 0.65f, makeCorrect},
    {"Wrong", 0.58, false, 0.6f, makeWrong},
    {"CoinCollect", 0.85, false, 0.6f, makeCoinCollect},
    {"CoinsCount", 0.095, false, 0.45f, makeCoinsCount},
    {"WheelTick", 0.05, false, 0.5f, makeWheelTick},
    {"WheelWin", 1.95, false, 0.7f, makeWheelWin},
    {"BingoCall", 2.0, false, 0.7f, makeBingoCall},
    {"Countdown", 0.22, false, 0.5f, makeCountdown},
    {"TimeUp", 0.94, false, 0.65f, makeTimeUp},
    {"GameOver", 1.94, false, 0.7f, makeGameOver},
    {"Victory", 2.7, false, 0.75f, makeVictory},
    {"Whoosh", 0.47, false, 0.6f, makeWhoosh},
    {"Pop", 0.15, false, 0.6f, makePop},
    {"MenuMusic", loopSeconds(kMenuBpm, kMenuBars), true, 0.5f, makeMenuMusic},
    {"GameMusic", loopSeconds(kGameBpm, kGameBars), true, 0.45f, makeGameMusic},
};

std::vector<int16_t> toPcm(const Buffer& b) {
  std::vector<int16_t> out(b.size());
  for (size_t i = 0; i < b.size(); ++i) {
    float v = std::clamp(b[i], -1.0f, 1.0f) * 32767.0f;
    out[i] = int16_t(v >= 0 ? int(v + 0.5f) : int(v - 0.5f));
  }
  return out;
}

std::shared_ptr<const SoundClip> synthesize(const Recipe& r) {
  Buffer b(r.seconds, r.loop);
  r.make(b);
  removeDc(b);
  normalize(b, r.peak, r.loop ? 0.2f : 0.3f);
  if (!r.loop) fadeEdges(b);
  auto clip = std::make_shared<SoundClip>();
  clip->name = r.name;
  clip->loop = r.loop;
  clip->samples = toPcm(b);
  return clip;
}

// Plays the clip `pitch` times faster: cubic interpolation between the original samples. A loop keeps
// a whole number of samples per round and reads around its joint, so it stays seamless.
std::shared_ptr<const SoundClip> resample(const SoundClip& in, float pitch) {
  auto out = std::make_shared<SoundClip>();
  out->name = in.name;
  out->loop = in.loop;
  out->pitch = pitch;
  const auto& s = in.samples;
  long n = long(s.size());
  if (n == 0) return out;
  long m = std::max(1L, long(std::lround(double(n) / pitch)));
  double step = in.loop ? double(n) / double(m) : double(pitch);
  auto at = [&](long i) -> float {
    if (in.loop) {
      i %= n;
      if (i < 0) i += n;
      return s[size_t(i)];
    }
    return (i >= 0 && i < n) ? s[size_t(i)] : 0.0f;
  };
  out->samples.resize(size_t(m));
  for (long j = 0; j < m; ++j) {
    double pos = double(j) * step;
    long i = long(pos);
    float f = float(pos - double(i));
    float y0 = at(i - 1), y1 = at(i), y2 = at(i + 1), y3 = at(i + 2);
    float c1 = 0.5f * (y2 - y0);
    float c2 = y0 - 2.5f * y1 + 2 * y2 - 0.5f * y3;
    float c3 = 0.5f * (y3 - y0) + 1.5f * (y1 - y2);
    float y = ((c3 * f + c2) * f + c1) * f + y1;
    out->samples[size_t(j)] = int16_t(std::lrint(std::clamp(y, -32768.0f, 32767.0f)));
  }
  return out;
}

struct Entry {
  const Recipe* recipe;
  std::once_flag once;
  std::shared_ptr<const SoundClip> clip;
  std::atomic<bool> made{false};
};

struct Bank {
  Bank() {
    for (const Recipe& r : kRecipes) {
      auto e = std::make_unique<Entry>();
      e->recipe = &r;
      index.emplace(r.name, entries.size());
      names.emplace_back(r.name);
      entries.push_back(std::move(e));
    }
  }
  Entry* find(std::string_view name) {
    auto it = index.find(name);
    return it == index.end() ? nullptr : entries[it->second].get();
  }
  const std::shared_ptr<const SoundClip>& base(Entry& e) {
    std::call_once(e.once, [&] {
      e.clip = synthesize(*e.recipe);
      e.made = true;
    });
    return e.clip;
  }

  std::vector<std::unique_ptr<Entry>> entries;
  std::map<std::string, size_t, std::less<>> index;
  std::vector<std::string> names;
  std::mutex pitchedMutex;
  std::map<std::pair<const Entry*, int>, std::shared_ptr<const SoundClip>> pitched;
  std::mutex backgroundMutex;
  // Last member: at exit the workers are stopped and joined before the clips they fill go away.
  std::jthread background[2];
};

Bank& bank() {
  static Bank b;
  return b;
}

}  // namespace

double SoundClip::seconds() const { return double(samples.size()) / SoundBank::kSampleRate; }

bool SoundBank::has(std::string_view name) { return bank().find(name) != nullptr; }

const std::vector<std::string>& SoundBank::names() { return bank().names; }

float SoundBank::roundPitch(float pitch) {
  if (!(pitch > 0)) pitch = 1.0f;  // also NaN
  pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
  return float(std::lround(pitch * 100.0f)) / 100.0f;
}

double SoundBank::duration(std::string_view name, float pitch) {
  Entry* e = bank().find(name);
  if (!e) return -1;
  double n = std::lround(e->recipe->seconds * kSampleRate);
  return std::max(1.0, double(std::lround(n / roundPitch(pitch)))) / kSampleRate;
}

bool SoundBank::loops(std::string_view name) {
  Entry* e = bank().find(name);
  return e && e->recipe->loop;
}

std::shared_ptr<const SoundClip> SoundBank::clip(std::string_view name, float pitch) {
  Bank& bk = bank();
  Entry* e = bk.find(name);
  if (!e) return nullptr;
  const auto& base = bk.base(*e);
  float p = roundPitch(pitch);
  if (p == 1.0f) return base;
  std::lock_guard lock(bk.pitchedMutex);
  auto& slot = bk.pitched[{e, int(std::lround(p * 100.0f))}];
  if (!slot) slot = resample(*base, p);
  return slot;
}

bool SoundBank::ready(std::string_view name, float pitch) {
  Bank& bk = bank();
  Entry* e = bk.find(name);
  if (!e || !e->made) return false;
  float p = roundPitch(pitch);
  if (p == 1.0f) return true;
  std::lock_guard lock(bk.pitchedMutex);
  return bk.pitched.count({e, int(std::lround(p * 100.0f))}) > 0;
}

size_t SoundBank::pitchedCopies() {
  Bank& bk = bank();
  std::lock_guard lock(bk.pitchedMutex);
  return bk.pitched.size();
}

void SoundBank::prepareInBackground() {
  Bank& bk = bank();
  std::lock_guard lock(bk.backgroundMutex);
  if (bk.background[0].joinable()) return;
  // Two workers: each starts with one of the music loops (the largest clips, and the first thing a screen
  // plays), then works through the effects from opposite ends. A clip one of them is making is waited
  // for, never made twice.
  std::vector<Entry*> loops, effects;
  for (auto& e : bk.entries) (e->recipe->loop ? loops : effects).push_back(e.get());
  for (int w = 0; w < 2; ++w) {
    std::vector<Entry*> order;
    for (size_t i = 0; i < loops.size(); ++i) order.push_back(loops[(i + size_t(w)) % loops.size()]);
    if (w == 0) order.insert(order.end(), effects.begin(), effects.end());
    else order.insert(order.end(), effects.rbegin(), effects.rend());
    bk.background[w] = std::jthread([&bk, order](std::stop_token stop) {
      for (Entry* e : order) {
        if (stop.stop_requested()) return;
        bk.base(*e);
      }
    });
  }
}

bool SoundBank::writeWav(const SoundClip& clip, const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": " + why;
    return false;
  };
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return fail(std::strerror(errno));
  auto u32 = [&](uint32_t v) {
    unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    std::fwrite(b, 1, 4, f);
  };
  auto u16 = [&](uint16_t v) {
    unsigned char b[2] = {uint8_t(v), uint8_t(v >> 8)};
    std::fwrite(b, 1, 2, f);
  };
  uint32_t bytes = uint32_t(clip.samples.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  u32(36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kSampleRate);
  u32(kSampleRate * 2);
  u16(2);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(bytes);
  for (int16_t s : clip.samples) u16(uint16_t(s));
  bool ok = !std::ferror(f);
  if (std::fclose(f) != 0) ok = false;
  return ok ? true : fail("write failed");
}

}  // namespace zx

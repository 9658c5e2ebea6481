#pragma once
// The small synthesizer the sound bank builds its clips with: a float buffer (which can wrap around for
// seamless loops), oscillators, envelopes, filters, a deterministic noise source and a plucked string.
// Everything is mono at one sample rate; a clip is rendered once, then kept as 16-bit samples.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace zx::synth {

constexpr int kRate = 44100;
constexpr float kPi = 3.14159265358979f;
constexpr float kTau = 2.0f * kPi;

inline float midiHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }
inline float dbGain(float db) { return std::pow(10.0f, db / 20.0f); }

// Samples of a clip under construction. A wrapping buffer is a loop: whatever is written past its end
// lands at its start, so notes that ring over the loop point continue seamlessly into the next round.
class Buffer {
 public:
  Buffer(double seconds, bool wrap) : s_(size_t(std::lround(seconds * kRate)), 0.0f), wrap_(wrap) {}
  size_t size() const { return s_.size(); }
  bool wraps() const { return wrap_; }
  void add(long i, float v) {
    long n = long(s_.size());
    if (wrap_) {
      while (i >= n) i -= n;
      while (i < 0) i += n;
      s_[size_t(i)] += v;
    } else if (i >= 0 && i < n) {
      s_[size_t(i)] += v;
    }
  }
  float& operator[](size_t i) { return s_[i]; }
  float operator[](size_t i) const { return s_[i]; }
  std::vector<float>& data() { return s_; }
  const std::vector<float>& data() const { return s_; }
  // Mixes another buffer in at `at` seconds.
  void mix(const Buffer& other, double at, float gain) {
    long n = long(s_.size()), m = long(other.size());
    long o = std::lround(at * kRate);
    if (n == 0) return;
    if (wrap_) {
      long j = o % n;
      if (j < 0) j += n;
      for (long i = 0; i < m; ++i) {
        s_[size_t(j)] += other.s_[size_t(i)] * gain;
        if (++j == n) j = 0;
      }
    } else {
      for (long i = std::max(0L, -o); i < m && o + i < n; ++i) s_[size_t(o + i)] += other.s_[size_t(i)] * gain;
    }
  }

 private:
  std::vector<float> s_;
  bool wrap_;
};

// Deterministic white noise in -1..1, so every run builds the identical clip.
class Noise {
 public:
  explicit Noise(uint32_t seed) : x_(seed ? seed : 0x9e3779b9u) {}
  float next() {
    x_ ^= x_ << 13;
    x_ ^= x_ >> 17;
    x_ ^= x_ << 5;
    return float(int32_t(x_)) * (1.0f / 2147483648.0f);
  }

 private:
  uint32_t x_;
};

// Envelope of a note held for `hold` seconds: a smooth rise over `attack`, an exponential fall with time
// constant `decay` towards `sustain`, and after the hold a fall to exactly zero over `release`.
struct Env {
  float attack = 0.004f;
  float decay = 0.25f;
  float sustain = 0.0f;
  float release = 0.04f;

  double length(double hold) const { return hold + release; }
};

// Walks an envelope sample by sample (cheap: no exponentials per sample).
class EnvRun {
 public:
  EnvRun(const Env& e, double hold)
      : attackN_(std::max(1L, std::lround(e.attack * kRate))),
        holdN_(std::lround(hold * kRate)),
        releaseN_(std::max(1L, std::lround(e.release * kRate))),
        k_(e.decay > 0 ? std::exp(-1.0f / (e.decay * kRate)) : 1.0f),
        sustain_(e.sustain) {}
  float next() {
    float v;
    if (i_ < holdN_) {
      if (i_ < attackN_) {
        float x = float(i_) / float(attackN_);
        v = x * x * (3 - 2 * x);
      } else {
        v = sustain_ + (1 - sustain_) * fall_;
        fall_ *= k_;
      }
      last_ = v;
    } else {
      float r = float(i_ - holdN_) / float(releaseN_);
      float k = r >= 1 ? 0.0f : 1 - r;
      v = last_ * k * k;
    }
    ++i_;
    return v;
  }

 private:
  long attackN_, holdN_, releaseN_;
  float k_, sustain_;
  float fall_ = 1, last_ = 0;
  long i_ = 0;
};

// Band-limited oscillators on a phase in [0, 1). `dt` is the phase step (frequency / rate); the
// polyBLEP correction removes the aliasing that makes naive square and saw waves harsh.
inline float polyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}
// sin(2 pi p) for any p, by a polynomial on a quarter turn (error below 4e-6, several times faster than
// the library sine, which matters when a music loop runs millions of oscillator samples).
inline float sine(float p) {
  float t = p - float(long(p));
  if (t < 0) t += 1;
  if (t >= 0.5f) t -= 1;  // -0.5 .. 0.5 turns
  if (t > 0.25f) t = 0.5f - t;
  if (t < -0.25f) t = -0.5f - t;
  float x = kTau * t, x2 = x * x;
  return x * (1 + x2 * (-1.0f / 6 + x2 * (1.0f / 120 + x2 * (-1.0f / 5040 + x2 * (1.0f / 362880)))));
}
inline float triangle(float p) { return 1 - 4 * std::fabs(p - 0.5f); }
inline float saw(float p, float dt) { return 2 * p - 1 - polyBlep(p, dt); }
inline float square(float p, float dt, float duty = 0.5f) {
  float q = p + (1 - duty);
  q -= std::floor(q);
  // Less the mean of a pulse of this width, so narrow pulses carry no offset.
  return (p < duty ? 1.0f : -1.0f) + polyBlep(p, dt) - polyBlep(q, dt) - (2 * duty - 1);
}

// One-pole low-pass (smooths), and a state-variable filter with low-, band- and high-pass outputs.
struct OnePole {
  float y = 0, a = 1;
  void setCutoff(float hz) { a = 1 - std::exp(-kTau * std::min(hz, kRate * 0.45f) / kRate); }
  float operator()(float x) { return y += a * (x - y); }
};

struct Svf {
  float low = 0, band = 0, f = 0.1f, q = 1.0f;
  void set(float hz, float resonance) {
    f = 2 * std::sin(kPi * std::clamp(hz, 20.0f, kRate * 0.16f) / kRate);
    q = 1.0f / std::max(0.5f, resonance);
  }
  // Runs one sample; returns the band-pass output (the others are left in low and high).
  float high = 0;
  float operator()(float x) {
    low += f * band;
    high = x - low - q * band;
    band += f * high;
    return band;
  }
};

// A plucked string (Karplus-Strong): a burst of filtered noise circulating in a delay line one period
// long, losing a little brightness each round. `brightness` 0..1 shapes the burst and the damping.
inline void pluck(Buffer& b, double at, double hold, float hz, float gain, float brightness, uint32_t seed,
                  float ring = 0.9965f) {
  float period = float(kRate) / hz;
  size_t len = size_t(period) + 2;
  std::vector<float> line(len, 0.0f);
  Noise noise(seed);
  OnePole shape;
  shape.setCutoff(600 + 7000 * brightness);
  for (size_t i = 0; i < len; ++i) line[i] = shape(noise.next());
  float mean = 0;
  for (float v : line) mean += v;
  mean /= float(len);
  for (float& v : line) v -= mean;

  Env env{0.002f, 10.0f, 1.0f, 0.08f};
  EnvRun run(env, hold);
  long start = std::lround(at * kRate);
  long n = std::lround(env.length(hold) * kRate);
  float damp = 0.35f + 0.3f * brightness;
  // The damping average delays the loop by (1 - damp) samples; the line is shortened to match.
  float delay = std::max(2.0f, period - (1 - damp));
  float frac = delay - std::floor(delay);
  size_t w = 0;
  float prev = 0;
  // Reads one period behind the write position, with linear interpolation for exact tuning.
  size_t ip = size_t(std::floor(delay));
  size_t r0 = len - ip;  // w starts at 0
  for (long i = 0; i < n; ++i) {
    size_t r1 = r0 == 0 ? len - 1 : r0 - 1;
    float out = line[r0] * (1 - frac) + line[r1] * frac;
    float next = ring * (damp * out + (1 - damp) * prev);
    prev = out;
    line[w] = next;
    if (++w == len) w = 0;
    if (++r0 == len) r0 = 0;
    b.add(start + i, out * gain * run.next());
  }
}

// A sine partial of fixed frequency under an envelope, from a two-multiply resonator instead of a sine
// per sample: bells and chimes are sums of many such partials.
inline void partial(Buffer& b, double at, float hz, float gain, const Env& env, double hold, float phase = 0) {
  long start = std::lround(at * kRate);
  long n = std::lround(env.length(hold) * kRate);
  float w = kTau * hz / kRate;
  float k = 2 * std::cos(w);
  float y1 = std::sin(kTau * phase - w), y2 = std::sin(kTau * phase - 2 * w);
  EnvRun run(env, hold);
  for (long i = 0; i < n; ++i) {
    float y = k * y1 - y2;
    y2 = y1;
    y1 = y;
    b.add(start + i, y * gain * run.next());
  }
}

// Scales the clip so its loudest sample reaches `peak`, or less if its loudest 50 ms would then be louder
// than `windowRms`: steady tones (beeps, buzzers) would otherwise sound far louder than short clicks.
inline void normalize(Buffer& b, float peak, float windowRms) {
  float m = 0;
  for (float v : b.data()) m = std::max(m, std::fabs(v));
  if (m <= 0) return;
  size_t w = std::min(b.size(), size_t(0.05 * kRate));
  double sum = 0, loudest = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    sum += double(b[i]) * b[i];
    if (i >= w) sum -= double(b[i - w]) * b[i - w];
    if (i + 1 >= w) loudest = std::max(loudest, sum / double(w));
  }
  float rms = float(std::sqrt(std::max(0.0, loudest)));
  float g = peak / m;
  if (rms > 0) g = std::min(g, windowRms / rms);
  for (float& v : b.data()) v *= g;
}

// Short raised-cosine fades so a one-shot clip starts and ends exactly at silence.
inline void fadeEdges(Buffer& b, double in = 0.003, double out = 0.012) {
  size_t n = b.size();
  size_t a = std::min(n / 2, size_t(in * kRate));
  size_t z = std::min(n / 2, size_t(out * kRate));
  for (size_t i = 0; i < a; ++i) b[i] *= 0.5f - 0.5f * std::cos(kPi * float(i) / float(a));
  for (size_t i = 0; i < z; ++i) b[n - 1 - i] *= 0.5f - 0.5f * std::cos(kPi * float(i) / float(z));
}

// Removes a constant offset (a plucked or filtered voice can leave a little).
inline void removeDc(Buffer& b) {
  double sum = 0;
  for (float v : b.data()) sum += v;
  float mean = b.size() ? float(sum / double(b.size())) : 0.0f;
  for (float& v : b.data()) v -= mean;
}

// A feedback echo that brightens a dry mix with a little space. On a loop it runs twice around so the
// echoes of the end reach the start and the joint stays seamless.
inline void echo(Buffer& b, double delaySeconds, float feedback, float wet, float toneHz = 3500) {
  size_t d = size_t(std::lround(delaySeconds * kRate));
  size_t n = b.size();
  if (d == 0 || d >= n) return;
  std::vector<float> dry = b.data();
  std::vector<float> line(d, 0.0f);
  OnePole lp;
  lp.setCutoff(toneHz);
  size_t rounds = b.wraps() ? 2 : 1;
  size_t w = 0;
  for (size_t r = 0; r < rounds; ++r) {
    for (size_t i = 0; i < n; ++i) {
      float delayed = line[w];
      line[w] = lp(dry[i] + delayed * feedback);
      if (++w == d) w = 0;
      if (r + 1 == rounds) b[i] = dry[i] + wet * delayed;
    }
  }
}

}  // namespace zx::synth

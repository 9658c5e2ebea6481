/*
 * Turns recipes into 16-bit clips on first request and keeps them until the process ends. A
 * request finds its Entry by name, makes the clip at pitch 1 under that entry's once_flag, and for
 * another pitch resamples this base into a map of copies. Synthesis runs outside the index lock,
 * so lookups go on while a clip is being made. Optional background workers go through the same
 * path as callers, which is why they can run alongside them.
 */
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

// Clamping first makes a sample beyond full scale stick at the limit instead of wrapping. Halves
// round away from zero: 0.5 scales to 16383.5 and is stored as 16384, -0.5 as -16384.
std::vector<int16_t> toPcm(const Buffer& b) {
  std::vector<int16_t> out(b.size());
  for (size_t i = 0; i < b.size(); ++i) {
    float v = std::clamp(b[i], -1.0f, 1.0f) * 32767.0f;
    out[i] = int16_t(v >= 0 ? int(v + 0.5f) : int(v - 0.5f));
  }
  return out;
}

// The order matters: removing the offset shifts every sample, so it comes before the peak is
// measured, and the fades come last because they only lower samples. A loop gets no fades, which
// would be heard as a dip at each joint.
std::shared_ptr<const SoundClip> synthesize(const SoundRecipe& r) {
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
  // An empty clip leaves here, since the wrap-around below divides by n.
  if (n == 0) return out;
  long m = std::max(1L, long(std::lround(double(n) / pitch)));
  // A loop's step is adjusted so that m steps cover exactly n samples: 44101 samples at pitch 2
  // give m = 22051 and a step of about 1.99995. A one-shot has no joint to meet and steps by the
  // exact pitch.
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
    // Coefficients of a cubic that passes through y1 at f = 0 and y2 at f = 1, with y0 and y3
    // shaping the slopes. It can overshoot its neighbours, hence the clamp before the conversion.
    float c1 = 0.5f * (y2 - y0);
    float c2 = y0 - 2.5f * y1 + 2 * y2 - 0.5f * y3;
    float c3 = 0.5f * (y3 - y0) + 1.5f * (y1 - y2);
    float y = ((c3 * f + c2) * f + c1) * f + y1;
    out->samples[size_t(j)] = int16_t(std::lrint(std::clamp(y, -32768.0f, 32767.0f)));
  }
  return out;
}

struct Entry {
  SoundRecipe recipe;
  std::once_flag once;
  std::shared_ptr<const SoundClip> clip;
  // Set once clip is filled; a once_flag cannot be queried, so ready() reads this instead.
  std::atomic<bool> made{false};
};

// Entries are added while the program starts and never removed, so an entry found once stays valid.
struct Bank {
  Entry* find(std::string_view name) {
    std::lock_guard lock(indexMutex);
    auto it = index.find(name);
    return it == index.end() ? nullptr : entries[it->second].get();
  }
  bool add(SoundRecipe recipe) {
    std::lock_guard lock(indexMutex);
    if (index.count(recipe.name)) return false;
    auto e = std::make_unique<Entry>();
    // The name is copied into the index and the list before the recipe is moved from.
    index.emplace(recipe.name, entries.size());
    names.push_back(recipe.name);
    e->recipe = std::move(recipe);
    entries.push_back(std::move(e));
    return true;
  }
  std::vector<Entry*> all() {
    std::lock_guard lock(indexMutex);
    std::vector<Entry*> out;
    for (auto& e : entries) out.push_back(e.get());
    return out;
  }
  // Callers that arrive during the synthesis block until it is done, then share the result. If it
  // throws, the flag stays unset and the next call tries again.
  const std::shared_ptr<const SoundClip>& base(Entry& e) {
    std::call_once(e.once, [&] {
      e.clip = synthesize(e.recipe);
      e.made = true;
    });
    return e.clip;
  }

  std::mutex indexMutex;
  // Held by pointer so an Entry keeps its address when the vector grows; the keys of `pitched` and
  // the workers rely on that address.
  std::vector<std::unique_ptr<Entry>> entries;
  std::map<std::string, size_t, std::less<>> index;
  std::vector<std::string> names;
  std::mutex pitchedMutex;
  // Keyed by entry and pitch in hundredths, so 1.5 is stored under 150.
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

bool SoundBank::add(SoundRecipe recipe) {
  // The negated comparison also rejects a NaN length.
  if (recipe.name.empty() || !recipe.make || !(recipe.seconds > 0)) {
    std::fprintf(stderr, "sound bank: the recipe \"%s\" is incomplete and was not added\n", recipe.name.c_str());
    return false;
  }
  std::string name = recipe.name;
  if (bank().add(std::move(recipe))) return true;
  std::fprintf(stderr, "sound bank: \"%s\" is added twice; the second recipe is ignored\n", name.c_str());
  return false;
}

void SoundBank::add(std::vector<SoundRecipe> recipes) {
  for (auto& r : recipes) add(std::move(r));
}

bool SoundBank::has(std::string_view name) { return bank().find(name) != nullptr; }

const std::vector<std::string>& SoundBank::names() { return bank().names; }

float SoundBank::roundPitch(float pitch) {
  if (!(pitch > 0)) pitch = 1.0f;  // also NaN
  pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
  // A pitch of 1.004 becomes exactly 1.0, which lets clip() and ready() compare with == and use
  // the base clip.
  return float(std::lround(pitch * 100.0f)) / 100.0f;
}

double SoundBank::duration(std::string_view name, float pitch) {
  Entry* e = bank().find(name);
  if (!e) return -1;
  // Repeats the rounding of Buffer and resample(): one second at pitch 1.5 is 44100 / 1.5 = 29400
  // samples, about 0.667 s.
  double n = std::lround(e->recipe.seconds * kSampleRate);
  return std::max(1.0, double(std::lround(n / roundPitch(pitch)))) / kSampleRate;
}

bool SoundBank::loops(std::string_view name) {
  Entry* e = bank().find(name);
  return e && e->recipe.loop;
}

std::shared_ptr<const SoundClip> SoundBank::clip(std::string_view name, float pitch) {
  Bank& bk = bank();
  Entry* e = bk.find(name);
  if (!e) return nullptr;
  // Made before pitchedMutex is taken, so a slow synthesis does not hold up requests for other
  // pitched copies.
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
  // A worker that has finished stays joinable until joined, so later calls return here too.
  if (bk.background[0].joinable()) return;
  // Two workers: each starts with one of the music loops (the largest clips, and the first thing a screen
  // plays), then works through the effects from opposite ends. A clip one of them is making is waited
  // for, never made twice.
  std::vector<Entry*> loops, effects;
  for (Entry* e : bk.all()) (e->recipe.loop ? loops : effects).push_back(e);
  for (int w = 0; w < 2; ++w) {
    std::vector<Entry*> order;
    // With loops A, B and C, worker 0 takes A, B, C and worker 1 takes B, C, A.
    for (size_t i = 0; i < loops.size(); ++i) order.push_back(loops[(i + size_t(w)) % loops.size()]);
    if (w == 0) order.insert(order.end(), effects.begin(), effects.end());
    else order.insert(order.end(), effects.rbegin(), effects.rend());
    bk.background[w] = std::jthread([&bk, order](std::stop_token stop) {
      for (Entry* e : order) {
        // Checked between clips only, so a join at exit waits for the clip in progress.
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
  // Writes the low byte first whatever the machine's byte order, as WAV requires.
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
  // The size field leaves out its own first 8 bytes: a 44-byte header less 8 is 36, so one second
  // of sound gives 36 + 88200 = 88236.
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
  // The error flag is sticky, so one check covers all the writes; fclose can still fail while
  // flushing buffered data.
  bool ok = !std::ferror(f);
  if (std::fclose(f) != 0) ok = false;
  return ok ? true : fail("write failed");
}

}  // namespace zx

#pragma once
// Every sound of the app, synthesized by code and looked up by name. The bank is only the machinery: the
// recipes come from the shell and the game modules, which add them while the program starts (see
// instruments.h for what they play on). A clip is made the first time it is asked for (or ahead of time by
// prepareInBackground) and then kept for the whole process; copies at another pitch are resampled once
// and kept too. Safe to use from any thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zx {

namespace synth {
class Buffer;
}

// How one clip is made: its name, its length, whether it loops, how loud its loudest sample is (a
// fraction of full scale), and the function that plays it into a buffer of that length.
struct SoundRecipe {
  std::string name;
  double seconds = 0;
  bool loop = false;
  float peak = 0.6f;
  std::function<void(synth::Buffer&)> make;
};

struct SoundClip {
  std::string name;
  float pitch = 1.0f;   // playback speed it was resampled for (1: as synthesized)
  bool loop = false;    // made to repeat seamlessly (the music)
  std::vector<int16_t> samples;  // mono, SoundBank::kSampleRate

  double seconds() const;
};

class SoundBank {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr float kMinPitch = 0.25f, kMaxPitch = 4.0f;

  // Adds a recipe; false (with a line on standard error) for an incomplete one or a name already taken.
  static bool add(SoundRecipe recipe);
  static void add(std::vector<SoundRecipe> recipes);

  static bool has(std::string_view name);
  // Every clip name, in the order added.
  static const std::vector<std::string>& names();
  // Length of the clip played at `pitch`, known without synthesizing it; negative for an unknown name.
  static double duration(std::string_view name, float pitch = 1.0f);
  // Whether the clip is made to repeat seamlessly; false for an unknown name.
  static bool loops(std::string_view name);
  // The clip at `pitch` (clamped to kMinPitch..kMaxPitch, rounded to hundredths so near-equal pitches
  // share one copy); nullptr for an unknown name.
  static std::shared_ptr<const SoundClip> clip(std::string_view name, float pitch = 1.0f);
  // Whether clip() would answer at once (the clip at this pitch is made), without waiting for it.
  static bool ready(std::string_view name, float pitch = 1.0f);
  // The pitch a request is served at (the cache key).
  static float roundPitch(float pitch);
  // Synthesizes every clip on a worker thread, so the first play of the music finds it ready; returns at
  // once. Clips asked for meanwhile are made by whichever thread gets there first, never twice.
  static void prepareInBackground();
  // Number of resampled (pitch other than 1) copies kept.
  static size_t pitchedCopies();

  // Writes a clip as a 16-bit mono WAV file; false with a reason on failure.
  static bool writeWav(const SoundClip& clip, const std::string& path, std::string* error = nullptr);
};

}  // namespace zx

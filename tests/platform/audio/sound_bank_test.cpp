#include "platform/audio/sound_bank.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>
#include <unistd.h>

namespace zx {
namespace {

constexpr double kFull = 32768.0;

double peakOf(const std::vector<int16_t>& s, size_t from, size_t to) {
  double m = 0;
  for (size_t i = from; i < to && i < s.size(); ++i) m = std::max(m, std::fabs(double(s[i])));
  return m / kFull;
}

// Rising zero crossings per second over a stretch: the pitch of a plain tone.
double crossingsPerSecond(const std::vector<int16_t>& s, size_t from, size_t to) {
  int n = 0;
  for (size_t i = from + 1; i < to; ++i)
    if (s[i - 1] < 0 && s[i] >= 0) ++n;
  return n * double(SoundBank::kSampleRate) / double(to - from);
}

// How much larger the step from the last sample to the first is than the steps just before the end
// (positive: an audible jump when the loop comes round). Onsets at the start are quiet in their first
// samples, so a seamless loop continues the end's movement.
double seamStep(const std::vector<int16_t>& s) {
  double local = 0;
  for (size_t i = s.size() - 100; i + 1 < s.size(); ++i) local = std::max(local, std::fabs(double(s[i + 1]) - s[i]));
  double seam = std::fabs(double(s.front()) - s.back());
  return seam - (2 * local + 30);
}

// The clips the screens ask for by name.
const char* const kNeeded[] = {"AllButtonClick", "RPSTap", "RPSWin", "RPSLoose", "RPSDraw", "MemoryAlphabetTap",
                               "CardFlip", "Match", "Correct", "Wrong", "CoinCollect", "CoinsCount", "WheelTick",
                               "WheelWin", "BingoCall", "Countdown", "TimeUp", "GameOver", "Victory", "Whoosh",
                               "Pop", "MenuMusic", "GameMusic"};

TEST(SoundBank, HasEveryClipTheScreensNameAndNothingElseByCase) {
  for (const char* name : kNeeded) EXPECT_TRUE(SoundBank::has(name)) << name;
  for (const char* name : {"allbuttonclick", "RPSLose", "", "MenuMusic "}) {
    EXPECT_FALSE(SoundBank::has(name)) << name;
    EXPECT_EQ(SoundBank::clip(name), nullptr) << name;
    EXPECT_LT(SoundBank::duration(name), 0) << name;
  }
}

// Levels and edges of every clip: audible, never clipped, no offset, one-shots start and end at silence
// (no click), loops join without a jump, music within its intended length.
class EveryClip : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryClip, IsCleanAndNormalised) {
  const std::string& name = GetParam();
  auto clip = SoundBank::clip(name);
  ASSERT_NE(clip, nullptr);
  const auto& s = clip->samples;
  ASSERT_GT(s.size(), 1000u);
  EXPECT_DOUBLE_EQ(SoundBank::duration(name), clip->seconds()) << "length known without synthesis";
  EXPECT_EQ(SoundBank::loops(name), clip->loop);

  double peak = peakOf(s, 0, s.size());
  EXPECT_GT(peak, 0.25) << "too quiet";
  EXPECT_LT(peak, 0.8) << "no headroom";
  double sum = 0;
  for (int16_t v : s) sum += v;
  EXPECT_LT(std::fabs(sum / double(s.size())) / kFull, 0.002) << "DC offset";

  const size_t ms = SoundBank::kSampleRate / 1000;
  if (!clip->loop) {
    EXPECT_LT(std::abs(int(s.front())), 200);
    EXPECT_LT(std::abs(int(s.back())), 200);
    // The last 20 ms have already faded far below the peak: the clip rings out, it is not cut off.
    EXPECT_LT(peakOf(s, s.size() - 20 * ms, s.size()), peak * 0.05) << "cut off at the end";
    EXPECT_LT(clip->seconds(), 3.0);
  } else {
    EXPECT_GE(clip->seconds(), 16.0);
    EXPECT_LE(clip->seconds(), 30.0);
    EXPECT_LE(seamStep(s), 0.0) << "audible seam at the loop point";
  }
}

INSTANTIATE_TEST_SUITE_P(SoundBank, EveryClip, ::testing::ValuesIn(SoundBank::names()),
                         [](const auto& info) { return info.param; });

TEST(SoundBank, MakesEachClipOnceEvenWhenThreadsRace) {
  // Several threads (and the background preparation) ask for the same clip at once: one copy results.
  SoundBank::prepareInBackground();
  std::vector<std::shared_ptr<const SoundClip>> got(6);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < got.size(); ++i) threads.emplace_back([&, i] { got[i] = SoundBank::clip("GameMusic"); });
  for (auto& t : threads) t.join();
  for (auto& c : got) EXPECT_EQ(c, got[0]);
  EXPECT_EQ(SoundBank::clip("GameMusic"), got[0]);
}

TEST(SoundBank, PitchResamplesOnceAndMovesTheFrequency) {
  auto base = SoundBank::clip("Countdown");  // a plain 880 Hz beep
  ASSERT_NE(base, nullptr);
  const size_t n = base->samples.size();
  EXPECT_NEAR(crossingsPerSecond(base->samples, n / 10, n / 2), 880, 15);

  size_t copies = SoundBank::pitchedCopies();
  auto up = SoundBank::clip("Countdown", 2.0f);
  EXPECT_EQ(SoundBank::pitchedCopies(), copies + 1);
  EXPECT_EQ(SoundBank::clip("Countdown", 2.001f), up) << "near-equal pitches share one copy";
  EXPECT_EQ(SoundBank::pitchedCopies(), copies + 1);
  EXPECT_FLOAT_EQ(up->pitch, 2.0f);
  EXPECT_NEAR(double(up->samples.size()), n / 2.0, 1.0);
  EXPECT_NEAR(SoundBank::duration("Countdown", 2.0f), up->seconds(), 1e-9);
  EXPECT_NEAR(crossingsPerSecond(up->samples, n / 20, n / 4), 1760, 30);

  auto down = SoundBank::clip("Countdown", 0.5f);
  EXPECT_NEAR(crossingsPerSecond(down->samples, n / 5, n), 440, 10);

  // Pitch 1, and nonsense pitches, are the clip itself; extremes are clamped.
  for (float p : {1.0f, 0.0f, -2.0f, std::nanf("")}) EXPECT_EQ(SoundBank::clip("Countdown", p), base) << p;
  EXPECT_EQ(SoundBank::clip("Countdown", 50.0f), SoundBank::clip("Countdown", SoundBank::kMaxPitch));
}

TEST(SoundBank, PitchedLoopStaysSeamless) {
  auto loop = SoundBank::clip("MenuMusic", 1.25f);
  ASSERT_TRUE(loop->loop);
  EXPECT_LE(seamStep(loop->samples), 0.0);
}

TEST(SoundBank, WritesAWavFileThatReadsBack) {
  auto clip = SoundBank::clip("RPSWin");
  std::string path = ::testing::TempDir() + "zx_sound_bank_" + std::to_string(getpid()) + ".wav";
  std::string error;
  ASSERT_TRUE(SoundBank::writeWav(*clip, path, &error)) << error;

  SDL_AudioSpec spec;
  Uint8* data = nullptr;
  Uint32 len = 0;
  ASSERT_NE(SDL_LoadWAV(path.c_str(), &spec, &data, &len), nullptr) << SDL_GetError();
  EXPECT_EQ(spec.freq, SoundBank::kSampleRate);
  EXPECT_EQ(spec.channels, 1);
  EXPECT_EQ(spec.format, AUDIO_S16LSB);
  ASSERT_EQ(len, clip->samples.size() * 2);
  EXPECT_EQ(0, std::memcmp(data, clip->samples.data(), len));
  SDL_FreeWAV(data);
  std::remove(path.c_str());

  EXPECT_FALSE(SoundBank::writeWav(*clip, "/nonexistent-dir/x.wav", &error));
  EXPECT_NE(error.find("/nonexistent-dir/x.wav"), std::string::npos) << error;
}

}  // namespace
}  // namespace zx

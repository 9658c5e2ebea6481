// Times the synthesis of every clip of the sound bank (what a cold start pays if it builds them all) and,
// with `--wav DIR`, writes each clip as a WAV file to listen to. Plain driver: bench_sound_bank [--wav DIR]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/audio/sound_bank.h"

int main(int argc, char** argv) {
  std::string wavDir;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--wav") == 0 && i + 1 < argc) wavDir = argv[++i];

  using clock = std::chrono::steady_clock;
  double total = 0;
  std::printf("%-18s %8s %9s %8s %8s\n", "clip", "seconds", "synth ms", "peak dB", "rms dB");
  for (const std::string& name : zx::SoundBank::names()) {
    auto t0 = clock::now();
    auto clip = zx::SoundBank::clip(name);
    double ms = std::chrono::duration<double, std::milli>(clock::now() - t0).count();
    total += ms;
    double peak = 0, sum = 0;
    for (int16_t s : clip->samples) {
      peak = std::max(peak, std::fabs(double(s)));
      sum += double(s) * s;
    }
    double rms = std::sqrt(sum / double(clip->samples.size()));
    std::printf("%-18s %8.2f %9.2f %8.1f %8.1f\n", name.c_str(), clip->seconds(), ms,
                20 * std::log10(peak / 32768.0), 20 * std::log10(rms / 32768.0));
    if (!wavDir.empty()) {
      std::string err;
      if (!zx::SoundBank::writeWav(*clip, wavDir + "/" + name + ".wav", &err)) std::fprintf(stderr, "%s\n", err.c_str());
    }
  }
  std::printf("whole bank: %.1f ms\n", total);
  return 0;
}

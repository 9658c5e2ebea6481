// Times the synthesis of every clip of the sound bank (what a cold start pays if it builds them all) and,
// with `--wav DIR`, writes each clip as a WAV file to listen to. With `--startup`, instead times what an
// app with sound output pays at start: opening the output, asking for the menu music, and how long the
// background synthesis of the whole bank takes. Plain driver: bench_sound_bank [--wav DIR | --startup]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include <thread>

#include "app/game_modules.h"
#include "platform/audio/audio.h"
#include "platform/audio/sound_bank.h"
#include "platform/core/sequenced_log.h"

int main(int argc, char** argv) {
  zx::registerGameModules();  // the shell's and the games' recipes
  std::string wavDir;
  bool startup = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--wav") == 0 && i + 1 < argc) wavDir = argv[++i];
    if (std::strcmp(argv[i], "--startup") == 0) startup = true;
  }

  using clock = std::chrono::steady_clock;
  auto ms = [](clock::time_point a, clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
  if (startup) {
    zx::SequencedLog record;
    auto t0 = clock::now();
    zx::Audio audio(record, true);
    auto t1 = clock::now();
    audio.play("MenuMusic", 1.0f, 1.0f, true);
    auto t2 = clock::now();
    while (!zx::SoundBank::ready("MenuMusic")) std::this_thread::sleep_for(std::chrono::microseconds(200));
    auto t3 = clock::now();
    for (const std::string& name : zx::SoundBank::names())
      while (!zx::SoundBank::ready(name)) std::this_thread::sleep_for(std::chrono::microseconds(200));
    auto t4 = clock::now();
    std::printf("output open: %.1f ms (device %s)\n", ms(t0, t1), audio.deviceOpen() ? "open" : "not open");
    std::printf("play(MenuMusic) returned after: %.2f ms\n", ms(t1, t2));
    std::printf("MenuMusic ready after start: %.1f ms\n", ms(t0, t3));
    std::printf("whole bank ready after start: %.1f ms\n", ms(t0, t4));
    return 0;
  }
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

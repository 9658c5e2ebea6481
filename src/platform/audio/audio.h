#pragma once
// Sound output of one app. Every clip is synthesized by code (sound_bank.h) and played through SDL2_mixer
// when the app owns the machine's audio device; otherwise (headless, no device) playback is silent. Either
// way every clip started is written to the app's sound record (automation `sounds`).
#include <cstdint>
#include <string>
#include <string_view>

namespace zx {

class SequencedLog;

class Audio {
 public:
  // `openDevice`: try to open the machine's audio output; failure falls back to silence with a log line.
  Audio(SequencedLog& record, bool openDevice);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Starts the named clip from the beginning; returns a voice id (0 when no clip has that name, in
  // which case nothing is played or recorded).
  int play(std::string_view clip, float volume = 1.0f, float pitch = 1.0f, bool loop = false);
  void stop(int voice);
  void setVolume(int voice, float volume);
  void setMuted(int voice, bool muted);
  bool isPlaying(int voice) const;
  bool deviceOpen() const;

  static bool hasClip(std::string_view clip);

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace zx

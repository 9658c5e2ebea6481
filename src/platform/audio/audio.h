#pragma once
// Sound output of one app. Every clip is synthesized by code (sound_bank.h) and played through SDL2_mixer
// when the app owns the machine's audio device; otherwise (headless, no device) playback is silent. Either
// way every clip started is written to the app's sound record (automation `sounds`).
//
// The machine's device is opened at most once at a time in a process: by the first Audio created with
// openDevice=true, and closed again when that Audio goes. If opening fails there is one log line and the
// process plays silently from then on. A silent Audio still keeps its voices: isPlaying() answers from the
// clip's length and the time source, so game code behaves the same with and without a device.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/signal.h"

namespace zx {

class SequencedLog;

class Audio {
 public:
  // `openDevice`: try to open the machine's audio output; failure falls back to silence with a notice.
  // `frames` (the owning app's once-a-frame signal) calls update(); `notice` receives the notices (else
  // they go to standard error).
  Audio(SequencedLog& record, bool openDevice, Signal<>* frames = nullptr,
        std::function<void(const std::string&)> notice = {});
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // Starts the named clip from the beginning; returns a voice id (0 when no clip has that name, in
  // which case nothing is played or recorded). `volume` 0..1; `pitch` plays faster and higher (2: an
  // octave up, half as long), kept within 0.25..4; a looping voice repeats until stopped.
  int play(std::string_view clip, float volume = 1.0f, float pitch = 1.0f, bool loop = false);
  void stop(int voice);
  void setVolume(int voice, float volume);
  void setMuted(int voice, bool muted);
  bool isPlaying(int voice) const;
  bool deviceOpen() const;

  static bool hasClip(std::string_view clip);

  // Starts music whose clip was still being made when it was asked for (play() does not make the app
  // wait for a music loop; the voice counts as playing meanwhile). Called through `frames` when given
  // (the Audio must not outlive its signal); another caller calls it.
  void update();

  // Seconds on the clock that silent voices are timed by (default: the machine's steady clock). A
  // headless app hands in its virtual unscaled time, so a clip "ends" after the frames it lasts.
  void setTimeSource(std::function<double()> nowSeconds);

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace zx

#include "platform/audio/audio_source.h"

#include "platform/audio/audio.h"
#include "platform/core/app.h"

namespace zx {

void AudioSource::start() {
  if (playOnAwake) play();
}

void AudioSource::play() {
  stop();
  voice_ = app().audio().play(clip, volume, pitch, loop);
  if (voice_ && mute_) app().audio().setMuted(voice_, true);
}

void AudioSource::stop() {
  if (voice_) app().audio().stop(voice_);
  voice_ = 0;
}

bool AudioSource::isPlaying() const { return voice_ && app().audio().isPlaying(voice_); }

void AudioSource::setMute(bool m) {
  mute_ = m;
  if (voice_) app().audio().setMuted(voice_, m);
}

}  // namespace zx

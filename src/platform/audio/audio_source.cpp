#include "platform/audio/audio_source.h"

#include "platform/audio/audio.h"
#include "platform/core/app.h"

namespace zx {

void AudioSource::play() {
  Audio& audio = app().audio();
  if (voice_) audio.stop(voice_);
  // A muted source still plays (and is recorded), at no volume, so unmuting brings it in at its place.
  voice_ = audio.play(clip, mute ? 0.0f : volume, pitch, loop);
  if (voice_ && mute) {
    audio.setMuted(voice_, true);
    audio.setVolume(voice_, volume);
  }
  appliedVolume_ = volume;
  appliedMute_ = mute;
}

void AudioSource::stop() {
  if (!voice_) return;
  app().audio().stop(voice_);
  voice_ = 0;
}

bool AudioSource::isPlaying() const { return voice_ && app().audio().isPlaying(voice_); }

void AudioSource::applySettings() {
  if (!voice_) return;
  Audio& audio = app().audio();
  if (volume != appliedVolume_) audio.setVolume(voice_, volume);
  if (mute != appliedMute_) audio.setMuted(voice_, mute);
  appliedVolume_ = volume;
  appliedMute_ = mute;
}

void AudioSource::onEnable() {
  if (playOnAwake && !clip.empty()) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() { stop(); }

void AudioSource::update() { applySettings(); }

}  // namespace zx

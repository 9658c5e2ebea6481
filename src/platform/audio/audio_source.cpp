/*
 * Keeps at most one voice per source and forwards its settings to the app's Audio. A clip that
 * ends by itself leaves its id in voice_, so isPlaying() has to ask Audio too.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio.h"
#include "platform/core/app_core.h"

namespace zx {

void AudioSource::play() {
  Audio& audio = core().audio();
  if (voice_) audio.stop(voice_);
  // A muted start begins at no volume, so not even its first moment is heard.
  voice_ = audio.play(clip, mute_ ? 0.0f : volume, pitch, loop);
  if (voice_ && mute_) {
    audio.setMuted(voice_, true);
    audio.setVolume(voice_, volume);
  }
  // The new voice already has this volume, so update() calls setVolume only after a later change.
  appliedVolume_ = volume;
}

void AudioSource::stop() {
  if (!voice_) return;
  core().audio().stop(voice_);
  voice_ = 0;
}

bool AudioSource::isPlaying() const { return voice_ && core().audio().isPlaying(voice_); }

void AudioSource::setMute(bool m) {
  mute_ = m;
  if (voice_) core().audio().setMuted(voice_, m);
}

void AudioSource::onEnable() {
  if (playOnAwake && !clip.empty()) play();
}

void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() { stop(); }

void AudioSource::update() {
  if (voice_ && volume != appliedVolume_) core().audio().setVolume(voice_, volume);
  appliedVolume_ = volume;
}

}  // namespace zx

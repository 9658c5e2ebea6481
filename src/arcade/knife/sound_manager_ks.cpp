/*
 * Plays the knife game's effects and music through the app's audio output. Both switches are read
 * from the preferences at each use, not cached. Mute keeps voices running in silence, while
 * switching the music off stops its voice. A voice number of 0 means that nothing is playing.
 */
#include "arcade/knife/sound_manager_ks.h"

#include "platform/audio/audio.h"
#include "platform/audio/sound_bank.h"
#include "platform/app/app.h"
#include "platform/core/single_instance.h"
#include "platform/prefs/prefs.h"

namespace zx::Quillmoor {

SoundManager_KS* SoundManager_KS::Instance() { return currentInstance<SoundManager_KS>(); }

// The first component to wake takes the slot; a later one leaves it alone.
void SoundManager_KS::awake() {
  Ref<SoundManager_KS>& slot = instanceOf<SoundManager_KS>(app());
  if (!slot) slot = Ref<SoundManager_KS>(this);
}

bool SoundManager_KS::IsMuted() const { return app().prefs().getInt(MUTE_PREF_KEY, UN_MUTED) == MUTED; }
bool SoundManager_KS::IsMusicOff() const { return app().prefs().getInt(MUSIC_PREF_KEY, MUSIC_ON) == MUSIC_OFF; }

void SoundManager_KS::applyMute() {
  Audio& a = app().audio();
  bool muted = IsMuted();
  // Finished voices are dropped first, so the mute reaches only those still sounding.
  std::erase_if(voices_, [&](int v) { return !a.isPlaying(v); });
  for (int v : voices_) a.setMuted(v, muted);
  if (musicVoice_) a.setMuted(musicVoice_, muted);
}

void SoundManager_KS::PlaySound(Sound& sound, bool autoScaleVolume, float maxVolumeScale) {
  if (sound.simultaneousPlayCount > 6) return;  // seven of one slot at a time at most
  ++sound.simultaneousPlayCount;
  // The third play at once, with a scale of 1, gets 1 / 3 of the volume.
  float volume = autoScaleVolume ? maxVolumeScale / float(sound.simultaneousPlayCount) : maxVolumeScale;
  Audio& a = app().audio();
  int voice = a.play(sound.clip, volume);
  if (voice) {
    // Started and then muted, not skipped, so lifting the mute midway lets the rest be heard.
    if (IsMuted()) a.setMuted(voice, true);
    voices_.push_back(voice);
  }
  double length = SoundBank::duration(sound.clip);
  Sound* slot = &sound;
  // A play counts for 70% of its clip: 0.7 s for a 1 s clip. The bare pointer requires the Sound
  // to outlive that delay.
  invoke([slot] { --slot->simultaneousPlayCount; }, 0.7 * std::max(0.0, length));
}

void SoundManager_KS::PlayMusic(Sound& sound, bool loop) {
  if (IsMusicOff()) return;
  Audio& a = app().audio();
  if (musicVoice_) a.stop(musicVoice_);
  musicClip_ = sound.clip;
  musicLoops_ = loop;
  musicVoice_ = a.play(musicClip_, 0.8f, 1.0f, loop);
  if (musicVoice_ && IsMuted()) a.setMuted(musicVoice_, true);
  musicState_ = PlayingState::Playing;
}

// The output cannot hold a voice where it is, so a paused loop starts again from its top on resume.
void SoundManager_KS::PauseMusic() {
  if (musicState_ != PlayingState::Playing) return;
  if (musicVoice_) app().audio().stop(musicVoice_);
  musicVoice_ = 0;
  musicState_ = PlayingState::Paused;
}

void SoundManager_KS::ResumeMusic() {
  // Only a paused track comes back; after StopMusic() this does nothing.
  if (musicState_ != PlayingState::Paused) return;
  musicVoice_ = musicClip_.empty() ? 0 : app().audio().play(musicClip_, 0.8f, 1.0f, musicLoops_);
  if (musicVoice_ && IsMuted()) app().audio().setMuted(musicVoice_, true);
  musicState_ = PlayingState::Playing;
}

void SoundManager_KS::StopMusic() {
  if (musicVoice_) app().audio().stop(musicVoice_);
  musicVoice_ = 0;
  musicState_ = PlayingState::Stopped;
}

void SoundManager_KS::SetMute(bool muted) {
  app().prefs().setInt(MUTE_PREF_KEY, muted ? MUTED : UN_MUTED);
  applyMute();
}

// The two signals read in opposite senses: true means silent here, but music on in ToggleMusic().
void SoundManager_KS::ToggleMute() {
  bool muted = !IsMuted();
  SetMute(muted);
  if (MuteStatusChanged.size()) MuteStatusChanged.emit(muted);
}

void SoundManager_KS::ToggleMusic() {
  if (IsMusicOff()) {
    app().prefs().setInt(MUSIC_PREF_KEY, MUSIC_ON);
    ResumeMusic();
    if (MusicStatusChanged.size()) MusicStatusChanged.emit(true);
  } else {
    app().prefs().setInt(MUSIC_PREF_KEY, MUSIC_OFF);
    PauseMusic();
    if (MusicStatusChanged.size()) MusicStatusChanged.emit(false);
  }
}

}  // namespace zx::Quillmoor

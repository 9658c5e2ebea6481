/*
 * Plays music and effects through two sources, each behind its own mute flag. start() reads the
 * flags from the store before it asks for the title music, and the toggles write them back. An
 * AudioButton passes its click to one toggle, then has the buttons redraw themselves from the
 * flags.
 */
#include "arcade/jumpup/jumpup_audio.h"

#include "platform/app/app.h"
#include "platform/audio/audio_source.h"
#include "platform/core/single_instance.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/image.h"

namespace zx::jumpup {

AudioManager_JumpUP* AudioManager_JumpUP::Instance(App& app) { return instanceOf<AudioManager_JumpUP>(app).get(); }

void AudioManager_JumpUP::awake() { claimSingleInstance(this, false); }

void AudioManager_JumpUP::start() {
  muteMusic = app().prefs().getInt("MuteMusic") == 1;
  muteEfx = app().prefs().getInt("MuteEfx") == 1;
  PlayMusic(menuMusic);
}

void AudioManager_JumpUP::PlayMusic(const std::string& clip) {
  if (muteMusic || !musicSource) return;
  if (musicSource->clip == clip && musicSource->isPlaying()) return;
  musicSource->clip = clip;
  musicSource->loop = true;
  musicSource->play();
}

void AudioManager_JumpUP::PlayEffect(const std::string& clip) {
  if (muteEfx || !efxSource) return;
  efxSource->clip = clip;
  efxSource->play();
}

void AudioManager_JumpUP::ToggleMusic() {
  muteMusic = !muteMusic;
  app().prefs().setInt("MuteMusic", muteMusic ? 1 : 0);
  if (muteMusic) {
    if (musicSource) musicSource->stop();
  } else {
    // muteMusic is already false at this point; otherwise PlayMusic() would return without
    // playing.
    PlayMusic(menuMusic);
  }
}

void AudioManager_JumpUP::ToggleEfx() {
  muteEfx = !muteEfx;
  app().prefs().setInt("MuteEfx", muteEfx ? 1 : 0);
}

void AudioButton::onEnable() { Refresh(); }
void AudioButton::start() { Refresh(); }

void AudioButton::Click() {
  auto* audio = AudioManager_JumpUP::Instance(app());
  if (!audio) return;
  if (efx) audio->ToggleEfx();
  else audio->ToggleMusic();
  // Played after the toggle, so switching effects on is confirmed by a click and switching them
  // off is silent.
  audio->PlayEffect(audio->buttonClick);
  // Both buttons of each kind (title and pause panels) show the new state.
  for (AudioButton* b : world().findComponents<AudioButton>(true)) b->Refresh();
}

void AudioButton::Refresh() {
  auto* audio = AudioManager_JumpUP::Instance(app());
  // Without the manager or an image, the button keeps the sprite it has.
  if (!audio || !spriteButton) return;
  if (efx) spriteButton->sprite = audio->muteEfx ? efxOffSprite : efxOnSprite;
  else spriteButton->sprite = audio->muteMusic ? musicOffSprite : musicOnSprite;
}

}  // namespace zx::jumpup

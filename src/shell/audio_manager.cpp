/*
 * Plays sounds by name through the app's audio and builds a default list from the button click and
 * the party games' sounds.
 */
#include "shell/audio_manager.h"

#include "platform/app/app.h"
#include "platform/audio/audio.h"
#include "platform/core/single_instance.h"
#include "shell/game_registry.h"

namespace zx {

AudioManager* AudioManager::instance(App& app) { return instanceOf<AudioManager>(app).get(); }
AudioManager* AudioManager::instance() { return currentInstance<AudioManager>(); }

void AudioManager::awake() { claimSingleInstance(this, true); }

void AudioManager::Play(const std::string& name) {
  for (auto& s : sounds) {
    if (s.name != name) continue;
    // Stopping the previous source makes a repeated sound restart instead of overlapping itself.
    // An unknown name does nothing.
    if (s.source) app().audio().stop(s.source);
    s.source = app().audio().play(s.clip.empty() ? s.name : s.clip, s.volume, s.pitch, s.loop);
    return;
  }
}

std::vector<Sound> AudioManager::defaultSounds() {
  std::vector<Sound> sounds = {{"AllButtonClick", "AllButtonClick", 0.8f}};
  // Play stops at the first match, so in such a list an earlier entry hides a later one of the
  // same name.
  for (const PartyGame& game : games().party()) sounds.insert(sounds.end(), game.sounds.begin(), game.sounds.end());
  return sounds;
}

}  // namespace zx

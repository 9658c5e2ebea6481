#include "shell/audio_manager.h"

#include "platform/audio/audio.h"
#include "platform/core/single_instance.h"

namespace zx {

AudioManager* AudioManager::instance() { return currentInstance<AudioManager>(); }

void AudioManager::awake() { claimSingleInstance(this, true); }

void AudioManager::Play(const std::string& name) {
  for (auto& s : sounds) {
    if (s.name != name) continue;
    if (s.source) app().audio().stop(s.source);
    s.source = app().audio().play(s.clip.empty() ? s.name : s.clip, s.volume, s.pitch, s.loop);
    return;
  }
}

std::vector<Sound> AudioManager::defaultSounds() {
  return {
      {"AllButtonClick", "AllButtonClick", 0.8f},
      {"RPSTap", "RPSTap", 0.9f},
      {"RPSWin", "RPSWin", 1.0f},
      {"RPSLoose", "RPSLoose", 1.0f},
      {"RPSDraw", "RPSDraw", 1.0f},
      {"MemoryAlphabetTap", "MemoryAlphabetTap", 0.9f},
  };
}

}  // namespace zx

#pragma once
// Quillmoor::SoundManager_KS: the knife game's sound player. Effects play on the app's one sound output,
// at most seven plays of one slot at a time, each quieter the more of its slot are sounding; the music
// loops and can be paused and resumed. Two switches, stored: "MutePreference" (1 silences everything)
// and "MusicPreference" (0 turns the music off).
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/signal.h"

namespace zx::Quillmoor {

struct Sound {
  std::string name;  // the slot, as the knife game knows it ("throwKnife")
  std::string clip;  // the synthesized clip it plays
  int simultaneousPlayCount = 0;
};

enum class PlayingState { Playing = 0, Paused = 1, Stopped = 2 };

class SoundManager_KS : public Component {
 public:
  static constexpr const char* MUTE_PREF_KEY = "MutePreference";
  static constexpr int MUTED = 1, UN_MUTED = 0;
  static constexpr const char* MUSIC_PREF_KEY = "MusicPreference";
  static constexpr int MUSIC_OFF = 0, MUSIC_ON = 1;

  static SoundManager_KS* Instance();

  // The slots in their declared order.
  Sound background{"background", "GameMusic"}, button{"button", "AllButtonClick"}, throwKnife{"throwKnife", "KnifeSwish"},
      hitTarget{"hitTarget", "KnifeThunk"}, hitCoin{"hitCoin", "CoinCollect"}, finishState{"finishState", "KnifeBreak"},
      bossExplode{"bossExplode", "Victory"}, gameOver{"gameOver", "KnifeClang"}, rewarded{"rewarded", "CoinsCount"},
      unlock{"unlock", "WheelWin"}, tick{"tick", "WheelTick"};

  Signal<bool> MuteStatusChanged, MusicStatusChanged;
  PlayingState musicState() const { return musicState_; }

  void PlaySound(Sound& sound, bool autoScaleVolume = true, float maxVolumeScale = 1);
  void PlayMusic(Sound& sound, bool loop = true);
  void PauseMusic();
  void ResumeMusic();
  void StopMusic();
  bool IsMuted() const;
  void SetMute(bool muted);
  bool IsMusicOff() const;
  void ToggleMute();
  void ToggleMusic();

  void awake() override;

 private:
  void applyMute();
  std::vector<int> voices_;  // effect voices still sounding, muted along with the music
  int musicVoice_ = 0;
  std::string musicClip_;
  bool musicLoops_ = true;
  PlayingState musicState_ = PlayingState::Stopped;
};

}  // namespace zx::Quillmoor

#pragma once
// Attack ball's pieces that live across scene loads: the score with its best (ScoreManager_TA, "HIGHSCORE"),
// the game's own coin balance (CoinManager_TA, "COINS") and its sound player (SoundManager, muted by
// "MutePreference", shared with the knife game). The first of each becomes the instance; a later one
// removes its own object.
#include <string>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/signal.h"

namespace zx {

class ScoreManager_TA : public Component {
 public:
  static constexpr const char* HIGHSCORE = "HIGHSCORE";
  int Score = 0;
  int HighScore = 0;
  bool HasNewHighScore = false;
  Signal<int> ScoreUpdated, HighscoreUpdated;

  static ScoreManager_TA* Instance(App& app);
  void awake() override;
  void Reset();
  void AddScore(int amount);
};

class CoinManager_TA : public Component {
 public:
  static constexpr const char* COINS = "COINS";
  int Coins = 0;
  int INITIAL_COINS = 0;
  Signal<int> CoinsUpdated;

  static CoinManager_TA* Instance(App& app);
  void awake() override;
  void start() override;
  void Reset();
  void AddCoins(int amount);
  void RemoveCoins(int amount);
};

class SoundManager : public Component {
 public:
  struct Sound {
    std::string clip;
    int simultaneousPlayCount = 0;
  };
  static constexpr const char* MUTE_PREF_KEY = "MutePreference";
  static constexpr int MUTED = 1, UN_MUTED = -1;
  int maxSimultaneousSounds = 7;
  Sound hitButton, hitItem, cameraRotate, createGround, scaleGround, playerHitObstacle, click, gameOver;
  Signal<bool> MuteStatusChanged;

  static SoundManager* Instance(App& app);
  void awake() override;
  void start() override;
  // Plays the slot's clip (dropped when it already sounds maxSimultaneousSounds times).
  void PlaySound(Sound& sound, bool autoScaleVolume = true, float maxVolumeScale = 1);
  bool IsMuted() const;
  void SetMute(bool muted);
  void ToggleMute();

 private:
  Routine PlayOnce(Sound* sound, bool autoScale, float maxScale);
  bool muted_ = false;
};

}  // namespace zx

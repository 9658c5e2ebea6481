/*
 * Holds the attack ball's score, coin balance and sound playback, storing the best score, the
 * coins and the mute state in the preferences as they change. Each manager claims the single
 * instance in awake(), and other code reaches it through Instance() and checks for null. Score and
 * coin signals go out once the new total is in place.
 */
#include "arcade/attack/attack_keepers.h"

#include "platform/audio/audio.h"
#include "platform/audio/sound_bank.h"
#include "platform/app/app.h"
#include "platform/core/single_instance.h"
#include "platform/prefs/prefs.h"

namespace zx {

// ---- score ------------------------------------------------------------------------------------------------

ScoreManager_TA* ScoreManager_TA::Instance(App& app) { return instanceOf<ScoreManager_TA>(app).get(); }

void ScoreManager_TA::awake() { claimSingleInstance(this, true); }

void ScoreManager_TA::Reset() {
  Score = 0;
  // UIManager_TA::start() calls this on each scene load: the run's score returns to 0 while the
  // best is read back.
  HighScore = app().prefs().getInt(HIGHSCORE, 0);
  HasNewHighScore = false;
}

void ScoreManager_TA::AddScore(int amount) {
  Score += amount;
  ScoreUpdated.emit(Score);
  // Strictly greater: equalling a best of 10 changes nothing, while 11 is stored at once.
  if (Score > HighScore) {
    HighScore = Score;
    app().prefs().setInt(HIGHSCORE, HighScore);
    HasNewHighScore = true;
    HighscoreUpdated.emit(HighScore);
  }
}

// ---- coins ------------------------------------------------------------------------------------------------

CoinManager_TA* CoinManager_TA::Instance(App& app) { return instanceOf<CoinManager_TA>(app).get(); }

void CoinManager_TA::awake() {
  if (claimSingleInstance(this, true)) Reset();
}

void CoinManager_TA::start() {}

void CoinManager_TA::Reset() { Coins = app().prefs().getInt(COINS, INITIAL_COINS); }

void CoinManager_TA::AddCoins(int amount) {
  Coins += amount;
  app().prefs().setInt(COINS, Coins);
  CoinsUpdated.emit(Coins);
}

void CoinManager_TA::RemoveCoins(int amount) {
  Coins -= amount;
  app().prefs().setInt(COINS, Coins);
  CoinsUpdated.emit(Coins);
}

// ---- sound ------------------------------------------------------------------------------------------------

SoundManager* SoundManager::Instance(App& app) { return instanceOf<SoundManager>(app).get(); }

void SoundManager::awake() { claimSingleInstance(this, true); }

void SoundManager::start() { muted_ = IsMuted(); }

// A missing key, or a stored value other than 1, counts as sound on.
bool SoundManager::IsMuted() const { return app().prefs().getInt(MUTE_PREF_KEY, UN_MUTED) == MUTED; }

void SoundManager::SetMute(bool muted) {
  app().prefs().setInt(MUTE_PREF_KEY, muted ? MUTED : UN_MUTED);
  muted_ = muted;
}

void SoundManager::ToggleMute() {
  bool nowMuted = !IsMuted();
  app().prefs().setInt(MUTE_PREF_KEY, nowMuted ? MUTED : UN_MUTED);
  if (MuteStatusChanged.size() > 0) MuteStatusChanged.emit(nowMuted);
  muted_ = nowMuted;
}

void SoundManager::PlaySound(Sound& sound, bool autoScaleVolume, float maxVolumeScale) {
  // The routine keeps a pointer to the slot, so pass one of the manager's own members, not a
  // local.
  if (sound.clip.empty()) return;
  startRoutine(PlayOnce(&sound, autoScaleVolume, maxVolumeScale));
}

Routine SoundManager::PlayOnce(Sound* sound, bool autoScale, float maxScale) {
  // The count drops again after 70 % of the clip's length; until then an eighth overlapping play
  // is refused.
  if (sound->simultaneousPlayCount >= maxSimultaneousSounds) co_return;
  ++sound->simultaneousPlayCount;
  // A third overlapping play gets a third of maxScale; voices already sounding keep their volume.
  float volume = autoScale ? maxScale / float(sound->simultaneousPlayCount) : maxScale;
  // Muted, the clip still plays (and is recorded), silently.
  int voice = app().audio().play(sound->clip, volume);
  if (voice && muted_) app().audio().setMuted(voice, true);
  co_await waitSeconds(0.7 * std::max(0.0, SoundBank::duration(sound->clip)));
  --sound->simultaneousPlayCount;
}

}  // namespace zx

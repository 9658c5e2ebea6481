/*
 * Counts a run's score in a routine and keeps the best score in step with the store. StartCounting
 * and StopCounting frame a run, UpdateGameOverScores settles it, and ResetCurrentScore clears the
 * score and badge but does not stop the counting.
 */
#include "arcade/jumpup/score_manager.h"

#include "arcade/jumpup/jumpup_rules.h"
#include "platform/app/app.h"
#include "platform/core/single_instance.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/text.h"

namespace zx::jumpup {

namespace {
constexpr const char* kHighScore = "HighScore";

void write(const Ref<ui::Text>& label, float value) {
  if (label) label->text = scoreText(value);
}
}  // namespace

ScoreManager* ScoreManager::Instance(App& app) { return instanceOf<ScoreManager>(app).get(); }

void ScoreManager::awake() { claimSingleInstance(this, false); }

void ScoreManager::start() {
  Prefs& prefs = app().prefs();
  StoredBest best = bestFromStore(prefs.get(kHighScore));
  if (best.storeZero) prefs.setFloat(kHighScore, 0.0f);
  highScore = best.value;
  writeBest();
  currentScore = 0;
  writeCurrent();
  show(newBestBadge, false);
}

void ScoreManager::StartCounting() {
  // Stops an earlier routine first; two running together would count at double speed.
  stopRoutine(counter_);
  counting = true;
  beatBest_ = false;
  counter_ = startRoutine(count());
}

void ScoreManager::StopCounting() {
  counting = false;
  stopRoutine(counter_);
}

void ScoreManager::ResetCurrentScore() {
  currentScore = 0;
  writeCurrent();
  show(newBestBadge, false);
}

Routine ScoreManager::count() {
  while (counting) {
    // The tenth is added before the wait, so a run scores 0.1 from its first step.
    currentScore += 0.1f;
    writeCurrent();
    co_await waitSeconds(0.1);
  }
}

void ScoreManager::UpdateHighScore() {
  // A tie is no new best: 12.5 against 12.5 stores nothing and leaves the badge off.
  if (currentScore <= highScore) return;
  highScore = currentScore;
  beatBest_ = true;
  writeBest();
  app().prefs().setFloat(kHighScore, highScore);
}

void ScoreManager::UpdateGameOverScores() {
  UpdateHighScore();
  write(currentScoreGameOverLabel, currentScore);
  write(highScoreGameOverLabel, highScore);
  show(newBestBadge, beatBest_);
}

void ScoreManager::writeCurrent() { write(currentScoreLabel, currentScore); }
void ScoreManager::writeBest() { write(highScoreLabel, highScore); }

}  // namespace zx::jumpup

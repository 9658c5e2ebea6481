#pragma once
// Jump up's score: the time survived, a tenth of a point every tenth of a second of game time (so it
// stops while paused), shown with one decimal; the best score in the store's "HighScore" as a float.
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx::ui {
class Text;
}

namespace zx::jumpup {

class ScoreManager : public Component {
 public:
  static ScoreManager* Instance(App& app);

  Ref<ui::Text> currentScoreLabel, highScoreLabel, currentScoreGameOverLabel, highScoreGameOverLabel;
  float currentScore = 0, highScore = 0;
  bool counting = false;
  // Shown on the game-over panel when the run beat the best score.
  Ref<GameObject> newBestBadge;

  void awake() override;
  void start() override;

  void StartCounting();
  void StopCounting();
  void ResetCurrentScore();
  // The best score follows a better run (and is stored).
  void UpdateHighScore();
  // Fills the game-over panel: the best score first, then both labels.
  void UpdateGameOverScores();

 private:
  Routine count();
  void writeCurrent();
  void writeBest();
  RoutineHandle counter_;
  bool beatBest_ = false;
};

}  // namespace zx::jumpup

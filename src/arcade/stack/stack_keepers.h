#pragma once
// The two pieces of stack ball that live across its levels (each level is a fresh load of the scene):
// the score keeper, whose label is found again by the name "ScoreText" after every load, and the sound
// switch. The first one made becomes the instance; a copy made by a later load removes itself.
#include <string>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx {

namespace ui {
class Text;
}

class ScoreManager_SB : public Component {
 public:
  Ref<ui::Text> scoreText;
  int score = 10;

  static ScoreManager_SB* instance(App& app);
  void awake() override;
  void start() override;
  // Adds points (0 refreshes), stores a new best under "HighScore" and writes the label.
  void AddScore(int amount);
  void ResetScore() { score = 0; }
  // Finds the label of the scene just loaded.
  void findLabel();
};

class SoundManager_SB : public Component {
 public:
  bool sound = true;
  static SoundManager_SB* instance(App& app);
  void awake() override;
  void PlaySoundFX(const std::string& clip, float volume);
  void SoundOnOff() { sound = !sound; }
};

}  // namespace zx

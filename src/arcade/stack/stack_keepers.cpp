#include "arcade/stack/stack_keepers.h"

#include "platform/audio/audio.h"
#include "platform/app/app.h"
#include "platform/core/single_instance.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/text.h"

namespace zx {

ScoreManager_SB* ScoreManager_SB::instance(App& app) { return instanceOf<ScoreManager_SB>(app).get(); }

void ScoreManager_SB::awake() { claimSingleInstance(this, true); }

void ScoreManager_SB::start() {
  // A copy made by a later load is on its way out and leaves the label alone.
  if (instance(app()) == this) AddScore(0);
}

void ScoreManager_SB::findLabel() {
  // The label may sit on a panel that is hidden for now.
  auto all = world().findAll("ScoreText");
  GameObject* o = all.empty() ? nullptr : all.front();
  scoreText = Ref<ui::Text>(o ? o->getComponent<ui::Text>() : nullptr);
}

void ScoreManager_SB::AddScore(int amount) {
  score += amount;
  // "HighScore" holds an int here; a float stored by jump up reads as no best at all.
  if (score > app().prefs().getInt("HighScore", 0)) app().prefs().setInt("HighScore", score);
  if (!scoreText) findLabel();
  if (ui::Text* t = scoreText.get()) t->setText(std::to_string(score));
}

SoundManager_SB* SoundManager_SB::instance(App& app) { return instanceOf<SoundManager_SB>(app).get(); }

void SoundManager_SB::awake() { claimSingleInstance(this, true); }

void SoundManager_SB::PlaySoundFX(const std::string& clip, float volume) {
  if (sound) app().audio().play(clip, volume);
}

}  // namespace zx

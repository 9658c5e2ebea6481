/*
 * Small components that share the global time scale: one raises it, the pause pair saves, zeroes
 * and restores it, a guard zeroes it again, and another copies the saved stars to a label.
 */
#include "arcade/flybird/flybird_controls.h"

#include <string>

#include "platform/app/app.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/text.h"

namespace zx::flybird {

void Score::update() {
  double more = speedUp.advance(core().time().deltaTime());
  score = speedUp.score;
  if (more > 0) core().time().setTimeScale(core().time().timeScale() + more);
}

void MenuInfo::update() {
  moneyAmout = app().prefs().getInt("MoneyAmout");
  if (moneyAmoutText) moneyAmoutText->text = std::to_string(moneyAmout);
}

void StartStopGame::StopGame() {
  Time& t = core().time();
  // Skipping a scale of 0 keeps the saved speed when pause comes twice.
  if (t.timeScale() > 0) resumeScale_ = t.timeScale();
  t.setTimeScale(0);
  show(pausePanel, true);
}

void StartStopGame::StartGame() {
  core().time().setTimeScale(resumeScale_);
  show(pausePanel, false);
}

void TuchStop::update() {
  if (app().input().pointerDownThisFrame()) core().time().setTimeScale(0);
}

}  // namespace zx::flybird

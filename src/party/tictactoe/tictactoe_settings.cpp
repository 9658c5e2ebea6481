/*
 * Passes the player's choices on to the controller, slides the panel in and out, and shows and
 * counts the results. start() subscribes to the controller's game-over delegate and then starts a
 * game right away; OnStartClicked() hides the panel, and OnGameOver() brings it back with the
 * start button enabled again. One routine blinks the button and two slide the panel; the slides
 * share panelScale, so starting one stops the other. Widget and controller references may be null,
 * and what needs them is then skipped.
 */
#include "party/tictactoe/tictactoe_settings.h"

#include <cmath>
#include <cstdio>

#include "party/tictactoe/tictactoe_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/app/app.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace zx {

namespace {

constexpr float kHiddenScale = 0.1f;
constexpr float kBlinkHue = 0.35f;

// Hue, saturation and value of 0..1 to a colour.
Color fromHsv(float h, float s, float v) {
  h = h - std::floor(h);
  float c = v * s;
  float x = c * (1 - std::fabs(std::fmod(h * 6, 2.0f) - 1));
  float m = v - c;
  float r = 0, g = 0, b = 0;
  switch (int(h * 6) % 6) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
  }
  auto to8 = [m](float f) { return uint8_t(std::lround(std::clamp(f + m, 0.0f, 1.0f) * 255)); };
  return Color(to8(r), to8(g), to8(b), 255);
}

}  // namespace

std::string TicTacToeSettings::stepDurationText(float v) {
  char buf[32];
  // Two decimals are printed in any case, so the stripping below stops at the point at the latest:
  // 1 goes 1.00, 1., 1, and 0.00 still leaves a 0.
  std::snprintf(buf, sizeof buf, "%.2f", std::round(double(v) * 100) / 100);
  std::string n = buf;
  // Written as the shortest number: 1 not 1.00, 0.5 not 0.50.
  while (!n.empty() && n.back() == '0') n.pop_back();
  if (!n.empty() && n.back() == '.') n.pop_back();
  // A small negative such as -0.001 rounds to minus zero and prints as -0.00.
  if (n == "-0") n = "0";
  return "Step Duration: " + n + "s";
}

Color TicTacToeSettings::blinkColor(float t, float speed) {
  // The absolute sine, halved, gives a value from 0 to 0.5, black to a mid green, and repeats
  // every pi / speed seconds: about 0.79 s at the default speed of 4.
  return fromHsv(kBlinkHue, 1, std::fabs(std::sin(t * speed) * 0.5f));
}

void TicTacToeSettings::start() {
  if (ticTacToeController) ticTacToeController->onGameOverDelegate.subscribe([this](int win) { OnGameOver(win); });
  setPanelScale(panelScale);
  startBlink();
  OnStartClicked();
}

void TicTacToeSettings::OnStartClicked() {
  if (startButton) startButton->setInteractable(false);
  OnHideClicked();
  if (ticTacToeController) ticTacToeController->StartGame();
}

void TicTacToeSettings::OnP1AiToggled(bool on) {
  if (!ticTacToeController) return;
  // The flag goes first: the panel line reads it back together with the other side's, so the
  // search settings stay up while at least one side is the computer's.
  ticTacToeController->p1Ai = on;
  if (settingsAiPanel) settingsAiPanel->setActive(ticTacToeController->p1Ai || ticTacToeController->p2Ai);
  ticTacToeController->OnSidesChanged();
}

void TicTacToeSettings::OnP2AiToggled(bool on) {
  if (!ticTacToeController) return;
  ticTacToeController->p2Ai = on;
  if (settingsAiPanel) settingsAiPanel->setActive(ticTacToeController->p1Ai || ticTacToeController->p2Ai);
  ticTacToeController->OnSidesChanged();
}

void TicTacToeSettings::OnShortcutsToggled(bool on) {
  if (ticTacToeController) ticTacToeController->useShortcuts = on;
}

void TicTacToeSettings::OnVisualizeToggled(bool on) {
  if (ticTacToeController) ticTacToeController->visualizeAI = on;
  if (speedSlider) speedSlider->gameObject().setActive(on);
  if (speedSliderText) speedSliderText->gameObject().setActive(on);
}

void TicTacToeSettings::OnSpeedChanged(float v) {
  if (ticTacToeController) ticTacToeController->algorithmStepDuration = v;
  if (speedSliderText) speedSliderText->text = stepDurationText(v);
}

void TicTacToeSettings::OnGameOver(int win) {
  // win is -1 for a draw, 0 for player 1 and 1 for player 2, and the clip index is win + 1.
  // Another value changes no text or score but still reopens the panel.
  if (win == -1) {
    if (gameOverText) gameOverText->text = "DRAW";
    playClip(0);
  } else if (win == 1) {
    if (gameOverText) gameOverText->text = "PLAYER 2 WINS";
    playClip(2);
    ++p2Score;
    if (p2WinsText) p2WinsText->text = "wins " + std::to_string(p2Score);
  } else if (win == 0) {
    if (gameOverText) gameOverText->text = "PLAYER 1 WINS";
    playClip(1);
    ++p1Score;
    if (p1WinsText) p1WinsText->text = "wins " + std::to_string(p1Score);
  }
  OnShowClicked();
  if (startButton) startButton->setInteractable(true);
  // The blink also times the result text: when it ends, after 2.3 s by default, it clears
  // gameOverText.
  startBlink();
}

void TicTacToeSettings::playClip(size_t index) {
  if (!AudioSource || index >= Audioclip.size()) return;
  AudioSource->clip = Audioclip[index];
  AudioSource->play();
}

// ---- the start button's blink ----------------------------------------------------------------------------

void TicTacToeSettings::startBlink() {
  // An older blink left running would clear the next result's text too early.
  stopRoutine(blink_);
  blink_ = startRoutine(blink());
}

Routine TicTacToeSettings::blink() {
  const double began = app().time().time();
  for (;;) {
    const double t = app().time().time() - began;
    if (t >= buttonBlinkDuration) break;
    if (startButton) startButton->normalTint = blinkColor(float(t), buttonBlinkSpeed);
    co_await nextFrame();
  }
  if (startButton) startButton->normalTint = blinkColor(0, buttonBlinkSpeed);
  if (gameOverText) gameOverText->text.clear();
}

// ---- sliding the panel -----------------------------------------------------------------------------------

void TicTacToeSettings::setPanelScale(float s) {
  panelScale = s;
  if (settingsPanel) settingsPanel->transform().rect.sizeDelta.x = panelWidth * s;
}

void TicTacToeSettings::OnHideClicked() {
  // Both are stopped, as two slides at once would each change panelScale. The new one goes on from
  // the current scale, so turning back halfway does not jump.
  stopRoutine(showAnimation);
  stopRoutine(hideAnimation);
  hideAnimation = startRoutine(hidePanel());
}

void TicTacToeSettings::OnShowClicked() {
  stopRoutine(hideAnimation);
  stopRoutine(showAnimation);
  showAnimation = startRoutine(showPanel());
}

Routine TicTacToeSettings::hidePanel() {
  if (hideButton) hideButton->setInteractable(false);
  for (;;) {
    // animationSpeed is scale per second, so at 1 the way from 1 to 0.1 takes about 0.9 s whatever
    // the frame rate.
    float s = panelScale - animationSpeed * float(app().time().deltaTime());
    if (s <= kHiddenScale) {
      setPanelScale(kHiddenScale);
      if (showButton) showButton->gameObject().setActive(true);
      co_return;
    }
    setPanelScale(s);
    co_await nextFrame();
  }
}

Routine TicTacToeSettings::showPanel() {
  if (showButton) showButton->gameObject().setActive(false);
  for (;;) {
    float s = panelScale + animationSpeed * float(app().time().deltaTime());
    if (s >= 1) {
      setPanelScale(1);
      if (hideButton) hideButton->setInteractable(true);
      co_return;
    }
    setPanelScale(s);
    co_await nextFrame();
  }
}

}  // namespace zx

/*
 * Holds independent components that act on their own object or on the app. The escape handler
 * gathers the open layers, lets a separate rule decide, and carries out the decision. The
 * safe-area fitter works once, on awake, while the spinners advance by elapsed time.
 */
#include "shell/screen_components.h"

#include "platform/audio/audio_source.h"
#include "platform/app/app.h"
#include "platform/input/input.h"
#include "platform/ui/event_system.h"
#include "platform/ui/selectable.h"
#include "shell/escape_rule.h"

namespace zx {

void MuteUnMuteBackgroundSound::OnMuteButtonClicked() {
  if (auto* s = gameObject().getComponent<AudioSource>()) s->setMute(true);
}

void MuteUnMuteBackgroundSound::OnUnMuteButtonClicked() {
  if (auto* s = gameObject().getComponent<AudioSource>()) s->setMute(false);
}

void QuitOnEscapeOrBack::update() {
  if (!app().input().getKeyDown(Key::Escape)) return;
  std::vector<OpenLayer> layers = openLayers(world());
  std::vector<EscapeLayer> seen;
  // Keeps the order of `layers`, because the decision's layer index is used on that list below.
  for (const OpenLayer& l : layers) seen.push_back({l.close != nullptr});
  const EscapeDecision d = decideEscape(seen, bool(back));
  switch (d.action) {
    case EscapeAction::CloseLayer: layers[size_t(d.layer)].close->click(); break;
    case EscapeAction::Nothing: break;
    case EscapeAction::Back: back(); break;
    case EscapeAction::Quit: app().quit(); break;
  }
}

void SafeArea::awake() {
  if (!rectArea) rectArea = &gameObject();
  safeArea = app().safeArea();
  // The UI is letterboxed into the screen: express the safe area in the UI's own rectangle.
  ui::ScreenMapping m = app().ui().mapping();
  Vec2 lo = m.toReference({float(safeArea.x), float(safeArea.y)});
  Vec2 hi = m.toReference({float(safeArea.x + safeArea.w), float(safeArea.y + safeArea.h)});
  // Anchors are fractions of the reference size; clamping keeps an area that reaches past the UI
  // rectangle within 0 to 1.
  auto frac = [](float v, float total) { return std::clamp(v / total, 0.0f, 1.0f); };
  minAnchor = {frac(lo.x, ui::kReferenceWidth), frac(lo.y, ui::kReferenceHeight)};
  maxAnchor = {frac(hi.x, ui::kReferenceWidth), frac(hi.y, ui::kReferenceHeight)};
  auto& l = rectArea->transform().rect;
  l.anchorMin = minAnchor;
  l.anchorMax = maxAnchor;
  // With zero offset and zero size delta the rectangle is set by its anchors alone.
  l.anchoredPosition = {0, 0};
  l.sizeDelta = {0, 0};
}

// Starts from the angles set in the scene; update() writes all three back, so later outside
// changes to them are overwritten.
void Rotate::start() { angle = transform().localEulerAngles; }

void Rotate::update() {
  // A 0.02 s frame adds 2 degrees.
  angle.y += float(100.0 * app().time().deltaTime());
  transform().localEulerAngles = angle;
}

void RotateObject::fixedUpdate() {
  // At the default speed of 90, a 0.02 s step adds 1.8 degrees.
  float d = float(speed * app().time().fixedDeltaTime());
  Vec3& e = transform().localEulerAngles;
  switch (rotateAxis) {
    case Axis::X: e.x += d; break;
    case Axis::Y: e.y += d; break;
    case Axis::Z: e.z += d; break;
  }
}

}  // namespace zx

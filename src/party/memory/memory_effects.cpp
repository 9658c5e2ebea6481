#include "party/memory/memory_effects.h"

#include <algorithm>
#include <cmath>

#include "platform/core/app.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"

namespace zx {

void RiseAndFade::start() {
  started_ = app().time().time();
  base_ = transform().rect.anchoredPosition;
  size_ = transform().rect.sizeDelta;
  if (!gameObject().getComponent<ui::CanvasGroup>()) gameObject().addComponent<ui::CanvasGroup>()->blocksRaycasts = false;
}

void RiseAndFade::update() {
  double p = std::clamp((app().time().time() - started_) / duration, 0.0, 1.0);
  float ease = float(1 - std::pow(1 - p, 3));
  auto& rect = transform().rect;
  rect.anchoredPosition = {base_.x, base_.y - rise * ease};
  float s = 1 + grow * ease;
  // Grow about the centre: the offsets are the top-left corner.
  rect.sizeDelta = {size_.x * s, size_.y * s};
  rect.anchoredPosition.x -= size_.x * (s - 1) * 0.5f;
  rect.anchoredPosition.y -= size_.y * (s - 1) * 0.5f;
  if (auto* g = gameObject().getComponent<ui::Graphic>()) g->rotation = spin * float(p);
  // Fully visible for the first third, then fading out.
  if (auto* group = gameObject().getComponent<ui::CanvasGroup>())
    group->alpha = p < 0.35 ? 1.0f : float(1 - (p - 0.35) / 0.65);
  if (p >= 1) world().destroy(&gameObject());
}

}  // namespace zx

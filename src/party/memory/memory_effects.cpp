/*
 * Shows the reward for a found pair: both cards celebrate, and sparks and a score label appear on
 * a layer above them. RiseAndFade drives each spark and the label, then destroys its object, so
 * the caller has nothing to clean up. Without a layer just the cards react.
 */
#include "party/memory/memory_effects.h"

#include <algorithm>
#include <cmath>

#include "party/memory/memory_card.h"
#include "platform/app/app.h"
#include "platform/ui/builder.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"

namespace zx {

void showPairFound(GameObject* layer, GameObject& cardA, GameObject& cardB, int worth) {
  for (GameObject* o : {&cardA, &cardB})
    if (auto* c = o->getComponent<MemoryCard>()) c->celebrate();
  if (!layer) return;
  RectF area = ui::rectOf(*layer);
  // Subtracts the layer's corner because the sparks and the label are placed relative to the
  // layer, their parent.
  auto centre = [&](GameObject& o) {
    RectF r = ui::rectOf(o);
    return Vec2{r.x + r.w * 0.5f - area.x, r.y + r.h * 0.5f - area.y};
  };
  // Three small sparks fly off the corners of each card, turning as they go.
  const Vec2 corners[] = {{-70, -80}, {72, -60}, {-10, 92}};
  for (GameObject* o : {&cardA, &cardB}) {
    Vec2 c = centre(*o);
    int i = 0;
    for (Vec2 off : corners) {
      ui::Image* spark = ui::picture(layer, "Spark", "spark", Color::hex(0xFFE58A));
      // The spark is 90 across, so taking off 45 centres it on its offset.
      ui::place(&spark->gameObject(), {c.x + off.x - 45, c.y + off.y - 45, 90, 90});
      RiseAndFade* fx = spark->gameObject().addComponent<RiseAndFade>();
      // Gives 0.55, 0.63 and 0.71 seconds, so a card's sparks do not vanish together.
      fx->duration = 0.55 + 0.08 * i++;
      fx->rise = 40;
      fx->grow = 0.6f;
      fx->spin = 120;
    }
  }
  Vec2 a = centre(cardA), b = centre(cardB);
  // Midway between the cards, at the height of the upper one: centres (100, 300) and (500, 700)
  // give (300, 300).
  Vec2 mid{(a.x + b.x) * 0.5f, std::min(a.y, b.y)};
  // A negative worth brings its own minus sign; zero reads "+0".
  ui::Text* label = ui::label(layer, "PairWorth", (worth >= 0 ? "+" : "") + std::to_string(worth), 96,
                              Color::hex(0xFFE066), true);
  label->shadowColor = Color(60, 20, 0, 200);
  label->shadowOffset = {0, 6};
  ui::place(&label->gameObject(), {mid.x - 200, mid.y - 80, 400, 140});
  label->gameObject().addComponent<RiseAndFade>();
}

// Remembers position and size as the base of the motion, so the object must be placed before this
// runs. A group added here lets taps through to the cards below.
void RiseAndFade::start() {
  started_ = app().time().time();
  base_ = transform().rect.anchoredPosition;
  size_ = transform().rect.sizeDelta;
  if (!gameObject().getComponent<ui::CanvasGroup>()) gameObject().addComponent<ui::CanvasGroup>()->blocksRaycasts = false;
}

void RiseAndFade::update() {
  // Needs a duration above zero. At p = 0.5 the ease is already 0.875, so a spark with rise 40 has
  // climbed 35 pixels and, with grow 0.6, is about 1.53 times its size.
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
  // Removes the whole object, this component included, so it stays the last step.
  if (p >= 1) world().destroy(&gameObject());
}

}  // namespace zx

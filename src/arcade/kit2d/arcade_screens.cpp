/*
 * Builds screen pieces from the interface toolkit and converts world objects to screen rectangles.
 * The builders return the node or component the caller goes on to fill, while popInLate alters a
 * card that already exists.
 */
#include "arcade/kit2d/arcade_screens.h"

#include <cmath>

#include "platform/physics2d/pose2d.h"
#include "platform/ui/motion.h"
#include "results/results_view.h"
#include "shell/screen_components.h"

namespace zx::kit2d {

GameObject* safeScreen(World& world) {
  GameObject* main = ui::canvas(world, "Canvas", 0);
  GameObject* screen = ui::node(main, "SafeArea");
  screen->addComponent<SafeArea>();
  return screen;
}

ui::Text* headline(GameObject* parent, const std::string& name, const std::string& text, float size, RectF where,
                   Color color) {
  ui::Text* t = ui::label(parent, name, text, size, color, true);
  ui::place(&t->gameObject(), where);
  t->shadowColor = theme::kTextShadow;
  return t;
}

ScreenFlash* addFlashLayer(World& world) {
  GameObject* top = ui::canvas(world, "FlashCanvas", 20);
  GameObject* flash = ui::node(top, "Flash");
  ScreenFlash* f = flash->addComponent<ScreenFlash>();
  // Hidden only after its component has been added; the caller keeps the returned pointer to reach
  // it.
  flash->setActive(false);
  return f;
}

void popInLate(GameObject* card, double delay) {
  if (auto* appear = card->getComponent<ui::Appear>()) appear->setEnabled(false);
  card->addComponent<DelayedPop>()->delay = delay;
  if (GameObject* panel = card->parent()) panel->addComponent<FadeIn>()->delay = delay;
}

RectF scaledRect(const physics2d::WorldDrawContext& ctx, const GameObject& object) {
  physics2d::Pose2D p = physics2d::worldPose(object);
  // The absolute value keeps a mirrored object's size positive. A 40 by 10 result centred on (100,
  // 200) gives the rectangle {80, 195, 40, 10}.
  float w = ctx.toScreenLength(std::fabs(p.scale.x)), h = ctx.toScreenLength(std::fabs(p.scale.y));
  Vec2 c = ctx.toScreen(p.position);
  return {c.x - w / 2, c.y - h / 2, w, h};
}

}  // namespace zx::kit2d

#include "arcade/kit2d/arcade_screens.h"

#include <cmath>

#include "platform/physics2d/pose2d.h"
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
  ui::Image* flash = ui::image(top, "Flash", Color(255, 255, 255, 0));
  flash->raycastTarget = false;
  ui::stretch(&flash->gameObject());
  ScreenFlash* f = flash->gameObject().addComponent<ScreenFlash>();
  flash->gameObject().setActive(false);
  return f;
}

RectF scaledRect(const physics2d::WorldDrawContext& ctx, const GameObject& object) {
  physics2d::Pose2D p = physics2d::worldPose(object);
  float w = ctx.toScreenLength(std::fabs(p.scale.x)), h = ctx.toScreenLength(std::fabs(p.scale.y));
  Vec2 c = ctx.toScreen(p.position);
  return {c.x - w / 2, c.y - h / 2, w, h};
}

}  // namespace zx::kit2d

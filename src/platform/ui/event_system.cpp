#include "platform/ui/event_system.h"

#include "platform/core/app.h"

namespace zx::ui {

EventSystem::EventSystem(App& app) : app_(app) {}

ScreenMapping EventSystem::mapping() const {
  ScreenMapping m;
  float sw = float(app_.screenWidth()), sh = float(app_.screenHeight());
  m.scale = std::min(sw / kReferenceWidth, sh / kReferenceHeight);
  m.offset = {(sw - kReferenceWidth * m.scale) * 0.5f, (sh - kReferenceHeight * m.scale) * 0.5f};
  return m;
}

void EventSystem::processInput(const std::vector<InputEvent>&) {}
void EventSystem::draw(Renderer&) {}
GameObject* EventSystem::hitTest(Vec2) const { return nullptr; }
GameObject* EventSystem::controlAt(Vec2) const { return nullptr; }
InputField* EventSystem::focusedField() const { return nullptr; }
void EventSystem::focus(InputField*) {}

}  // namespace zx::ui

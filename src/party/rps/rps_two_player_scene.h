#pragma once
#include "platform/core/scenes.h"

namespace zx {
class App;
void buildRpsTwoPlayerScene(App& app);
void addRpsTwoPlayerScene(SceneRegistry& registry);
}  // namespace zx

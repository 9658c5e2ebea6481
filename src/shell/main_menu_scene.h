#pragma once
#include "platform/core/scenes.h"

namespace zx {

class App;

// Builds the menu scene's content.
void buildMainMenuScene(App& app);
// Registers the scenes of the app shell (the menu).
void addShellScenes(SceneRegistry& registry);

}  // namespace zx

#pragma once
#include "platform/core/scenes.h"

namespace zx {

class App;

// Builds the scene "RPSGameSinglePlayer": rock-paper-scissors against the computer.
void buildRpsSingleScene(App& app);
// Registers the rock-paper-scissors scenes.
void addRpsScenes(SceneRegistry& registry);

}  // namespace zx

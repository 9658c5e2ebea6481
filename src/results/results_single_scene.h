#pragma once
#include "platform/core/scenes.h"

namespace zx {

class App;

// Builds the scene "WinnersSinglePlayer": the results after a game against the computer.
void buildWinnersSingleScene(App& app);
// Registers the results scenes.
void addResultsScenes(SceneRegistry& registry);

}  // namespace zx

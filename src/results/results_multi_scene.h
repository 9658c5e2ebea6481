/*
 * Declares the multiplayer results scene's builder and its registration function.
 */
#pragma once
#include "platform/core/scenes.h"

namespace zx {
class App;
void buildWinnersMultiScene(App& app);
void addResultsMultiScene(SceneRegistry& registry);
}  // namespace zx

#pragma once
#include "platform/core/scenes.h"

namespace zx {

class App;

// Builds the content of the quiz against the clock.
void buildQuizGameSinglePlayerScene(App& app);
// Registers "QuizGameSinglePlayer".
void addQuizSinglePlayerScene(SceneRegistry& registry);

}  // namespace zx

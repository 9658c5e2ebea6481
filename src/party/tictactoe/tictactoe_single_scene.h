#pragma once
#include "platform/core/scenes.h"

namespace zx {

class App;

// Builds "Tic tac toe Game single Player": the board against the computer, its side panel and music.
void buildTicTacToeSingleScene(App& app);
// Registers the tic-tac-toe scenes.
void addTicTacToeScenes(SceneRegistry& registry);

}  // namespace zx

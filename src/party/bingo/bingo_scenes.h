#pragma once
// The bingo scenes by name.
namespace zx {

class App;
class SceneRegistry;

// "BingoGameSinglePlayer": bingo against the computer.
void buildBingoGameSinglePlayerScene(App& app);

// Adds the bingo scenes to the app's table.
void addBingoScenes(SceneRegistry& registry);

}  // namespace zx

#pragma once
// The scene "MemoryGameSinglePlayer": memory against the computer.
namespace zx {

class App;
class SceneRegistry;

void buildMemorySinglePlayerScene(App& app);
void addMemorySinglePlayerScene(SceneRegistry& registry);

}  // namespace zx

#pragma once
// The scene "MemoryGameSinglePlayer": memory against the computer.
namespace zx {

class App;

void buildMemorySinglePlayerScene(App& app);
}  // namespace zx

#pragma once
namespace zx {

class App;

// Builds the scene "MemoryGameMultiPlayer": memory for two to four players online.
void buildMemoryMultiPlayerScene(App& app);

}  // namespace zx

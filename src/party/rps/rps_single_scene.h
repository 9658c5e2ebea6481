#pragma once
namespace zx {

class App;

// Builds the scene "RPSGameSinglePlayer": rock-paper-scissors against the computer.
void buildRpsSingleScene(App& app);
}  // namespace zx

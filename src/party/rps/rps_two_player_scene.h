#pragma once
namespace zx {

class App;

// Builds the scene "RPSGameTwoPlayer": rock-paper-scissors for two players online.
void buildRpsTwoPlayerScene(App& app);

}  // namespace zx

#pragma once
namespace zx {

class App;

// Builds the scene "RPSGameThreePlayer": rock-paper-scissors for three players online.
void buildRpsThreePlayerScene(App& app);

}  // namespace zx

#pragma once
namespace zx {

class App;

// Builds the content of the quiz against the clock.
void buildQuizGameSinglePlayerScene(App& app);
}  // namespace zx

#pragma once
namespace zx {

class App;

// Builds the scene "QuizGameMultiPlayer": the quiz for two to four players online.
void buildQuizGameMultiPlayerScene(App& app);

}  // namespace zx

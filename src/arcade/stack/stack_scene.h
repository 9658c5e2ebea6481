#pragma once
namespace zx {
class App;
// Builds the scene "Stack Ball": the turning tower of the stored level, the ball, the camera and the screens.
void buildStackBallScene(App& app);
}  // namespace zx

#pragma once
namespace zx {
class App;
// Builds the scene "Attack": the strip of ground, the obstacle lanes, the ball, the swinging camera and
// the screen.
void buildAttackScene(App& app);
}  // namespace zx

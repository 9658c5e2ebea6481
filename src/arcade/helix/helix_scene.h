#pragma once
namespace zx {
class App;
// Builds the scene "ColorHelix": the turning helix with its rings, the ball, the camera and the screens.
void buildColorHelixScene(App& app);
}  // namespace zx

#pragma once
// The knife game's scenes: "KnifeShoot" (the game) and "Character" (the knife selection).
namespace zx {
class App;
}

namespace zx::knife {
void buildKnifeShootScene(App& app);
void buildCharacterScene(App& app);
}  // namespace zx::knife

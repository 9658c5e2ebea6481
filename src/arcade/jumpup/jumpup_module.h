#pragma once
// Jump up as a module of the app: what the menu and the loading screen know of it (its descriptor), and
// its scenes and pictures, registered from here.
#include "platform/core/math.h"
#include "shell/art/art_parts.h"

namespace zx {

class App;
class GameRegistry;

namespace jumpup {
// The game's key: the event the menu logs when it is chosen, and its routing key.
inline constexpr const char* kGameKey = "JumpBall";
inline constexpr Color kAccent = Color::hex(0xFF7A45);
}  // namespace jumpup

void registerJumpUpGame(GameRegistry& games);

// Its icon and its game's pictures, in the app's picture set; its sounds, in the sound bank.
art::PictureList jumpupIconPictures();
art::PictureList jumpupPictures();
void registerJumpUpSounds();

// The scene "JumpUp".
void buildJumpUpScene(App& app);

}  // namespace zx

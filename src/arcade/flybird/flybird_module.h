#pragma once
// Fly bird as a module of the app: what the menu and the loading screen know of it (its descriptor), and
// its scenes and pictures, registered from here.
#include "platform/core/math.h"
#include "shell/art/art_parts.h"

namespace zx {

class App;
class GameRegistry;

namespace flybird {
// The game's key: the event the menu logs when it is chosen, and its routing key.
inline constexpr const char* kGameKey = "FlyBird";
inline constexpr Color kAccent = Color::hex(0x36C5F0);
}  // namespace flybird

void registerFlyBirdGame(GameRegistry& games);

// Its icon and its game's pictures, in the app's picture set; its sounds, in the sound bank.
art::PictureList flybirdIconPictures();
art::PictureList flybirdPictures();
void registerFlyBirdSounds();

// The scene "FlyBird".
void buildFlyBirdScene(App& app);

}  // namespace zx

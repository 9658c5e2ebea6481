#pragma once
// Stack ball as a module of the app: what the menu and the loading screen know of it (its descriptor), and
// its scenes and pictures, registered from here.
#include "platform/core/math.h"
#include "shell/art/art_parts.h"

namespace zx {

class GameRegistry;

namespace stack {
// The game's key: the event the menu logs when it is chosen, and its routing key.
inline constexpr const char* kGameKey = "StackBall";
inline constexpr Color kAccent = Color::hex(0x2FD37A);
}  // namespace stack

void registerStackBallGame(GameRegistry& games);

// Its icon, in the app's picture set.
art::PictureList stackIconPictures();

}  // namespace zx

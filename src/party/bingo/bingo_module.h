#pragma once
// Bingo as a module of the app: what the menu, the online screens and the results know of it
// (its descriptor), and its scenes, pictures and sounds, registered from here.
#include "platform/core/math.h"

namespace zx {

class GameRegistry;

namespace bingo {
// The game's key: the stored "GameName" and the rooms' "gn" (kept as players' devices and rooms know it).
inline constexpr const char* kGameKey = "Bingo";
inline constexpr Color kAccent = Color::hex(0xFF4F9A);
}  // namespace bingo

void registerBingoGame(GameRegistry& games);

}  // namespace zx

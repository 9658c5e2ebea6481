#pragma once
// Rock-paper-scissors' pictures. Its part of the app's picture set (icon, hands, turn badges and markers,
// see rps_pictures.cpp), and pictures only its screens use: the square faces of the three hand buttons
// (normal and chosen) and the arena's floor. Registered once at start-up.
#include "shell/art/art_parts.h"

namespace zx {

inline constexpr const char* kRpsTilePurple = "rps_tile_purple";
inline constexpr const char* kRpsTilePink = "rps_tile_pink";
inline constexpr const char* kRpsArena = "rps_arena";

// Registers all of them; safe to call more than once.
void registerRpsArt();

namespace art {
PictureList rpsSetPictures();
}

}  // namespace zx

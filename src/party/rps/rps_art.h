#pragma once
// Pictures only the rock-paper-scissors screens use: the square faces of the three hand buttons (normal
// and chosen) and the arena's floor. Registered once at start-up.
namespace zx {

inline constexpr const char* kRpsTilePurple = "rps_tile_purple";
inline constexpr const char* kRpsTilePink = "rps_tile_pink";
inline constexpr const char* kRpsArena = "rps_arena";

void registerRpsArt();

}  // namespace zx

#pragma once
// Pictures the online screens use on top of the app's set: the countdown ring and its track, the
// spinning comet arc of the searching screens, the dashed circle of a free player place, and the star
// burst behind "VS". Registered the first time an online screen is built.
namespace zx {

inline constexpr const char* kOnlineRing = "online_ring";
inline constexpr const char* kOnlineRingTrack = "online_ring_track";
inline constexpr const char* kOnlineArc = "online_arc";
inline constexpr const char* kOnlineFreePlace = "online_free_place";
inline constexpr const char* kOnlineBurst = "online_burst";

void registerOnlineArt();

}  // namespace zx

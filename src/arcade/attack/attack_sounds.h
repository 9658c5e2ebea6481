#pragma once
namespace zx {

// Adds attack ball's sound recipes to the sound bank; safe to call more than once.
void registerAttackSounds();

namespace attack {
inline constexpr const char* kButtonClip = "TAButton";
inline constexpr const char* kItemClip = "TACoin";
inline constexpr const char* kCameraClip = "TASwoosh";
inline constexpr const char* kGroundClip = "TARise";
inline constexpr const char* kScaleClip = "TAScale";
inline constexpr const char* kHitClip = "TAHit";
inline constexpr const char* kClickClip = "TAClick";
inline constexpr const char* kGameOverClip = "TAGameOver";
}  // namespace attack

}  // namespace zx

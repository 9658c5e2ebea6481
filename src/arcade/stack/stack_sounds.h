#pragma once
namespace zx {

// Adds stack ball's sound recipes to the sound bank (the bounce, the two shatters, death and the win);
// safe to call more than once.
void registerStackSounds();

namespace stack {
inline constexpr const char* kBounceClip = "SBBounce";
inline constexpr const char* kDeadClip = "SBDead";
inline constexpr const char* kWinClip = "SBWin";
inline constexpr const char* kDestroyClip = "SBBreak";
inline constexpr const char* kInvincibleDestroyClip = "SBBreakFire";
}  // namespace stack

}  // namespace zx

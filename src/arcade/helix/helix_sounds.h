#pragma once
namespace zx {

// Adds colour helix's sound recipes to the sound bank (a ring smashed, the fail, a level done); safe to
// call more than once.
void registerHelixSounds();

namespace helix {
inline constexpr const char* kHitClip = "CHHit";
inline constexpr const char* kFailClip = "CHFail";
inline constexpr const char* kLevelCompleteClip = "CHLevelComplete";
}  // namespace helix

}  // namespace zx

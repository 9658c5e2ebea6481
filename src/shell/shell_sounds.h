#pragma once
namespace zx {

// Adds the shared sound recipes to the sound bank; safe to call more than once.
void registerShellSounds();

}  // namespace zx

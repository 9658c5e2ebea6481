#pragma once
namespace zx {

// Adds rock-paper-scissors' sound recipes to the sound bank; safe to call more than once.
void registerRpsSounds();

}  // namespace zx

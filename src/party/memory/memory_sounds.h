#pragma once
namespace zx {

// Adds memory's sound recipes to the sound bank; safe to call more than once.
void registerMemorySounds();

}  // namespace zx

#pragma once
namespace zx {

// Adds bingo's sound recipes to the sound bank; safe to call more than once.
void registerBingoSounds();

}  // namespace zx

#pragma once
namespace zx {

// Adds the quiz's sound recipes to the sound bank; safe to call more than once.
void registerQuizSounds();

}  // namespace zx

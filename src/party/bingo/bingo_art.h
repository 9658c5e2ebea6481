#pragma once
// The bingo game's own pictures, painted by code: the balls in the five column colours and the star of
// the card's free centre.
namespace zx {

// Registers "bingo_ball_b" … "bingo_ball_o" and "bingo_free"; safe to call more than once.
void registerBingoArt();

}  // namespace zx

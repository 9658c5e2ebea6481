#pragma once
// Bingo's pictures, painted by code. Its part of the app's picture set (icon, plain ball, cell and cross,
// see bingo_pictures.cpp), and pictures only its screens use: the balls in the five column colours and
// the star of the card's free centre.
#include "shell/art/art_parts.h"

namespace zx {

// Registers all of them ("bingo_ball_b" … "bingo_ball_o", "bingo_free" among them); safe to call more
// than once.
void registerBingoArt();

namespace art {
PictureList bingoSetPictures();
}

}  // namespace zx

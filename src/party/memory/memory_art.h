#pragma once
// Memory's part of the app's picture set, painted by code: its icon, the patterned card back and the 26
// letter faces "a" … "z" (see memory_pictures.cpp).
#include "shell/art/art_parts.h"

namespace zx {

// Registers them; safe to call more than once.
void registerMemoryArt();

namespace art {
PictureList memorySetPictures();
}

}  // namespace zx

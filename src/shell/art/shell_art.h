#pragma once
// The app's picture set: every coin, icon, glyph, avatar, game piece, button face and badge the screens
// show, painted by code and registered in the picture library under fixed names. The shell paints the
// pieces every screen shares; each game module adds the pictures of its own game to the same set.
#include <string>
#include <vector>

#include "shell/art/art_parts.h"

namespace zx {

// Registers every picture of the shell's part of the set; safe to call more than once and from several
// threads.
void registerShellArt();

// Adds a game module's pictures to the set (and to the picture library). A name already in the set is
// refused with a log line, so no module paints over another's picture.
void addToArtSet(art::PictureList pictures);

// The names of the whole set (the shell's pictures, then the modules' in the order they were added), in
// a stable order (contact sheets, tests).
const std::vector<std::string>& shellArtNames();

}  // namespace zx

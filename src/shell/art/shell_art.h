#pragma once
// The app's picture set: every coin, icon, glyph, avatar, game piece, button face and badge the screens
// show, painted by code and registered in the picture library under fixed names.
#include <string>
#include <vector>

namespace zx {

// Registers every picture of the set; safe to call more than once and from several threads.
void registerShellArt();

// The names registerShellArt provides, in a stable order (contact sheets, tests).
const std::vector<std::string>& shellArtNames();

}  // namespace zx

#pragma once
// The knife game's pictures (see knife_art.cpp), registered once while the program starts.
#include <string>

namespace zx::knife {
void registerKnifePictures();
std::string knifePictureName(int index);
}  // namespace zx::knife

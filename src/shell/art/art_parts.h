#pragma once
// The groups of pictures that make up the shell's part of the app's set; each adds its painters to the
// list. Game modules bring their own groups (see shell_art.h).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/paint_canvas.h"

namespace zx::art {

using Painter = std::function<void(PaintCanvas&)>;
using PictureList = std::vector<std::pair<std::string, Painter>>;

void addCoins(PictureList& out);
void addGlyphs(PictureList& out);
void addAvatars(PictureList& out);
void addButtons(PictureList& out);
void addResults(PictureList& out);
void addWheel(PictureList& out);
void addBrand(PictureList& out);

}  // namespace zx::art

#pragma once
// Process-wide table of named pictures. Every picture of the app is painted by code: a painter receives a
// canvas of the size the picture is drawn at and paints into it. Registration happens once at start-up
// (each module registers its own pictures); painting is a pure function of the name and the size, so one
// table serves every app in the process.
#include <functional>
#include <string>
#include <string_view>

#include "platform/render/paint_canvas.h"

namespace zx {

using PictureFn = std::function<void(PaintCanvas&)>;

void registerPicture(std::string name, PictureFn painter);
// The painter for `name`, or nullptr.
const PictureFn* findPicture(std::string_view name);
bool hasPicture(std::string_view name);

}  // namespace zx

#pragma once
// Screen capture: the app's current frame as a PNG file, drawn by the window's renderer or, headless,
// by an off-screen one of the screen's size.
#include <string>

namespace zx {

class App;

// False with the reason in `error` when no picture could be made or written.
bool saveScreenCapture(App& app, const std::string& path, std::string* error = nullptr);

}  // namespace zx

#pragma once
// Opens a web or store link in the system's browser (or store app). Headless it only writes the request
// to the debug log.
#include <string>

namespace zx {

class App;

// Returns false with a reason when the link was not handed to the system.
bool openUrl(App& app, const std::string& url, std::string* error = nullptr);

}  // namespace zx

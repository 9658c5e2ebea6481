/*
 * Routes each line to the current app or to standard error; severity is carried only as a prefix
 * in the text.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <string>

#include "platform/core/app_core.h"

namespace zx {

void logLine(std::string_view text) {
  if (AppCore* app = AppCore::currentOrNull()) {
    app->log(text);
  } else {
    // The explicit length is needed because a string_view need not end in a null.
    std::fprintf(stderr, "%.*s\n", int(text.size()), text.data());
  }
}

void logWarning(std::string_view text) { logLine("warning: " + std::string(text)); }
void logError(std::string_view text) { logLine("error: " + std::string(text)); }

}  // namespace zx

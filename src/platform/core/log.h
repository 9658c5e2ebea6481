#pragma once
// The debug log: free-text diagnostic lines of the current app, kept with sequence numbers (automation
// `log`) and echoed to standard error when the app was asked to.
#include <string>
#include <string_view>

namespace zx {

// Writes a line to the debug log of the app that is running (or to standard error when none is).
void logLine(std::string_view text);
// The same, marked as a warning or an error.
void logWarning(std::string_view text);
void logError(std::string_view text);

}  // namespace zx

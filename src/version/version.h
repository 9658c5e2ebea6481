#pragma once
// The product's version and the commit it was built from, for `--version` and the version check.
#include <string>

namespace zx::build {

// "0.1": the version the app reports to the maker's web service and the service compares.
const char* version();
// The short commit the build came from ("unknown" outside a git checkout); "+" marks local changes.
const char* commit();
// "zarnimix 0.1 (commit 1a2b3c4)" for the program `name`.
std::string versionLine(const std::string& name);

}  // namespace zx::build

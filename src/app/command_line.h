#pragma once
// The command line of zarnimix, turned into app options and a run mode.
#include <optional>
#include <string>
#include <vector>

#include "platform/app/app.h"

namespace zx {

struct LaunchPlan {
  AppOptions app;
  bool controlStdio = false;   // --control stdio
  std::string botGame;         // --bot GAME
  int botPlayers = 2;          // --players N
  std::string configFile;      // --config FILE (else the default settings file, if present)
  bool showReminder = false;   // --show-reminder: show the daily reminder and exit (the daily timer)
};

struct ParseOutcome {
  std::optional<LaunchPlan> plan;  // set when the app should run
  int exitCode = 0;                // otherwise: 0 after --help, 2 after a wrong command line
  std::string output;              // help or error text (printed by main)
};

ParseOutcome parseCommandLine(int argc, const char* const* argv);

// Reads the settings file into `plan` (command-line values win). Returns an error message or "".
std::string loadSettingsFile(LaunchPlan& plan, bool explicitFile);

}  // namespace zx

// zarnimix: the game app. A window by default; --headless for automation (--control stdio), bots and
// tests. See --help.
#include <cstdio>
#include <memory>

#include "app/app_setup.h"
#include "app/command_line.h"
#include "app/run_loops.h"
#include "services/mobile_notification.h"
#include "platform/prefs/prefs.h"

int main(int argc, char** argv) {
  zx::ParseOutcome parsed = zx::parseCommandLine(argc, argv);
  if (!parsed.plan) {
    std::fputs(parsed.output.c_str(), parsed.exitCode == 0 ? stdout : stderr);
    return parsed.exitCode;
  }
  zx::LaunchPlan plan = std::move(*parsed.plan);
  if (std::string err = zx::loadSettingsFile(plan, !plan.configFile.empty()); !err.empty()) {
    std::fprintf(stderr, "zarnimix: %s\n", err.c_str());
    return 2;
  }
  if (plan.showReminder) {
    std::string error;
    int code = zx::showDailyReminderNow(plan.app.settings.notificationBus, error);
    if (code != 0) std::fprintf(stderr, "zarnimix: the daily reminder was not shown: %s\n", error.c_str());
    return code;
  }
  std::unique_ptr<zx::App> app;
  try {
    app = zx::createApp(plan.app);
  } catch (const zx::FatalError& e) {
    std::fprintf(stderr, "zarnimix: %s\n", e.what());
    return 1;
  }
  int code = !plan.botGame.empty() ? zx::runBot(*app, plan.botGame, plan.botPlayers)
             : !plan.app.headless    ? zx::runWindow(*app, plan.controlStdio)
             : plan.controlStdio     ? zx::runHeadlessControl(*app)
                                     : zx::runHeadlessRealtime(*app);
  // Changes the disk never took are lost with the process: the store names them as it closes, and the
  // exit code says so too.
  if (!app->prefs().retryUnsaved() && code == 0) code = 1;
  return code;
}

// zarnimix: the game app. A window by default; --headless for automation (--control stdio), bots and
// tests. See --help.
#include <cstdio>
#include <memory>

#include "app/app_setup.h"
#include "app/command_line.h"
#include "app/run_loops.h"
#include "services/mobile_notification.h"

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
  if (!plan.botGame.empty()) return zx::runBot(*app, plan.botGame, plan.botPlayers);
  if (!plan.app.headless) return zx::runWindow(*app, plan.controlStdio);
  if (plan.controlStdio) return zx::runHeadlessControl(*app);
  return zx::runHeadlessRealtime(*app);
}

#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <toml++/toml.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>

#include "app/app_setup.h"
#include "version/version.h"

namespace zx {

namespace {

// "WxH" with sensible bounds.
std::string parseScreen(const std::string& text, int& w, int& h) {
  std::smatch m;
  static const std::regex re(R"((\d{2,5})x(\d{2,5}))");
  if (!std::regex_match(text, m, re)) return "--screen takes WIDTHxHEIGHT, for example 540x960";
  w = std::stoi(m[1]);
  h = std::stoi(m[2]);
  if (w < 64 || h < 64 || w > 8192 || h > 8192) return "--screen: width and height must be from 64 to 8192";
  return "";
}

std::string parseSafeArea(const std::string& text, RectI& r) {
  std::smatch m;
  static const std::regex re(R"((\d{1,5}),(\d{1,5}),(\d{1,5}),(\d{1,5}))");
  if (!std::regex_match(text, m, re)) return "--safe-area takes X,Y,W,H in screen pixels, for example 0,60,540,870";
  r = {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])};
  if (r.w <= 0 || r.h <= 0) return "--safe-area: width and height must be above 0";
  return "";
}

std::string defaultConfigPath() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return std::string(xdg) + "/zarnimix/zarnimix.toml";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config/zarnimix/zarnimix.toml";
  return "";
}

}  // namespace

ParseOutcome parseCommandLine(int argc, const char* const* argv) {
  ParseOutcome out;
  LaunchPlan plan;
  CLI::App cli{"Zarnimix: party games and arcade games in one app.\n"
               "Without options it opens a 540x960 window. --headless runs without a window (and silently),\n"
               "for automation, bots and tests.",
               "zarnimix"};
  cli.get_formatter()->column_width(34);
  bool headless = false;
  std::string control, screen, safeArea, clock, internet = "on";
  std::optional<uint32_t> seed;
  double frameTime = 1.0 / 60.0;
  bool verbose = false, mute = false;

  cli.add_flag("--headless", headless, "Run without a window (virtual clock, silent audio)");
  cli.add_option("--control", control, "Read automation commands: 'stdio' (one JSON object per line)")
      ->check(CLI::IsMember({"stdio"}));
  cli.add_option("--seed", seed, "Seed of the random generator, for repeatable runs");
  cli.add_option("--clock", clock, "Local date-time at start, YYYY-MM-DDTHH:MM:SS (the clock then follows the frames)");
  cli.add_option("--data-dir", plan.app.dataDir, "Folder of the preference store (default $XDG_DATA_HOME/zarnimix)");
  cli.add_option("--frame-time", frameTime, "Seconds per headless frame (default 1/60)")->check(CLI::Range(0.0001, 1.0));
  cli.add_option("--screen", screen, "Screen size WIDTHxHEIGHT in pixels (default 540x960)");
  cli.add_option("--safe-area", safeArea, "Device safe area X,Y,W,H in screen pixels (default: the whole screen)");
  cli.add_option("--internet", internet, "Whether the device reports internet reachability: on or off")
      ->check(CLI::IsMember({"on", "off"}));
  cli.add_option("--server", plan.app.settings.roomServiceUrl,
                 "Room service URL, ws://HOST:PORT[/rooms] or wss://… (default: the embedded service)");
  cli.add_option("--config", plan.configFile, "Settings file (default $XDG_CONFIG_HOME/zarnimix/zarnimix.toml)");
  cli.add_option("--assets", plan.app.assetDir, "Folder of the data files the app ships");
  cli.add_option("--bot", plan.botGame,
                 "Play online as a bot: connect, search like a player and play GAME (" + botGameNames() +
                     ") to its results");
  cli.add_option("--players", plan.botPlayers, "Player count of the bot's search (2 to 4)")->check(CLI::Range(2, 4));
  cli.add_flag("--verbose", verbose, "Also write the debug log to standard error");
  cli.add_flag("--mute", mute, "Play no sound in the window");
  cli.add_flag("--show-reminder", plan.showReminder, "Show the daily reminder notification and exit (run by the daily timer)");
  cli.add_option("--notification-bus", plan.app.settings.notificationBus,
                 "D-Bus address for desktop notifications (default: the session bus)");
  bool version = false;
  cli.add_flag("--version", version, "Print the version and the commit it was built from, then exit");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out.output = cli.help();
    out.exitCode = 0;
    return out;
  } catch (const CLI::ParseError& e) {
    out.output = std::string("zarnimix: ") + e.what() + "\n\n" + cli.help();
    out.exitCode = 2;
    return out;
  }

  if (version) {
    out.output = build::versionLine("zarnimix") + "\n";
    out.exitCode = 0;
    return out;
  }

  auto fail = [&](const std::string& message) {
    out.output = "zarnimix: " + message + "\n\n" + cli.help();
    out.exitCode = 2;
    return out;
  };
  if (!screen.empty())
    if (auto err = parseScreen(screen, plan.app.screenWidth, plan.app.screenHeight); !err.empty()) return fail(err);
  if (!safeArea.empty()) {
    RectI r;
    if (auto err = parseSafeArea(safeArea, r); !err.empty()) return fail(err);
    if (r.x + r.w > plan.app.screenWidth || r.y + r.h > plan.app.screenHeight)
      return fail("--safe-area must lie inside the screen");
    plan.app.safeArea = r;
  }
  if (!clock.empty()) {
    plan.app.clockStart = Clock::parse(clock);
    if (!plan.app.clockStart) return fail("--clock takes a local date-time YYYY-MM-DDTHH:MM:SS, for example 2026-12-24T18:00:00");
  }
  if (!control.empty() && !plan.botGame.empty()) return fail("--bot and --control cannot be combined");
  if (!plan.botGame.empty() && !headless) return fail("--bot runs headless: add --headless");
  plan.controlStdio = control == "stdio";
  plan.app.headless = headless;
  plan.app.seed = seed;
  plan.app.frameTime = frameTime;
  plan.app.internet = internet == "on";
  plan.app.echoLog = verbose || (!headless);
  plan.app.audioDevice = !headless && !mute;
  plan.app.serverUrl = plan.app.settings.roomServiceUrl;
  out.plan = std::move(plan);
  return out;
}

std::string loadSettingsFile(LaunchPlan& plan, bool explicitFile) {
  std::string path = explicitFile ? plan.configFile : defaultConfigPath();
  if (path.empty() || (!explicitFile && !std::filesystem::exists(path))) return "";
  toml::table t;
  try {
    t = toml::parse_file(path);
  } catch (const toml::parse_error& e) {
    return "cannot read the settings file " + path + ": " + std::string(e.description());
  } catch (const std::exception& e) {
    return "cannot read the settings file " + path + ": " + e.what();
  }
  Settings& s = plan.app.settings;
  auto str = [&](const char* key, std::string& target) {
    if (auto v = t[key].value<std::string>()) target = *v;
  };
  std::string cliServer = s.roomServiceUrl;
  str("web_service_base", s.webServiceBase);
  str("room_service_url", s.roomServiceUrl);
  str("app_id", s.appId);
  str("region", s.region);
  str("app_link", s.appLink);
  str("store_id", s.storeId);
  str("internet_probe", s.internetProbe);
  str("ad_service", s.adService);
  str("analytics_collector", s.analyticsCollector);
  str("banner_ad_unit", s.bannerAdUnit);
  str("interstitial_ad_unit", s.interstitialAdUnit);
  str("rewarded_ad_unit", s.rewardedAdUnit);
  str("mail_relay_host", s.mailRelayHost);
  str("mail_relay_user", s.mailRelayUser);
  str("mail_to", s.mailTo);
  str("mail_from", s.mailFrom);
  str("mail_ca_file", s.mailCaFile);
  str("mail_password_env", s.mailPasswordEnv);
  str("mail_password_file", s.mailPasswordFile);
  str("web_key_env", s.webKeyEnv);
  str("web_key_file", s.webKeyFile);
  str("notification_bus", s.notificationBus);
  str("reminder_unit_dir", s.reminderUnitDir);
  if (auto v = t["mail_relay_port"].value<int64_t>()) s.mailRelayPort = int(*v);
  if (t.contains("mail_relay_password") || t.contains("web_key"))
    return "the settings file " + path + " holds a secret in the clear; name an environment variable or a file "
           "instead (mail_password_env / mail_password_file, web_key_env / web_key_file)";
  if (!cliServer.empty()) s.roomServiceUrl = cliServer;  // the command line wins
  plan.app.serverUrl = s.roomServiceUrl;
  return "";
}

}  // namespace zx

/*
 * Turns the command line into a LaunchPlan and then lays the settings file over it.
 * parseCommandLine yields either a plan or a text with an exit code, and loadSettingsFile works on
 * that plan afterwards, so a server given on the command line can win over the file. Settings
 * problems are gathered and reported together, with a suggestion for a misspelt key. Both report
 * bad input through what they return, leaving the caller to print it and stop.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>
#include <toml++/toml.h>

#include <algorithm>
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
  // The whole text must match, and at most five digits per number keep std::stoi within range.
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
  // X and Y may be 0, but an empty area is refused. Whether it fits the screen is checked by the
  // caller, which knows the final size.
  if (r.w <= 0 || r.h <= 0) return "--safe-area: width and height must be above 0";
  return "";
}

// The first variable that is set and not empty decides. With neither there is no default file, and
// the empty result makes loadSettingsFile do nothing.
std::string defaultConfigPath() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return std::string(xdg) + "/zarnimix/zarnimix.toml";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config/zarnimix/zarnimix.toml";
  return "";
}

}  // namespace

// Options are bound to local variables and to fields of the plan, which CLI11 fills while parsing.
// Checks that involve several options follow once all values are known.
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
  // Left empty when no seed is given, which keeps a missing seed distinct from seed 0.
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
  // The help text takes its list of games from the registry, so a new game with a bot move appears
  // here by itself.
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

  // Looked at only after a successful parse, so --version beside an invalid option still reports
  // the error.
  if (version) {
    out.output = build::versionLine("zarnimix") + "\n";
    out.exitCode = 0;
    return out;
  }

  // Wrong values found after parsing end like a parse error: message, help text and exit code 2,
  // with no plan set.
  auto fail = [&](const std::string& message) {
    out.output = "zarnimix: " + message + "\n\n" + cli.help();
    out.exitCode = 2;
    return out;
  };
  // Comes before the safe area, whose bounds depend on the size chosen here.
  if (!screen.empty())
    if (auto err = parseScreen(screen, plan.app.screenWidth, plan.app.screenHeight); !err.empty()) return fail(err);
  if (!safeArea.empty()) {
    RectI r;
    if (auto err = parseSafeArea(safeArea, r); !err.empty()) return fail(err);
    // On a 540x960 screen 0,60,540,870 ends at 930 and fits, while 0,100,540,870 ends at 970 and
    // is refused.
    if (r.x + r.w > plan.app.screenWidth || r.y + r.h > plan.app.screenHeight)
      return fail("--safe-area must lie inside the screen");
    plan.app.safeArea = r;
  }
  if (!clock.empty()) {
    plan.app.clockStart = Clock::parse(clock);
    // Clock::parse yields an empty value for text it cannot read, which would otherwise look the
    // same as no --clock at all.
    if (!plan.app.clockStart) return fail("--clock takes a local date-time YYYY-MM-DDTHH:MM:SS, for example 2026-12-24T18:00:00");
  }
  // Both would drive the same app, so only one may be chosen.
  if (!control.empty() && !plan.botGame.empty()) return fail("--bot and --control cannot be combined");
  if (!plan.botGame.empty() && !headless) return fail("--bot runs headless: add --headless");
  plan.controlStdio = control == "stdio";
  plan.app.headless = headless;
  plan.app.seed = seed;
  plan.app.frameTime = frameTime;
  plan.app.internet = internet == "on";
  // In a window the log is always echoed; --verbose makes a difference only when headless.
  plan.app.echoLog = verbose || (!headless);
  plan.app.audioDevice = !headless && !mute;
  // Kept equal to the setting; loadSettingsFile repeats this once the file has been read.
  plan.app.serverUrl = plan.app.settings.roomServiceUrl;
  // Reached only when every check has passed, so a filled plan means the launch can go ahead.
  out.plan = std::move(plan);
  return out;
}

namespace {

// How a TOML value is named in a refusal.
std::string kindOf(const toml::node& n) {
  switch (n.type()) {
    case toml::node_type::string: return "text";
    case toml::node_type::integer: return "a whole number";
    case toml::node_type::floating_point: return "a real number";
    case toml::node_type::boolean: return "true or false";
    case toml::node_type::table: return "a section";
    case toml::node_type::array: return "a list";
    default: return "a date or time";
  }
}

// Counts the single-letter insertions, deletions and replacements that turn one text into the
// other, keeping one row of the table. Swapped neighbours count as two, so "regoin" is 2 away from
// "region".
size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  // Turning an empty text into the first j letters of b takes j insertions.
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // Saved before it is overwritten, because the next column needs it as its diagonal
      // neighbour.
      size_t above = row[j];
      // The cheapest of dropping a letter of a, adding a letter of b, or pairing the two letters,
      // which is free when they are equal.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// Every key the file may hold: plain settings by name, secrets as NAME_env and NAME_file.
struct KnownKey {
  std::string name;
  // Points into the table behind settingKeys(), which must outlive this entry.
  const SettingKey* setting;
  bool secretFile = false;  // for a secret: NAME_file (else NAME_env)
};

// Builds the list that both the lookup and the spelling suggestion use. A secret's bare name is
// left out, so it can be given only as a reference to a variable or a file.
std::vector<KnownKey> knownKeys() {
  std::vector<KnownKey> out;
  for (const SettingKey& k : settingKeys()) {
    if (std::holds_alternative<SecretSource Settings::*>(k.field)) {
      out.push_back({std::string(k.name) + "_env", &k, false});
      out.push_back({std::string(k.name) + "_file", &k, true});
    } else {
      out.push_back({k.name, &k});
    }
  }
  return out;
}

std::string secretKeyList() {
  std::string list;
  for (const SettingKey& k : settingKeys())
    if (std::holds_alternative<SecretSource Settings::*>(k.field))
      list += (list.empty() ? "" : ", ") + std::string(k.name) + "_env / " + k.name + "_file";
  return list;
}

// Refuses every key that looks like a secret, in sections too, naming it by its dotted path.
void refuseSecrets(const toml::table& table, const std::string& prefix, std::vector<std::string>& problems) {
  for (auto&& [k, node] : table) {
    std::string path = prefix + std::string(k.str());
    // A section whose own name looks like a secret is reported as a whole and not searched
    // further. Inside other sections the prefix grows, so key "name" in section "web" is reported
    // as "web.name".
    if (looksLikeSecret(k.str()))
      problems.push_back("\"" + path + "\" looks like a secret written in the clear; name an environment variable or "
                         "a file that holds it instead (" + secretKeyList() + ")");
    else if (auto* section = node.as_table())
      refuseSecrets(*section, path + ".", problems);
  }
}

// Sets the field of `known` from `node`, or says why the value does not fit.
std::string apply(const KnownKey& known, const toml::node& node, Settings& s) {
  const std::string& name = known.name;
  // The kind of field decides how the value is read: the variant holds a pointer to a Settings
  // member, and the lambda is compiled once for each member type.
  return std::visit(
      [&](auto member) -> std::string {
        using M = decltype(member);
        if constexpr (std::is_same_v<M, int Settings::*>) {
          // Exact reading refuses a near fit: 3.0 is a real number in TOML and is not taken as the
          // whole number 3.
          auto v = node.value_exact<int64_t>();
          const SettingKey& k = *known.setting;
          // Both bounds are allowed values. The check precedes the narrowing to int below.
          if (!v || *v < k.minimum || *v > k.maximum)
            return "\"" + name + "\" must be a whole number from " + std::to_string(k.minimum) + " to " +
                   std::to_string(k.maximum) + (v ? ", not " + std::to_string(*v) : ", not " + kindOf(node));
          s.*member = int(*v);
        } else {
          auto v = node.value_exact<std::string>();
          if (!v) return "\"" + name + "\" must be text in quotes, not " + kindOf(node);
          // For a secret only the variable name or file path is stored, in the half of
          // SecretSource that the key's ending selects.
          if constexpr (std::is_same_v<M, SecretSource Settings::*>)
            (known.secretFile ? (s.*member).file : (s.*member).env) = *v;
          else
            s.*member = *v;
        }
        return "";
      },
      known.setting->field);
}

}  // namespace

// Returns an empty text on success or when there is no file to read, otherwise the message to
// show. After an error some settings may already have been changed, so the plan should not be
// used.
std::string loadSettingsFile(LaunchPlan& plan, bool explicitFile) {
  std::string path = explicitFile ? plan.configFile : defaultConfigPath();
  // A missing default file is normal, but a file named by the user goes on to the parser, which
  // reports that it cannot be opened.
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
  // Saved now because applying the file below can overwrite the address from the command line.
  std::string cliServer = s.roomServiceUrl;
  std::vector<std::string> problems;
  // Runs over the whole file first, nested sections included. The loop below sees only top-level
  // keys.
  refuseSecrets(t, "", problems);
  const std::vector<KnownKey> known = knownKeys();
  for (auto&& [k, node] : t) {
    std::string key(k.str());
    // This test comes before the lookup, so even a known key is usable only if looksLikeSecret
    // lets its name pass.
    if (looksLikeSecret(key)) continue;  // refused above
    auto it = std::find_if(known.begin(), known.end(), [&](const KnownKey& x) { return x.name == key; });
    if (it == known.end()) {
      std::string problem = "\"" + key + "\" is not a setting";
      const KnownKey* closest = nullptr;
      // The comparison below is strict, so a distance of 2 is accepted and 3 is not. On a tie the
      // earlier key in the list stays.
      size_t best = 3;  // a slip of up to two letters
      for (auto& x : known)
        if (size_t d = editDistance(key, x.name); d < best) best = d, closest = &x;
      if (closest) problem += " (did you mean \"" + closest->name + "\"?)";
      problems.push_back(problem);
      continue;
    }
    if (std::string why = apply(*it, node, s); !why.empty()) problems.push_back(why);
  }
  // Checked after the loop, so one run lists all the refused keys and values.
  if (!problems.empty()) {
    std::string text = "the settings file " + path + " cannot be used:";
    for (auto& p : problems) text += "\n  " + p;
    return text;
  }
  if (!cliServer.empty()) s.roomServiceUrl = cliServer;  // the command line wins
  // parseCommandLine copied this address before the file was read, so it is copied again to pick
  // up a server named in the file.
  plan.app.serverUrl = s.roomServiceUrl;
  return "";
}

}  // namespace zx

/*
 * Builds the server's final settings from built-in defaults, a TOML file and command-line flags.
 * The flags are parsed first, into a scratch copy, because one of them names the file; the file is
 * then written over the defaults, and the flags that were given are copied over the file. Only
 * this merged result is checked, so one set of range rules serves both sources. The web key is
 * read last, once the rest is known to be valid. Helpers report failure as a non-empty string, and
 * the first failure ends the parse with exit code 2.
 */
#include "server/app/server_settings.h"
#include "version/version.h"

#include <CLI/CLI.hpp>
#include <toml++/toml.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <type_traits>

#ifndef ZX_SERVER_ASSET_DIR
// Used when the build defines no folder: a relative path, so it resolves against the working
// directory of the process.
#define ZX_SERVER_ASSET_DIR "assets"
#endif

namespace zx::server {

namespace {

// Applies the TOML file; unknown sections and keys are errors, so a typo does not pass unnoticed.
std::string applyFile(const std::string& path, ServerSettings& s) {
  // Settings are written into s as they are read, so after an error s may be partly changed; the
  // caller ends the program in that case. Sections and keys that are absent leave the values
  // already in s, which is how defaults survive.
  toml::table file;
  try {
    file = toml::parse_file(path);
  } catch (const toml::parse_error& e) {
    std::ostringstream out;
    out << "settings file " << path << ": " << e.description() << " (line " << e.source().begin.line << ")";
    return out.str();
  }
  // The first error is kept and stops further reading. badRange is set only by integer(), and
  // turns the general "unknown or mistyped" message into one that shows the refused number.
  std::string error, badRange;
  // Runs body for each key of one section. Body returns false for a key it doesn't know or a value
  // of the wrong type, and the message is composed here; a body that has a better message sets
  // error itself and returns true, so that it isn't replaced.
  auto section = [&](const char* name, auto&& body) {
    auto* t = file[name].as_table();
    if (!t) {
      // as_table() gives null both for a missing section and for a plain value of that name;
      // contains() tells them apart, and only the second is an error.
      if (file.contains(name)) error = std::string("[") + name + "] must be a table";
      return;
    }
    for (auto& [key, node] : *t) {
      if (!error.empty()) return;
      if (!body(std::string(key.str()), node))
        error = badRange.empty() ? std::string("unknown or mistyped setting ") + name + "." + std::string(key.str())
                                 : std::string("setting ") + name + "." + std::string(key.str()) + badRange;
    }
  };
  auto str = [](toml::node& n, std::string& out) {
    auto v = n.value<std::string>();
    if (v) out = *v;
    return bool(v);
  };
  // An integer that fits the setting's type; the ranges each setting allows are checked by validate(),
  // for the file and the flags alike.
  auto integer = [&](toml::node& n, auto& out) {
    using T = std::remove_reference_t<decltype(out)>;
    // Only a TOML integer is taken: 5.0 or "5" gives null here and is reported as mistyped.
    auto v = n.as_integer();
    if (!v) return false;
    int64_t x = v->get();
    // The value is compared before it is narrowed, since the cast below would silently wrap. For
    // an int such as heartbeat_ms, 3000000000 is above 2147483647 and is refused. The test x > 0
    // comes before the cast to uint64_t because a negative number would turn into a huge one
    // there; negatives are handled by the first and last conditions.
    if ((std::is_unsigned_v<T> && x < 0) || (x > 0 && uint64_t(x) > uint64_t(std::numeric_limits<T>::max())) ||
        (std::is_signed_v<T> && x < int64_t(std::numeric_limits<T>::min()))) {
      badRange = " is out of range: " + std::to_string(x);
      return false;
    }
    out = T(x);
    return true;
  };
  // Keys at the top level, outside a section, would not be visited by any section() call, so they
  // are refused here.
  for (auto& [key, node] : file)
    if (!node.is_table() && error.empty()) error = "setting " + std::string(key.str()) + " must be inside a section";
  section("server", [&](const std::string& k, toml::node& n) {
    if (k == "bind") return str(n, s.transport.bind);
    if (k == "port") return integer(n, s.transport.port);
    if (k == "path") return str(n, s.transport.path);
    if (k == "threads") return integer(n, s.transport.threads);
    if (k == "port_file") return str(n, s.portFile);
    if (k == "drain_timeout_ms") return integer(n, s.transport.drainTimeoutMs);
    if (k == "batch_us") return integer(n, s.transport.batchUs);
    if (k == "io") return str(n, s.io);
    return false;
  });
  // Cluster keys are accepted even when redis is left empty; validate() applies most of their
  // rules only when it is set.
  section("cluster", [&](const std::string& k, toml::node& n) {
    if (k == "redis") return str(n, s.cluster.redis);
    if (k == "public_url") return str(n, s.cluster.publicUrl);
    if (k == "password_env") return str(n, s.cluster.passwordEnv);
    if (k == "heartbeat_ms") return integer(n, s.cluster.heartbeatMs);
    if (k == "node_ttl_ms") return integer(n, s.cluster.nodeTtlMs);
    if (k == "timeout_ms") return integer(n, s.cluster.timeoutMs);
    return false;
  });
  section("tls", [&](const std::string& k, toml::node& n) {
    if (k == "cert") return str(n, s.transport.tlsCertFile);
    if (k == "key") return str(n, s.transport.tlsKeyFile);
    return false;
  });
  section("service", [&](const std::string& k, toml::node& n) {
    if (k == "app_id") return str(n, s.engine.appId);
    if (k == "region") return str(n, s.engine.region);
    return false;
  });
  // The section is flat in the file, but its keys land in three places: the engine's limits, the
  // engine settings themselves and the transport.
  section("limits", [&](const std::string& k, toml::node& n) {
    auto& l = s.engine.limits;
    if (k == "max_message_bytes") return integer(n, l.maxMessageBytes);
    if (k == "max_name_bytes") return integer(n, l.maxNameBytes);
    if (k == "max_room_property_bytes") return integer(n, l.maxRoomPropertyBytes);
    if (k == "max_player_property_bytes") return integer(n, l.maxPlayerPropertyBytes);
    if (k == "max_event_bytes") return integer(n, l.maxEventBytes);
    if (k == "messages_per_second") return integer(n, l.messagesPerSecond);
    if (k == "message_burst") return integer(n, l.messageBurst);
    if (k == "bytes_per_second") return integer(n, l.bytesPerSecond);
    if (k == "byte_burst") return integer(n, l.byteBurst);
    if (k == "max_players_per_room") return integer(n, s.engine.maxPlayersPerRoom);
    if (k == "max_rooms") return integer(n, s.engine.maxRooms);
    if (k == "max_connections") return integer(n, s.engine.maxConnections);
    if (k == "max_cached_events") return integer(n, s.engine.maxCachedEvents);
    if (k == "idle_timeout_ms") return integer(n, s.engine.idleTimeoutMs);
    if (k == "hello_timeout_ms") return integer(n, s.engine.helloTimeoutMs);
    if (k == "max_queued_bytes") return integer(n, s.transport.maxQueuedBytes);
    if (k == "max_waiting_rooms") return integer(n, s.engine.maxWaitingRooms);
    if (k == "room_create_burst") return integer(n, s.engine.roomCreateBurst);
    if (k == "rooms_per_minute") return integer(n, s.engine.roomsPerMinute);
    if (k == "rooms_per_address_per_minute") return integer(n, s.engine.roomsPerAddressPerMinute);
    if (k == "memory_budget_mb") {
      // The file counts in MiB and the engine in bytes, so the number is read into a local first
      // and then shifted: 64 becomes 67108864. A value that fails to parse leaves the budget
      // untouched.
      size_t mb = 0;
      if (!integer(n, mb)) return false;
      s.engine.memoryBudgetBytes = mb << 20;
      return true;
    }
    return false;
  });
  section("log", [&](const std::string& k, toml::node& n) {
    if (k == "level") return str(n, s.logLevel);
    return false;
  });
  // value<double>() also converts a TOML integer, so fill_rate = 1 is accepted as well as 1.0.
  auto real = [](toml::node& n, double& out) {
    auto v = n.value<double>();
    if (v) out = *v;
    return bool(v);
  };
  auto flag = [](toml::node& n, bool& out) {
    auto v = n.value<bool>();
    if (v) out = *v;
    return bool(v);
  };
  section("web", [&](const std::string& k, toml::node& n) {
    if (k == "enabled") return flag(n, s.web.enabled);
    if (k == "app_code") return str(n, s.web.appCode);
    if (k == "current_version") return str(n, s.web.currentVersion);
    if (k == "security_key_env") return str(n, s.webKeyEnv);
    if (k == "security_key_file") return str(n, s.webKeyFile);
    if (k == "question_bank") return str(n, s.web.questionBankFile);
    if (k == "max_body_bytes") return integer(n, s.web.maxBodyBytes);
    if (k == "security_key") {
      // This key is recognised only to explain why it is refused. Returning true keeps this
      // message; false would make section() overwrite it with the general one.
      error = "web.security_key: a secret does not go into the settings file; name a variable "
              "(security_key_env) or a file (security_key_file) that holds it";
      return true;
    }
    return false;
  });
  section("ads", [&](const std::string& k, toml::node& n) {
    if (k == "creatives") return str(n, s.web.creativesFile);
    if (k == "max_outstanding") return integer(n, s.web.maxOutstandingAds);
    if (k == "report_window_s") {
      // Seconds in the file, milliseconds in the settings: 300 becomes 300000. On a mistyped value
      // secs stays 0 and false is returned, so the startup ends before the zero matters.
      int64_t secs = 0;
      bool ok = integer(n, secs);
      s.web.adReportWindowMs = secs * 1000;
      return ok;
    }
    if (k == "units") {
      auto* units = n.as_table();
      if (!units) return false;
      // A units table replaces the whole set of default units instead of adding to it. A file
      // without the table keeps the defaults.
      s.web.adUnits.clear();
      for (auto& [name, unitNode] : *units) {
        auto* u = unitNode.as_table();
        std::string unitName(name.str());
        if (!u) {
          error = "ads.units." + unitName + " must be a table";
          return true;
        }
        // Starts from the defaults of AdUnitSettings for every unit, so keys left out of one unit
        // do not pick up values from the one before it.
        AdUnitSettings unit;
        for (auto& [uk, uv] : *u) {
          std::string key(uk.str());
          // Picks the reader by key. An unknown key and a value of the wrong type both end as
          // false and share the message below, which names the unit as well as the key.
          bool ok = key == "format"         ? str(uv, unit.format)
                    : key == "fill_rate"    ? real(uv, unit.fillRate)
                    : key == "cap_per_hour" ? integer(uv, unit.capPerHour)
                    : key == "reward_coins" ? integer(uv, unit.rewardCoins)
                                            : false;
          if (!ok) {
            error = "unknown or mistyped setting ads.units." + unitName + "." + key;
            return true;
          }
        }
        s.web.adUnits[unitName] = unit;
      }
      return true;
    }
    return false;
  });
  section("analytics", [&](const std::string& k, toml::node& n) {
    if (k == "dir") return str(n, s.web.analyticsDir);
    if (k == "rotate_bytes") return integer(n, s.web.rotateBytes);
    if (k == "max_batch_events") return integer(n, s.web.maxBatchEvents);
    if (k == "max_pending_bytes") return integer(n, s.web.maxPendingBytes);
    return false;
  });
  // Runs after the sections so that a more exact error found earlier is kept. A new section needs
  // its name in this list as well as its own section() call, or every file that uses it is
  // refused.
  for (auto& [key, node] : file) {
    std::string k(key.str());
    static const char* known[] = {"server", "tls", "service", "limits", "log", "web", "ads", "analytics", "cluster"};
    bool ok = false;
    for (auto* name : known) ok = ok || k == name;
    if (error.empty() && !ok) error = "unknown section [" + k + "]";
  }
  return error.empty() ? "" : "settings file " + path + ": " + error;
}

// Returns the message of the first rule that is broken, or an empty string when all hold. It works
// on the merged settings, so a rule that joins two values also holds when one came from the file
// and the other from a flag. It changes nothing in s.
std::string validate(const ServerSettings& s) {
  auto& l = s.engine.limits;
  auto& e = s.engine;
  if (e.idleTimeoutMs < 1000 || e.idleTimeoutMs > 3600000) return "idle_timeout_ms must be between 1000 and 3600000";
  if (e.helloTimeoutMs < 100 || e.helloTimeoutMs > 600000) return "hello_timeout_ms must be between 100 and 600000";
  if (e.maxConnections < 1) return "max_connections must be at least 1";
  if (e.maxRooms < 1) return "max_rooms must be at least 1";
  if (e.maxCachedEvents < 1) return "max_cached_events must be at least 1";
  if (l.maxRoomPropertyBytes < 64 || l.maxPlayerPropertyBytes < 64 || l.maxEventBytes < 64)
    return "max_room_property_bytes, max_player_property_bytes and max_event_bytes must be at least 64";
  // The burst must cover one message of the greatest allowed size: with max_message_bytes at
  // 65536, a byte_burst of 65535 is refused.
  if (l.bytesPerSecond < 1024 || l.byteBurst < l.maxMessageBytes)
    return "bytes_per_second must be at least 1024 and byte_burst at least max_message_bytes";
  if (e.roomCreateBurst < 1 || e.roomsPerMinute < 1 || e.roomsPerAddressPerMinute < 1)
    return "room_create_burst, rooms_per_minute and rooms_per_address_per_minute must be positive";
  if (s.transport.threads < 0 || s.transport.threads > 256) return "threads must be between 0 and 256";
  if (s.transport.maxQueuedBytes < 64 * 1024) return "max_queued_bytes must be at least 65536";
  // A budget of 0 skips the check and stands for "not set". Any other value must be at least 16 <<
  // 20, which is 16777216 bytes.
  if (e.memoryBudgetBytes != 0 && e.memoryBudgetBytes < (size_t(16) << 20)) return "memory_budget_mb must be at least 16";
  if (l.maxMessageBytes < 1024) return "max_message_bytes must be at least 1024";
  if (l.maxNameBytes < 1 || l.maxNameBytes > 1024) return "max_name_bytes must be between 1 and 1024";
  if (l.messagesPerSecond < 1 || l.messageBurst < 1) return "messages_per_second and message_burst must be positive";
  if (s.engine.maxPlayersPerRoom < 1 || s.engine.maxPlayersPerRoom > 1000) return "max_players_per_room must be 1 to 1000";
  if (s.engine.appId.empty()) return "the application identity must not be empty";
  // The emptiness test must come first, because front() on an empty string is undefined.
  if (s.transport.path.empty() || s.transport.path.front() != '/') return "the rooms path must start with /";
  if (s.transport.batchUs < 0 || s.transport.batchUs > 50000) return "batch_us must be between 0 and 50000";
  if (s.io != "io_uring" && s.io != "epoll") return "io must be epoll or io_uring";
  if (s.transport.drainTimeoutMs < 0 || s.transport.drainTimeoutMs > 86400000)
    return "drain_timeout_ms must be between 0 and 86400000";
  auto& c = s.cluster;
  // Cluster rules count only when a directory address is set; a single server is not stopped by
  // cluster values it does not use, apart from public_url below.
  if (!c.redis.empty()) {
    // rfind with position 0 is a "starts with" test: it can match only at the beginning of the
    // string.
    if (c.redis.rfind("redis://", 0) != 0) return "the cluster's directory must be a redis://HOST:PORT/N address";
    if (c.heartbeatMs < 50 || c.heartbeatMs > 60000) return "heartbeat_ms must be between 50 and 60000";
    // At least two heartbeats must fit into the lifetime, so that one late heartbeat does not
    // expire the node: with heartbeat_ms 1000, 1999 is refused and 2000 passes. Doubling cannot
    // overflow, since heartbeat_ms was limited to 60000 just above.
    if (c.nodeTtlMs < 2 * c.heartbeatMs || c.nodeTtlMs > 600000)
      return "node_ttl_ms must be at least twice heartbeat_ms and at most 600000";
    if (c.timeoutMs < 10 || c.timeoutMs > 10000) return "timeout_ms must be between 10 and 10000";
    // In such an address an @ ends the part that carries user name and password. The message does
    // not repeat the address, so a password given by mistake is not printed.
    if (c.redis.find('@') != std::string::npos)
      return "the cluster's Redis address must not carry a password: name the environment variable that holds it "
             "with password_env (--redis-password-env)";
    if (!c.publicUrl.empty() && c.publicUrl.rfind("ws://", 0) != 0 && c.publicUrl.rfind("wss://", 0) != 0)
      return "public_url must be a ws:// or wss:// address";
    if (c.publicUrl.empty() && (s.transport.bind == "0.0.0.0" || s.transport.bind == "::"))
      return "a cluster node bound to every address needs public_url (--public-url): the address clients reach it at";
  } else if (!c.publicUrl.empty()) {
    return "public_url is for cluster mode (--cluster)";
  }
  static const char* levels[] = {"trace", "debug", "info", "warn", "error", "off"};
  bool known = false;
  // The comparison is exact, so "Info" is refused while "info" passes.
  for (auto* lv : levels) known = known || s.logLevel == lv;
  if (!known) return "log level must be one of trace, debug, info, warn, error, off";
  // Ad units have no flags, so these values come from the file or the defaults. Both ends of the
  // fill rate range are allowed: 0 and 1 pass.
  for (auto& [name, unit] : s.web.adUnits) {
    if (unit.format != "banner" && unit.format != "interstitial" && unit.format != "rewarded")
      return "ad unit " + name + ": format must be banner, interstitial or rewarded";
    if (unit.fillRate < 0 || unit.fillRate > 1) return "ad unit " + name + ": fill_rate must be from 0 to 1";
    if (unit.capPerHour < 0) return "ad unit " + name + ": cap_per_hour must not be negative";
  }
  if (s.web.maxBatchEvents < 1) return "analytics max_batch_events must be at least 1";
  if (s.web.rotateBytes < 4096) return "analytics rotate_bytes must be at least 4096";
  return "";
}

// The security key: from the named file (its first line), else from the named environment variable.
std::string loadWebKey(ServerSettings& s) {
  // A named file decides alone: if it cannot be read or holds no key, that is an error, and the
  // environment variable is not tried in its place.
  if (!s.webKeyFile.empty()) {
    std::ifstream in(s.webKeyFile);
    if (!in) return "cannot read the security key file " + s.webKeyFile;
    std::getline(in, s.web.securityKey);
    // Removes what editors tend to leave at the end of the line: getline() drops the newline but
    // keeps the carriage return of a CRLF file. "abc \r" becomes "abc". Spaces at the front are
    // kept as part of the key.
    while (!s.web.securityKey.empty() && (s.web.securityKey.back() == '\r' || s.web.securityKey.back() == ' '))
      s.web.securityKey.pop_back();
    if (s.web.securityKey.empty()) return "the security key file " + s.webKeyFile + " is empty";
    return "";
  }
  // An unset variable is not an error here; the key then keeps the value it had.
  if (!s.webKeyEnv.empty())
    if (const char* v = std::getenv(s.webKeyEnv.c_str())) s.web.securityKey = v;
  return "";
}

// The shipped data files: beside an installed program (<prefix>/share/zarnimix-server/assets for
// <prefix>/sbin/zarnimix-server), else the build's source tree.
std::string serverAssetDir() {
  // The error_code forms are used so that a missing /proc or folder leads to the fallback below
  // instead of an exception.
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // The first parent_path() removes the program's name and the second its folder:
    // /opt/z/sbin/zarnimix-server leads to /opt/z/share/zarnimix-server/assets.
    std::filesystem::path installed = exe.parent_path().parent_path() / "share" / "zarnimix-server" / "assets";
    if (std::filesystem::is_directory(installed, ec)) return installed.string();
  }
  return ZX_SERVER_ASSET_DIR;
}

}  // namespace

// Returns nothing when the server should go on, 0 after --help or --version, and 2 for any error,
// with the text in message. The steps below depend on their order: defaults, parse, file, given
// flags, checks, key.
std::optional<int> parseServerSettings(int argc, char** argv, ServerSettings& s, std::string& message) {
  CLI::App app{"zarnimix-server: the room service of the zarnimix party games (WebSocket, /healthz, /metrics) and\n"
               "the maker's web service on the same port (version check, question bank, house adverts, analytics)"};
  // Defaults set this way apply only to options added afterwards, so this has to stay ahead of the
  // add_option calls.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);  // a later flag wins
  std::string config;
  std::string assets = serverAssetDir();
  // Set before the copy below, so that both the scratch copy and the real settings start with the
  // shipped files; the TOML file or a flag can still replace them.
  s.web.questionBankFile = assets + "/quiz/JSONTextEnglish.txt";
  s.web.creativesFile = assets + "/ads/house_ads.json";
  // CLI11 writes into this copy and not into s. If it wrote into s, the file, which is read later,
  // would overwrite the flags. The copy also supplies the default values shown by --help.
  ServerSettings flags = s;
  // ExistingFile turns a path that does not exist into a parse error, so it is reported before any
  // reading starts.
  app.add_option("--config", config, "TOML settings file (flags win over it)")->check(CLI::ExistingFile);
  app.add_option("--bind", flags.transport.bind, "address to listen on")->capture_default_str();
  app.add_option("--port", flags.transport.port, "port to listen on (0: any free port)")->capture_default_str();
  app.add_option("--path", flags.transport.path, "path of the WebSocket upgrade")->capture_default_str();
  app.add_option("--threads", flags.transport.threads, "socket threads (0: one per core, at most 8)");
  app.add_option("--tls-cert", flags.transport.tlsCertFile, "certificate chain file (PEM) for wss://");
  app.add_option("--tls-key", flags.transport.tlsKeyFile, "private key file (PEM) for wss://");
  app.add_option("--app-id", flags.engine.appId, "application identity clients must present")->capture_default_str();
  app.add_option("--region", flags.engine.region, "region this server serves")->capture_default_str();
  app.add_option("--max-connections", flags.engine.maxConnections, "connections held at most")->capture_default_str();
  app.add_option("--messages-per-second", flags.engine.limits.messagesPerSecond, "rate limit per connection")
      ->capture_default_str();
  app.add_option("--message-burst", flags.engine.limits.messageBurst, "burst allowed above the rate")->capture_default_str();
  app.add_option("--bytes-per-second", flags.engine.limits.bytesPerSecond, "message bytes a second per connection")
      ->capture_default_str();
  app.add_option("--byte-burst", flags.engine.limits.byteBurst, "burst of bytes allowed above the rate")
      ->capture_default_str();
  app.add_option("--rooms-per-address-per-minute", flags.engine.roomsPerAddressPerMinute,
                 "rooms one address may create in a minute")
      ->capture_default_str();
  // Held apart from flags because the flag counts in MiB while the setting is in bytes; it is
  // converted only if the flag was given.
  size_t budgetMb = 0;
  app.add_option("--memory-budget-mb", budgetMb, "memory rooms, caches and queues may hold (default: half the machine's)");
  app.add_option("--idle-timeout-ms", flags.engine.idleTimeoutMs, "close connections silent this long")
      ->capture_default_str();
  app.add_option("--log-level", flags.logLevel, "trace, debug, info, warn, error or off")->capture_default_str();
  app.add_option("--port-file", flags.portFile, "write the bound port to this file once listening");
  app.add_option("--cluster", flags.cluster.redis,
                 "run as a node of a cluster whose room directory is this Redis (redis://HOST:PORT/N)");
  app.add_option("--public-url", flags.cluster.publicUrl,
                 "how clients reach this node, for redirects (default: ws://BIND:PORT/PATH)");
  app.add_option("--redis-password-env", flags.cluster.passwordEnv,
                 "the environment variable that holds the password of the cluster's Redis");
  app.add_option("--heartbeat-ms", flags.cluster.heartbeatMs, "how often a node renews its registration")
      ->capture_default_str();
  app.add_option("--node-ttl-ms", flags.cluster.nodeTtlMs,
                 "a node whose heartbeat stops is removed with its rooms after this time")
      ->capture_default_str();
  app.add_option("--io", flags.io,
                 "how the event loops send and receive: epoll (a system call per read and write) or io_uring (one "
                 "system call a turn; epoll where the kernel refuses it)")
      ->capture_default_str();
  app.add_option("--batch-us", flags.transport.batchUs,
                 "make each turn of an event loop last this long, to handle and send in batches (0: no wait)")
      ->capture_default_str();
  app.add_option("--drain-timeout-ms", flags.transport.drainTimeoutMs,
                 "on SIGTERM take no new rooms and stop when the rooms are empty or after this time (0: stop at once)")
      ->capture_default_str();
  app.add_option("--current-version", flags.web.currentVersion, "app version the version check answers")
      ->capture_default_str();
  app.add_option("--analytics-dir", flags.web.analyticsDir, "folder of the analytics event store")->capture_default_str();
  app.add_option("--creatives", flags.web.creativesFile, "house adverts' creatives (JSON)");
  app.add_option("--question-bank", flags.web.questionBankFile, "question bank file served to the quiz");
  app.add_option("--web-key-file", flags.webKeyFile, "file holding the web service's security key "
                                                     "(else $ZARNIMIX_WEB_KEY)");
  app.set_version_flag("--version", build::versionLine("zarnimix-server"), "print the version and the commit it was built from");
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    std::ostringstream out, err;
    // CLI11 reports --help and --version by exception too, with code 0. exit() writes the text
    // into these streams instead of the console, which lets the caller decide where to print it.
    // Its various nonzero codes are all reduced to 2.
    int code = app.exit(e, out, err);
    message = out.str() + err.str();
    return code == 0 ? 0 : 2;
  }
  if (!config.empty()) {
    auto error = applyFile(config, s);
    if (!error.empty()) {
      message = error + "\n";
      return 2;
    }
  }
  // Flags given on the command line win over the file.
  auto given = [&](const char* name) { return app.count(name) > 0; };
  // Each option above has its line in this list. An option added without one would be parsed and
  // shown in --help but have no effect.
  if (given("--bind")) s.transport.bind = flags.transport.bind;
  if (given("--port")) s.transport.port = flags.transport.port;
  if (given("--path")) s.transport.path = flags.transport.path;
  if (given("--threads")) s.transport.threads = flags.transport.threads;
  if (given("--tls-cert")) s.transport.tlsCertFile = flags.transport.tlsCertFile;
  if (given("--tls-key")) s.transport.tlsKeyFile = flags.transport.tlsKeyFile;
  if (given("--app-id")) s.engine.appId = flags.engine.appId;
  if (given("--region")) s.engine.region = flags.engine.region;
  if (given("--max-connections")) s.engine.maxConnections = flags.engine.maxConnections;
  if (given("--messages-per-second")) s.engine.limits.messagesPerSecond = flags.engine.limits.messagesPerSecond;
  if (given("--message-burst")) s.engine.limits.messageBurst = flags.engine.limits.messageBurst;
  if (given("--bytes-per-second")) s.engine.limits.bytesPerSecond = flags.engine.limits.bytesPerSecond;
  if (given("--byte-burst")) s.engine.limits.byteBurst = flags.engine.limits.byteBurst;
  if (given("--rooms-per-address-per-minute")) s.engine.roomsPerAddressPerMinute = flags.engine.roomsPerAddressPerMinute;
  // MiB to bytes, as for memory_budget_mb in the file: 512 becomes 536870912.
  if (given("--memory-budget-mb")) s.engine.memoryBudgetBytes = budgetMb << 20;
  if (given("--idle-timeout-ms")) s.engine.idleTimeoutMs = flags.engine.idleTimeoutMs;
  if (given("--log-level")) s.logLevel = flags.logLevel;
  if (given("--port-file")) s.portFile = flags.portFile;
  if (given("--cluster")) s.cluster.redis = flags.cluster.redis;
  if (given("--public-url")) s.cluster.publicUrl = flags.cluster.publicUrl;
  if (given("--redis-password-env")) s.cluster.passwordEnv = flags.cluster.passwordEnv;
  if (given("--heartbeat-ms")) s.cluster.heartbeatMs = flags.cluster.heartbeatMs;
  if (given("--node-ttl-ms")) s.cluster.nodeTtlMs = flags.cluster.nodeTtlMs;
  if (given("--drain-timeout-ms")) s.transport.drainTimeoutMs = flags.transport.drainTimeoutMs;
  if (given("--batch-us")) s.transport.batchUs = flags.transport.batchUs;
  if (given("--io")) s.io = flags.io;
  if (given("--current-version")) s.web.currentVersion = flags.web.currentVersion;
  if (given("--analytics-dir")) s.web.analyticsDir = flags.web.analyticsDir;
  if (given("--creatives")) s.web.creativesFile = flags.web.creativesFile;
  if (given("--question-bank")) s.web.questionBankFile = flags.web.questionBankFile;
  if (given("--web-key-file")) s.webKeyFile = flags.webKeyFile;
  auto error = validate(s);
  // Derived from the text setting, so it must follow the merge; set earlier it would miss a change
  // made by the file or by --io.
  s.transport.ioUring = s.io == "io_uring";
  // The key is read only when the settings are valid, so a bad setting is reported ahead of an
  // unreadable key file, and validate() never sees the key.
  if (error.empty()) error = loadWebKey(s);
  if (!error.empty()) {
    message = "zarnimix-server: " + error + "\n";
    return 2;
  }
  return std::nullopt;
}

}  // namespace zx::server

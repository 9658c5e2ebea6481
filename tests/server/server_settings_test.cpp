// zarnimix-server's settings: the TOML file, the flags that win over it, and clear refusals of bad ones.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "server/room_test_support.h"
#include "server/socket_support.h"

namespace zx::test {
namespace {

TEST(ServerSettings, BadSettingsAreRefusedWithAReason) {
  auto dir = makeTempDir("zx-settings-");
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream((dir / name).string()) << text;
    return (dir / name).string();
  };
  struct Case {
    std::string args;
    int exitCode;
    std::string output;  // a part of what the server prints
  };
  const Case cases[] = {
      {"--help", 0, "--tls-cert"},
      {"--config " + write("typo.toml", "[limits]\nmax_mesage_bytes = 10\n"), 2,
       "unknown or mistyped setting limits.max_mesage_bytes"},
      {"--config " + write("type.toml", "[server]\nport = \"seventy\"\n"), 2, "unknown or mistyped setting server.port"},
      {"--config " + write("broken.toml", "[server\n"), 2, "broken.toml"},
      {"--config " + write("small.toml", "[limits]\nmax_message_bytes = 100\n"), 2, "max_message_bytes must be at least 1024"},
      {"--port 70000", 2, "--port"},
      // The file's values are checked as strictly as the flags.
      {"--config " + write("port.toml", "[server]\nport = 70000\n"), 2, "setting server.port is out of range: 70000"},
      {"--config " + write("idle.toml", "[limits]\nidle_timeout_ms = -5\n"), 2, "idle_timeout_ms must be between"},
      {"--idle-timeout-ms -5", 2, "idle_timeout_ms must be between"},
      {"--config " + write("unknown.toml", "[limits]\nmax_roms = 5\n"), 2, "unknown or mistyped setting limits.max_roms"},
      {"--bind not-an-address --port 0", 1, "cannot bind to \"not-an-address\": not an IP address"},
      {"--tls-cert /nonexistent.pem --tls-key /nonexistent.pem --port 0", 1, "cannot use the TLS certificate"},
      // Cluster mode.
      {"--cluster http://127.0.0.1:6379", 2, "must be a redis://HOST:PORT/N address"},
      {"--cluster redis://127.0.0.1:99999/0", 2, "the port of the cluster's directory"},
      {"--cluster redis://:secret@127.0.0.1:6379/0", 2, "must not carry a password"},
      {"--cluster redis://127.0.0.1:6379/0 --redis-password-env ZX_TEST_UNSET_PASSWORD --port 0", 2,
       "ZX_TEST_UNSET_PASSWORD (the cluster's Redis password) is not set"},
      {"--cluster redis://127.0.0.1:6379/0 --bind 0.0.0.0", 2, "needs public_url"},
      {"--cluster redis://127.0.0.1:6379/0 --heartbeat-ms 1000 --node-ttl-ms 1500", 2, "node_ttl_ms must be at least twice"},
      {"--public-url ws://h:1/rooms", 2, "public_url is for cluster mode"},
      {"--config " + write("cluster.toml", "[cluster]\nredis = \"redis://127.0.0.1:1/0\"\nheartbeat = 5\n"), 2,
       "unknown or mistyped setting cluster.heartbeat"},
      {"--drain-timeout-ms -1", 2, "drain_timeout_ms must be between"},
      {"--config " + write("batch.toml", "[server]\nbatch_us = 60000\n"), 2, "batch_us must be between 0 and 50000"},
      {"--io kqueue", 2, "io must be epoll or io_uring"},
      {"--config " + write("io.toml", "[server]\nio = \"uring\"\n"), 2, "io must be epoll or io_uring"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.args);
    auto [code, out] = runServerToExit(c.args);
    EXPECT_EQ(code, c.exitCode) << out;
    EXPECT_NE(out.find(c.output), std::string::npos) << out;
  }
  std::filesystem::remove_all(dir);
}

// The packaged settings file starts the service as shipped, and every setting it shows commented out at
// its default is a key the server takes: an operator who removes a "#" gets no refusal at start.
TEST(ServerSettings, ThePackagedFileAndEveryDefaultItShowsAreAccepted) {
  auto dir = makeTempDir("zx-settings-");
  std::ifstream in(std::string(ZX_SOURCE_DIR) + "/packaging/zarnimix-server.toml");
  ASSERT_TRUE(in);
  std::string shipped, uncommented, line;
  int shown = 0;
  while (std::getline(in, line)) {
    shipped += line + "\n";
    // "# key = value   # note" becomes "key = value"; prose comments stay as they are.
    static const std::regex setting(R"(^# ([a-z_]+ = ("[^"]*"|[0-9.]+|true|false))(\s+#.*)?$)");
    std::smatch m;
    if (std::regex_match(line, m, setting)) {
      line = m[1];
      ++shown;
    }
    uncommented += line + "\n";
  }
  EXPECT_GT(shown, 20) << "the file shows the settings at their defaults";
  struct Case {
    const char* name;
    std::string text;
  };
  // Both files must pass the settings check (exit 2 is a refused setting); the start past it is cut
  // short by an address that cannot be bound (or the example TLS files that are not there).
  setenv("ZARNIMIX_REDIS_PASSWORD", "example", 1);
  for (const Case& c : {Case{"shipped.toml", shipped}, Case{"uncommented.toml", uncommented}}) {
    SCOPED_TRACE(c.name);
    std::string file = (dir / c.name).string();
    std::ofstream(file) << c.text;
    auto [code, out] = runServerToExit("--config " + file + " --bind not-an-address --analytics-dir " +
                                       (dir / "analytics").string());
    EXPECT_EQ(code, 1) << out;
    EXPECT_NE(out.find("event=start_failed"), std::string::npos) << out;
  }
  std::filesystem::remove_all(dir);
}

TEST(ServerSettings, TheFileSetsTheServiceAndFlagsWin) {
  auto dir = makeTempDir("zx-settings-");
  std::string file = (dir / "server.toml").string();
  std::ofstream(file) << "[service]\napp_id = \"com.example.party\"\nregion = \"us\"\n[log]\nlevel = \"warn\"\n";
  ServerProcess server({"--config", file, "--region", "eu"});
  ASSERT_TRUE(server.running()) << server.log();
  auto connectAs = [&](const std::string& appId, const std::string& region) {
    net::RoomClientContext ctx;
    ctx.serverUrl = server.url();
    ctx.appId = appId;
    ctx.region = region;
    RoomClient client(ctx);
    Recorder log(client);
    client.connect("0.1");
    pumpUntil({&client}, [&] { return !log.lines.empty(); });
    return log.lines.empty() ? std::string() : log.lines.front();
  };
  EXPECT_EQ(connectAs("com.example.party", "eu"), "connected");
  EXPECT_EQ(connectAs("com.example.party", "us"), "disconnected: this server serves region \"eu\", not \"us\"");
  EXPECT_EQ(connectAs("de.tovar.zarnimix", ""),
            "disconnected: application identity \"de.tovar.zarnimix\" is not served here");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zx::test

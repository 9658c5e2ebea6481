// zarnimix-server's settings: the TOML file, the flags that win over it, and clear refusals of bad ones.
#include <gtest/gtest.h>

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
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.args);
    auto [code, out] = runServerToExit(c.args);
    EXPECT_EQ(code, c.exitCode) << out;
    EXPECT_NE(out.find(c.output), std::string::npos) << out;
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

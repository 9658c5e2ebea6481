// The command line: good options become app options; a wrong one prints usage and exits 2; the real
// program ends with exit code 1 and a clear message when its data directory cannot be used.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "support/harness.h"
#include "version/version.h"

namespace zx {
namespace {

ParseOutcome parse(std::vector<const char*> args) {
  args.insert(args.begin(), "zarnimix");
  return parseCommandLine(int(args.size()), args.data());
}

TEST(CommandLine, OptionsForRepeatableRuns) {
  auto out = parse({"--headless", "--control", "stdio", "--seed", "42", "--clock", "2026-12-24T18:00:00",
                    "--frame-time", "0.02", "--screen", "720x1280", "--safe-area", "0,80,720,1160", "--internet",
                    "off", "--server", "ws://127.0.0.1:9000"});
  ASSERT_TRUE(out.plan) << out.output;
  const LaunchPlan& p = *out.plan;
  EXPECT_TRUE(p.app.headless);
  EXPECT_TRUE(p.controlStdio);
  EXPECT_EQ(p.app.seed, 42u);
  EXPECT_EQ(Clock::format(Clock::toDateTime(*p.app.clockStart), "yyyy-MM-dd HH:mm"), "2026-12-24 18:00");
  EXPECT_DOUBLE_EQ(p.app.frameTime, 0.02);
  EXPECT_EQ(p.app.screenWidth, 720);
  EXPECT_EQ(p.app.safeArea->y, 80);
  EXPECT_FALSE(p.app.internet);
  EXPECT_EQ(p.app.serverUrl, "ws://127.0.0.1:9000");
}

TEST(CommandLine, WrongCommandLinesExitWithUsage) {
  const std::vector<std::vector<const char*>> bad = {
      {"--frobnicate"},           {"--seed", "many"},          {"--screen", "big"},
      {"--screen", "10x10"},      {"--clock", "tomorrow"},     {"--clock", "2026-02-30T00:00:00"},
      {"--internet", "maybe"},    {"--control", "tcp"},        {"--safe-area", "0,0,9999,9999"},
      {"--frame-time", "0"},      {"--bot", "rps"},            {"extra-argument"},
  };
  for (auto& args : bad) {
    auto out = parse(args);
    EXPECT_FALSE(out.plan) << args[0];
    EXPECT_EQ(out.exitCode, 2) << args[0];
    EXPECT_NE(out.output.find("Usage"), std::string::npos) << args[0] << ": " << out.output;
  }
}

TEST(CommandLine, HelpExplainsEveryOption) {
  auto out = parse({"--help"});
  EXPECT_FALSE(out.plan);
  EXPECT_EQ(out.exitCode, 0);
  for (auto opt : {"--headless", "--control", "--seed", "--clock", "--data-dir", "--frame-time", "--screen",
                   "--safe-area", "--internet", "--server", "--bot", "--players"})
    EXPECT_NE(out.output.find(opt), std::string::npos) << opt;
}

TEST(CommandLine, VersionNamesTheReleaseAndTheCommit) {
  auto out = parse({"--version"});
  EXPECT_FALSE(out.plan);
  EXPECT_EQ(out.exitCode, 0);
  EXPECT_EQ(out.output.rfind("zarnimix " + std::string(build::version()) + " (commit ", 0), 0u) << out.output;
  EXPECT_NE(std::string(build::version()), "");
}

TEST(CommandLine, SettingsFileMayNotHoldSecretsInTheClear) {
  test::TempDir dir;
  std::string file = dir.path() + "/zarnimix.toml";
  std::ofstream(file) << "web_service_base = \"https://api.example.org\"\nmail_relay_password = \"hunter2\"\n";
  auto out = parse({"--headless", "--config", file.c_str()});
  ASSERT_TRUE(out.plan);
  std::string err = loadSettingsFile(*out.plan, true);
  EXPECT_NE(err.find("secret"), std::string::npos) << err;
  EXPECT_EQ(err.find("hunter2"), std::string::npos);
  std::ofstream(file) << "web_service_base = \"https://api.example.org\"\nroom_service_url = \"ws://h:1\"\n";
  auto again = parse({"--headless", "--config", file.c_str(), "--server", "ws://cli:2"});
  EXPECT_EQ(loadSettingsFile(*again.plan, true), "");
  EXPECT_EQ(again.plan->app.settings.webServiceBase, "https://api.example.org");
  EXPECT_EQ(again.plan->app.serverUrl, "ws://cli:2");  // the command line wins
}

// Runs the real program and returns its exit code and what it wrote to standard error.
std::pair<int, std::string> runProgram(const std::string& args) {
  std::string cmd = std::string(ZX_BIN_DIR) + "/zarnimix " + args + " 2>&1 </dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 512> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  int status = pclose(p);
  return {WEXITSTATUS(status), out};
}

TEST(CommandLine, UnusableDataDirectoryEndsWithExitCodeOne) {
  test::TempDir dir;
  std::ofstream(dir.path() + "/file") << "x";
  auto [code, out] = runProgram("--headless --control stdio --data-dir " + dir.path() + "/file/sub");
  EXPECT_EQ(code, 1);
  EXPECT_NE(out.find("data directory"), std::string::npos) << out;
  auto [code2, out2] = runProgram("--no-such-option");
  EXPECT_EQ(code2, 2);
}

}  // namespace
}  // namespace zx

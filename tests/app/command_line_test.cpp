// The command line: good options become app options; a wrong one prints usage and exits 2; the real
// program ends with exit code 1 and a clear message when its data directory cannot be used.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/core/settings.h"
#include "support/harness.h"
#include "version/version.h"

namespace zx {
namespace {

// Sets a program name ahead of the options, because argument zero is the name and not an option,
// so the tests list options alone. The vector is taken by value: the insert changes a copy, and
// the caller's args[0] stays its first option. The pointers are not copied deeply, so the strings
// behind them must live until the call returns.
ParseOutcome parse(std::vector<const char*> args) {
  args.insert(args.begin(), "zarnimix");
  return parseCommandLine(int(args.size()), args.data());
}

TEST(CommandLine, OptionsForRepeatableRuns) {
  auto out = parse({"--headless", "--control", "stdio", "--seed", "42", "--clock", "2026-12-24T18:00:00",
                    "--frame-time", "0.02", "--screen", "720x1280", "--safe-area", "0,80,720,1160", "--internet",
                    "off", "--server", "ws://127.0.0.1:9000"});
  // Stops the test here on a refusal, since the next line dereferences the plan; the parser's own
  // output then tells why.
  ASSERT_TRUE(out.plan) << out.output;
  const LaunchPlan& p = *out.plan;
  EXPECT_TRUE(p.app.headless);
  EXPECT_TRUE(p.controlStdio);
  EXPECT_EQ(p.app.seed, 42u);
  // The time goes through Clock and back to text, so a slip in either direction shows. The pattern
  // leaves out the seconds given on the command line.
  EXPECT_EQ(Clock::format(Clock::toDateTime(*p.app.clockStart), "yyyy-MM-dd HH:mm"), "2026-12-24 18:00");
  EXPECT_DOUBLE_EQ(p.app.frameTime, 0.02);
  EXPECT_EQ(p.app.screenWidth, 720);
  EXPECT_EQ(p.app.safeArea->y, 80);
  EXPECT_FALSE(p.app.internet);
  EXPECT_EQ(p.app.serverUrl, "ws://127.0.0.1:9000");
}

TEST(CommandLine, WrongCommandLinesExitWithUsage) {
  // Each row is a whole command line with one fault: an unknown option, a value that is no number,
  // a malformed size, a day that does not exist (30 February), a frame time of zero or a stray
  // word.
  const std::vector<std::vector<const char*>> bad = {
      {"--frobnicate"},           {"--seed", "many"},          {"--screen", "big"},
      {"--screen", "10x10"},      {"--clock", "tomorrow"},     {"--clock", "2026-02-30T00:00:00"},
      {"--internet", "maybe"},    {"--control", "tcp"},        {"--safe-area", "0,0,9999,9999"},
      {"--frame-time", "0"},      {"--bot", "rps"},            {"extra-argument"},
  };
  for (auto& args : bad) {
    auto out = parse(args);
    // args[0] names the failing row, and the loop goes on to the others because these checks do
    // not abort.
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
  // Searching backwards from position 0 can match only at position 0, so a result of 0 means the
  // output starts with this text. With version "1.2" it would have to start "zarnimix 1.2 (commit
  // ".
  EXPECT_EQ(out.output.rfind("zarnimix " + std::string(build::version()) + " (commit ", 0), 0u) << out.output;
  EXPECT_NE(std::string(build::version()), "");
}

// Loads `text` as the settings file; the error ("" when the file is usable) and the plan.
std::pair<std::string, LaunchPlan> loadSettings(const std::string& text, std::vector<const char*> args = {}) {
  // Must outlive the load below, as the settings file lies inside this directory. The plan is
  // returned as a copy.
  test::TempDir dir;
  std::string file = dir.path() + "/zarnimix.toml";
  // The unnamed stream is closed at the end of this statement, so the text is on disk before it is
  // read back.
  std::ofstream(file) << text;
  // These go in front and parse() then adds the program name before them, so the caller's options
  // end up last. The c_str() pointer stays good because `file` is not changed before parse() has
  // run.
  args.insert(args.begin(), {"--headless", "--config", file.c_str()});
  auto out = parse(args);
  // A refused command line comes back as error text too, so a caller that expects "" fails with
  // the reason instead of using an absent plan.
  if (!out.plan) return {"bad command line: " + out.output, {}};
  // The plan already holds the command line's values when the file is read into it, so the loader
  // has to keep those that were given, such as --server.
  std::string err = loadSettingsFile(*out.plan, true);
  return {err, *out.plan};
}

TEST(CommandLine, TheSettingsFileFillsEverySettingAndTheCommandLineWins) {
  auto [err, plan] = loadSettings(
      "web_service_base = \"https://api.example.org\"\nroom_service_url = \"ws://h:1\"\nregion = \"eu\"\n"
      "mail_relay_port = 2525\nmail_password_env = \"RELAY_PW\"\nweb_key_file = \"/run/secrets/web\"\n",
      {"--server", "ws://cli:2"});
  ASSERT_EQ(err, "");
  const Settings& s = plan.app.settings;
  EXPECT_EQ(s.webServiceBase, "https://api.example.org");
  EXPECT_EQ(s.region, "eu");
  EXPECT_EQ(s.mailRelayPort, 2525);
  EXPECT_EQ(s.mailPassword.env, "RELAY_PW");
  EXPECT_EQ(s.webKey.file, "/run/secrets/web");
  EXPECT_EQ(s.webKey.env, "ZARNIMIX_WEB_KEY") << "the default stays beside a file";
  EXPECT_EQ(plan.app.serverUrl, "ws://cli:2");
}

TEST(CommandLine, TheSettingsFileRefusesSecretsUnknownKeysAndWrongTypesByName) {
  struct Case {
    const char* what;
    std::string text;
    // Looked up with find(), so the rest of the message may be reworded without breaking the row.
    std::string error;  // part of the refusal
  };
  const Case cases[] = {
      {"the relay password", "mail_relay_password = \"hunter2\"", "\"mail_relay_password\" looks like a secret"},
      {"a password in a section", "[mail]\nrelay_password = \"hunter2\"", "\"mail.relay_password\" looks like a secret"},
      {"another password", "mail_password = \"hunter2\"", "\"mail_password\" looks like a secret"},
      {"the web key itself", "web_key = \"hunter2\"", "\"web_key\" looks like a secret"},
      {"a web secret", "web_secret = \"hunter2\"", "\"web_secret\" looks like a secret"},
      {"an API key", "api_key = \"hunter2\"", "\"api_key\" looks like a secret"},
      {"a token", "AuthToken = \"hunter2\"", "\"AuthToken\" looks like a secret"},
      {"a misspelt key", "room_servce_url = \"ws://h:1\"", "\"room_servce_url\" is not a setting (did you mean \"room_service_url\"?)"},
      {"a key from elsewhere", "colour = \"blue\"", "\"colour\" is not a setting"},
      {"a section of its own", "[mail]\nrelay_host = \"smtp.example.org\"", "\"mail\" is not a setting"},
      {"a number for text", "region = 5", "\"region\" must be text in quotes, not a whole number"},
      {"true for text", "app_id = true", "\"app_id\" must be text in quotes, not true or false"},
      {"text for a number", "mail_relay_port = \"587\"", "\"mail_relay_port\" must be a whole number from 1 to 65535, not text"},
      {"a port out of range", "mail_relay_port = 70000", "from 1 to 65535, not 70000"},
      {"a list for a file name", "web_key_file = [\"a\"]", "\"web_key_file\" must be text in quotes, not a list"},
  };
  for (const Case& c : cases) {
    // The good key comes first because in TOML every key after a header such as [mail] belongs to
    // that section. Placed after it, this line would become mail.web_service_base and add a fault
    // of its own.
    auto [err, plan] = loadSettings("web_service_base = \"https://api.example.org\"\n" + c.text + "\n");
    EXPECT_NE(err.find(c.error), std::string::npos) << c.what << ": " << err;
    EXPECT_EQ(err.find("hunter2"), std::string::npos) << c.what << ": a secret is never repeated";
  }
  // Every problem is named at once, so one edit mends the file.
  auto [err, plan] = loadSettings("region = 5\nroom_servce_url = \"x\"\napi_key = \"k\"\n");
  // One fault of each kind: a wrong type, an unknown name and a secret. A loader that stopped at
  // the first would miss the other two.
  EXPECT_NE(err.find("region"), std::string::npos) << err;
  EXPECT_NE(err.find("room_servce_url"), std::string::npos) << err;
  EXPECT_NE(err.find("api_key"), std::string::npos) << err;
}

TEST(CommandLine, ASecretIsReadFromItsFileOrItsVariable) {
  test::TempDir dir;
  std::string file = dir.path() + "/secret";
  std::ofstream(file) << "s3cret\n";
  // Shared by all the calls below, so each message is checked straight after the call that failed.
  std::string error;
  EXPECT_EQ(readSecret({"ZX_TEST_UNSET_SECRET", file}, &error), "s3cret") << "the file wins, less its line break";
  ::setenv("ZX_TEST_SECRET", "from-env", 1);
  EXPECT_EQ(readSecret({"ZX_TEST_SECRET", ""}, &error), "from-env");
  ::unsetenv("ZX_TEST_SECRET");
  // The same call as before with the variable now removed: the result is no value at all, not an
  // empty secret, and the message names the variable to set.
  EXPECT_EQ(readSecret({"ZX_TEST_SECRET", ""}, &error), std::nullopt);
  EXPECT_NE(error.find("ZX_TEST_SECRET is not set"), std::string::npos) << error;
  EXPECT_EQ(readSecret({"", dir.path() + "/none"}, &error), std::nullopt);
  EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

// Runs the real program and returns its exit code and what it wrote to standard error.
std::pair<int, std::string> runProgram(const std::string& args) {
  // popen() captures standard output only, so 2>&1 brings the error text into the same pipe. Input
  // from /dev/null ends at once, so a program that reads commands from stdio cannot hang the test.
  // The shell splits `args` at spaces.
  std::string cmd = std::string(ZX_BIN_DIR) + "/zarnimix " + args + " 2>&1 </dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 512> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  // Waits for the program to end and gives a wait status, not the exit code itself: on Linux exit
  // code 1 arrives as 256, which WEXITSTATUS turns back into 1.
  int status = pclose(p);
  return {WEXITSTATUS(status), out};
}

TEST(CommandLine, UnusableDataDirectoryEndsWithExitCodeOne) {
  test::TempDir dir;
  // A plain file stands where a parent directory is needed, so "/file/sub" cannot be created even
  // by root. Taking away permissions would not stop root.
  std::ofstream(dir.path() + "/file") << "x";
  auto [code, out] = runProgram("--headless --control stdio --data-dir " + dir.path() + "/file/sub");
  EXPECT_EQ(code, 1);
  EXPECT_NE(out.find("data directory"), std::string::npos) << out;
  // The contrast to the case above: a wrong option ends with 2, an unusable directory with 1.
  auto [code2, out2] = runProgram("--no-such-option");
  EXPECT_EQ(code2, 2);
}

}  // namespace
}  // namespace zx

// The version check: the exact request, how answers are read, and the update prompt driven by a spawned
// zarnimix-server's answer (its configured version, its security key), once per run.
#include <gtest/gtest.h>
#include <httplib.h>

#include <fstream>
#include <mutex>
#include <thread>

#include "server/socket_support.h"
#include "services/app_update_api.h"
#include "support/harness.h"

namespace zx {
namespace {

// The body is compared as text, so its spacing and field order count too. The quote inside the key
// must come out escaped, and the number 1 is sent as the string "1".
TEST(VersionRequest, TheBodyIsWrittenExactlyAndAnswersAreReadByTheirCode) {
  EXPECT_EQ(versionRequestBody("Zarn001", "s3cr\"t", 1), "{\"app_code\": \"Zarn001\",\"security_key\": \"s3cr\\\"t\",\"type\": \"1\"}");
  struct Case {
    const char* body;
    bool understood;
    const char* version;
  };
  // An answer counts as understood when its code is 200, as text or as number, and it carries a
  // version. Anything else, including text that is not JSON, must give an answer marked as not
  // understood and must not throw.
  const Case cases[] = {
      {R"({"code":"200","data":{"version":"0.2"}})", true, "0.2"},
      {R"({"code":200,"data":{"version":"0.2"}})", true, "0.2"},  // a number is turned into its text
      {R"({"code":"200","data":{"version":3}})", true, "3"},
      {R"({"code":"404","data":{"version":"0.2"}})", false, ""},
      {R"({"code":"200"})", false, ""},
      {"not json", false, ""},
  };
  for (auto& c : cases) {
    VersionAnswer a = readVersionAnswer(c.body);
    EXPECT_EQ(a.understood, c.understood) << c.body;
    EXPECT_EQ(a.version, c.version) << c.body;
  }
}

// Uses a plain HTTP server inside the test, because the raw request has to be seen: path, headers
// and body as they were sent.
TEST(VersionRequest, TheAppSendsJsonWithBothHeadersToItsWebService) {
  httplib::Server web;
  std::mutex m;
  std::string body, accept, type, path;
  // Accepts a POST to any path, so a wrong path fails in the comparison below, where it can be
  // read. The handler runs on a thread of the server, hence the lock around the shared strings.
  web.Post(".*", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(m);
    body = req.body;
    accept = req.get_header_value("Accept");
    type = req.get_header_value("Content-Type");
    path = req.path;
    res.set_content(R"({"code":"200","data":{"version":"0.1"}})", "application/json");
  });
  // Closes the connection after one answer, so that stopping the server does not have to wait for
  // an idle connection.
  web.set_keep_alive_max_count(1);
  // Binding comes before the thread starts, since the port must be known for the app's settings.
  int port = web.bind_to_any_port("127.0.0.1");
  std::thread t([&] { web.listen_after_bind(); });
  test::TempDir keyDir;
  std::ofstream(keyDir.path() + "/key") << "the-agreed-key\n";
  test::HarnessOptions o;
  o.webService = "http://127.0.0.1:" + std::to_string(port);
  o.settings = [&](Settings& s) {
    // The handler overwrites its strings on every POST, so a request from the ads or the analytics
    // could replace the one under test. Both are therefore switched off.
    s.adService = s.analyticsCollector = "none";
    s.webKey.file = keyDir.path() + "/key";
  };
  test::Harness h(o);
  // The answer names 0.1, the installed version, so the app logs this line and shows no prompt.
  // Seeing it proves that the request has been handled and the strings are filled.
  EXPECT_TRUE(h.advanceUntil([&] { return h.logged("You are already used updated version"); }));
  web.stop();
  t.join();
  std::lock_guard lock(m);
  EXPECT_EQ(path, "/app_versions/get_version");
  EXPECT_EQ(body, "{\"app_code\": \"Zarn001\",\"security_key\": \"the-agreed-key\",\"type\": \"1\"}");
  EXPECT_EQ(accept, "application/json");
  EXPECT_EQ(type, "application/json");
}

// Each row starts its own server, so the check counters begin at zero and the expected metric line
// can name an exact number.
TEST(VersionCheck, TheServersVersionDecidesThePromptOncePerRun) {
  test::TempDir keys;
  std::ofstream(keys.path() + "/key") << "k3y-for-the-test\n";
  std::ofstream(keys.path() + "/wrong") << "not-the-key\n";
  struct Case {
    const char* why;
    std::string serverVersion;
    // The name of the file under keys that holds the key, not the key itself.
    std::string appKey;
    bool prompt;
    const char* counted;  // the server's version check result
  };
  // The version is compared for being different, not for being newer, which is why 0.0.9 prompts
  // as 0.2 does. With the wrong key the server refuses the check, and no prompt comes although its
  // version differs.
  const Case cases[] = {
      {"the service names the installed version", "0.1", "key", false, "ok"},
      {"the service names another version", "0.2", "key", true, "ok"},
      {"an older one counts as another too", "0.0.9", "key", true, "ok"},
      {"the app's key is wrong", "0.2", "wrong", false, "wrong_key"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.why);
    test::ServerProcess server({"--current-version", c.serverVersion, "--web-key-file", keys.path() + "/key"});
    ASSERT_TRUE(server.running()) << server.log();
    test::HarnessOptions o;
    o.webService = "http://127.0.0.1:" + std::to_string(server.port());
    std::string keyFile = keys.path() + "/" + c.appKey;
    o.settings = [keyFile](Settings& s) { s.webKey.file = keyFile; };
    test::Harness h(o);
    h.closeRatePanel();
    std::string line = std::string("zarnimix_version_checks_total{result=\"") + c.counted + "\"} 1";
    ASSERT_TRUE(h.advanceUntil([&] { return test::httpGet(server.port(), "/metrics").find(line) != std::string::npos; }));
    // The service counts the check before its answer reaches the app: wait for the app to act on it.
    auto answered = [&] {
      // Any of three outcomes ends the wait: the prompt is up, the app logged that it is current,
      // or it logged a line about the check itself.
      if (h.active("inAppUpdateObj")) return true;
      for (auto& l : h.app().debugLog().since(0))
        if (l.text == "You are already used updated version" || l.text.rfind("version check: ", 0) == 0) return true;
      return false;
    };
    ASSERT_TRUE(h.advanceUntil(answered));
    // Leaves a prompt that should not come a little time to appear before its absence is tested.
    h.advance(0.3);
    EXPECT_EQ(h.active("inAppUpdateObj"), c.prompt);
    if (!c.prompt) continue;
    h.tap("ClickOnNoUpdate");
    h.app().scenes().load("MainMenu 1");
    // A count of 2 shows that the reloaded menu did ask the server again. The missing prompt is
    // then the app ignoring the answer, not a request that was never made.
    std::string again = std::string("zarnimix_version_checks_total{result=\"ok\"} 2");
    ASSERT_TRUE(h.advanceUntil([&] { return test::httpGet(server.port(), "/metrics").find(again) != std::string::npos; }));
    // The result is not tested, because running into the limit is the expected end here.
    h.advanceUntil([&] { return h.active("inAppUpdateObj"); }, 1000);  // time for the answer to come and be ignored
    EXPECT_FALSE(h.active("inAppUpdateObj")) << "once per run, also after the menu is loaded again";
  }
}

}  // namespace
}  // namespace zx

// The bank download against a web server on loopback: a good answer replaces the app's copy, anything
// else (an error status, a cut-off answer, a page that is not a usable bank) leaves the earlier copy as
// it was and no half-written file behind.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "party/quiz/json_reader.h"
#include "quiz_fixture.h"

namespace zx {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Runs the question bank download end to end: a small HTTP server on its own thread gives a chosen
// answer, and a quiz app pointed at it loads the single-player scene, which starts the download.
// The test then steps app time until the log reports an outcome, and compares the copy on disk,
// the log and the paths the server saw. The answer has to be set, and any earlier copy written,
// before the scene is loaded.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The maker's web service, answering the bank path the way a case asks.
class BankServer {
 public:
  // Set this before the first request: the handler calls it without checking that it holds a
  // function. It runs on a server thread.
  std::function<void(httplib::Response&)> answer;

  BankServer() {
    // Matching every path, not just the bank's, means a wrongly joined address is recorded too and
    // shows up in paths().
    server_.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
      {
        // Requests are handled on the server's threads while the test reads the list through
        // paths(), so both sides take the lock. It is released before the answer is produced.
        std::lock_guard lock(mutex_);
        paths_.push_back(req.path);
      }
      if (req.path != kQuestionBankWebPath) {
        res.status = 404;
        return;
      }
      answer(res);
    });
    // Binding happens before the thread starts, so port_ is already final when base() builds the
    // address. Letting the system pick a free port keeps parallel runs from colliding.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~BankServer() {
    // Stopping makes listen_after_bind return so that the join can finish. Without the join,
    // destroying a running std::thread would end the program.
    server_.stop();
    thread_.join();
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::vector<std::string> paths() {
    std::lock_guard lock(mutex_);
    return paths_;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> paths_;
};

TEST(QuestionBankDownload, OnlyACompleteUsableBankReplacesTheCopy) {
  const std::string shipped = readFile(std::string(ZX_SOURCE_DIR) + "/assets/quiz/JSONTextEnglish.txt");
  // 71 questions against the 120 of the shipped bank, so the two copies cannot be mistaken for
  // each other.
  const std::string earlier = test::syntheticBank(71);
  struct Case {
    const char* what;
    std::function<void(httplib::Response&)> answer;
    bool replaced;
    // A part of a log line, searched for in the whole debug log.
    std::string logged;
  };
  const Case cases[] = {
      {"a usable bank", [&](httplib::Response& r) { r.set_content(shipped, "text/plain"); }, true,
       "Question bank downloaded: 120 questions"},
      {"a server error", [](httplib::Response& r) {
         r.status = 500;
         r.set_content("try later", "text/plain");
       }, false, "Question bank download failed"},
      {"a page that is not a bank", [](httplib::Response& r) { r.set_content("<html>Welcome</html>", "text/html"); },
       false, "not valid JSON"},
      {"a bank too short to play", [](httplib::Response& r) { r.set_content(test::syntheticBank(20), "text/plain"); },
       false, "holds 20 questions"},
      {"an answer cut off half-way", [&](httplib::Response& r) {
         // The header promises the full length, but only half is written and returning false
         // aborts the transfer, so the client can tell that the body is incomplete.
         r.set_content_provider(shipped.size(), "text/plain", [&](size_t, size_t, httplib::DataSink& sink) {
           sink.write(shipped.data(), shipped.size() / 2);
           return false;
         });
       }, false, "Question bank download failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared before the app, so it is destroyed after it and outlives any request still running.
    BankServer server;
    server.answer = c.answer;
    test::QuizAppOptions o;
    o.webServiceBase = server.base() + "/";  // a trailing slash does not double the path's
    test::QuizApp h(o);
    const std::string copy = h.dataDir() + "/Resources/JSONTextEnglish.txt";
    fs::create_directories(fs::path(copy).parent_path());
    // The temporary stream closes at the end of this statement, so the earlier copy is complete on
    // disk before the scene loads.
    std::ofstream(copy, std::ios::binary) << earlier;
    {
      CurrentAppScope scope(h.app());
      ASSERT_EQ(questionBankCopyPath(h.app()), copy);
      h.app().scenes().load("QuizGameSinglePlayer");
    }
    auto deadline = std::chrono::steady_clock::now() + 10s;
    // Each pass moves app time by 0.05 s and sleeps 2 ms of real time, which the server thread
    // needs to answer. The count of 120 is that of the shipped bank: if the bank changes size,
    // this text and the table entry must change too, or the good case waits out the full 10 s.
    while (!h.logged("Question bank downloaded: 120 questions") && !h.logged("Something Went Wrong...") &&
           std::chrono::steady_clock::now() < deadline) {
      h.advance(0.05);
      std::this_thread::sleep_for(2ms);
    }
    if (h.logged("Question bank download failed: HTTP is not available in this build"))
      GTEST_SKIP() << "this build's HTTP client makes no requests";
    // Exactly one request, with a single slash between base and path; a failed download is not
    // tried again.
    EXPECT_EQ(server.paths(), std::vector<std::string>{kQuestionBankWebPath});
    bool found = false;
    for (auto& line : h.app().debugLog().since(0)) found |= line.text.find(c.logged) != std::string::npos;
    EXPECT_TRUE(found) << "log should mention: " << c.logged;
    EXPECT_EQ(h.logged("Something Went Wrong..."), !c.replaced);
    EXPECT_EQ(readFile(copy), c.replaced ? shipped : earlier);
    for (auto& e : fs::directory_iterator(fs::path(copy).parent_path()))
      EXPECT_EQ(e.path().filename(), "JSONTextEnglish.txt") << "left behind: " << e.path();
  }
}

TEST(QuestionBankDownload, FirstDownloadCreatesTheCopyAndAnAppWithoutDataFolderSkipsIt) {
  BankServer server;
  // This test writes no copy beforehand, so the file compared below can only come from the
  // download.
  server.answer = [](httplib::Response& r) { r.set_content(test::syntheticBank(71), "text/plain"); };
  test::QuizAppOptions o;
  o.webServiceBase = server.base();
  test::QuizApp h(o);
  {
    CurrentAppScope scope(h.app());
    h.app().scenes().load("QuizGameSinglePlayer");
  }
  auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!h.logged("Question bank downloaded: 71 questions") && std::chrono::steady_clock::now() < deadline) {
    if (h.logged("Something Went Wrong...")) break;
    h.advance(0.05);
    std::this_thread::sleep_for(2ms);
  }
  if (h.logged("Question bank download failed: HTTP is not available in this build"))
    GTEST_SKIP() << "this build's HTTP client makes no requests";
  EXPECT_EQ(readFile(h.dataDir() + "/Resources/JSONTextEnglish.txt"), test::syntheticBank(71));

  // Kept in memory only (tests, benchmarks): nothing to write to, no request.
  AppOptions memory;
  memory.dataDir = ":memory:";
  // The address is a working one, so the absence of a request comes from the missing data folder
  // and not from a missing server.
  memory.settings.webServiceBase = server.base();
  memory.settings.adService = memory.settings.analyticsCollector = "none";
  memory.firstScene = "QuizGameSinglePlayer";
  auto app = createApp(memory);
  app->runFrames(2);
  EXPECT_TRUE(app->debugLog().contains("Question bank download skipped: no data folder"));
  // The single entry is the first app's request; the in-memory app added none.
  EXPECT_EQ(server.paths().size(), 1u);
}

}  // namespace
}  // namespace zx

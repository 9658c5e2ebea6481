#include "party/quiz/json_reader.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/http/http.h"
#include "platform/http/web_address.h"
#include "platform/prefs/prefs.h"

namespace zx {

namespace fs = std::filesystem;

std::string questionBankUrl(const App& app) {
  std::string base = webServiceBase(app.settings().webServiceBase, app.settings().roomServiceUrl);
  return webServiceOff(base) ? std::string() : base + kQuestionBankWebPath;
}

std::string questionBankCopyPath(App& app) {
  // The data folder is where the preference store lives; an app that keeps its store in memory only
  // (tests, benchmarks) has none.
  const std::string& store = app.prefs().path();
  if (store.empty()) return {};
  return (fs::path(store).parent_path() / kQuestionBankCopyPath).string();
}

void JSONReader::start() { startRoutine(DownloadData()); }

namespace {
struct DownloadResult {
  bool done = false;
  HttpResponse response;
};
}  // namespace

Routine JSONReader::DownloadData() {
  if (url.empty() || localPath.empty()) {
    logLine("Question bank download skipped: " + std::string(url.empty() ? "no web service address" : "no data folder"));
    co_return;
  }
  std::error_code ec;
  fs::create_directories(fs::path(localPath).parent_path(), ec);
  auto result = std::make_shared<DownloadResult>();
  app().http().download(url, stagingPath(), [result](const HttpResponse& r) {
    result->response = r;
    result->done = true;
  });
  // The wait holds a plain pointer: the routine's own handle keeps the result alive until it is read.
  const DownloadResult* pending = result.get();
  co_await waitUntil([pending] { return pending->done; });
  finishDownload(result->response);
}

std::string JSONReader::stagingPath() const { return localPath + ".download"; }

void JSONReader::finishDownload(const HttpResponse& r) {
  // The answer landed in a staging file; the copy is swapped only once the answer is known good.
  const std::string staging = stagingPath();
  std::error_code ec;
  if (!r.ok()) {
    logLine("Something Went Wrong...");
    logLine("Question bank download failed: " + (r.error.empty() ? "HTTP status " + std::to_string(r.status) : r.error));
    fs::remove(staging, ec);
    return;
  }
  std::ifstream in(staging, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  in.close();
  BankLoad bank = parseQuestionBank(text.str(), minimumRecords);
  for (auto& refused : bank.refused) logLine("Question bank download: " + refused);
  if (!bank.ok()) {
    logLine("Something Went Wrong...");
    logLine("Question bank download refused: " + bank.error);
    fs::remove(staging, ec);
    return;
  }
  fs::rename(staging, localPath, ec);  // atomic: readers see the old copy or the new one, never a mix
  if (ec) {
    logLine("Something Went Wrong...");
    logLine("Question bank copy not replaced: " + ec.message());
    fs::remove(staging, ec);
    return;
  }
  myQuestionListInJson = *bank.bank;
  logLine("Question bank downloaded: " + std::to_string(myQuestionListInJson.questionInJson.size()) + " questions");
}

}  // namespace zx

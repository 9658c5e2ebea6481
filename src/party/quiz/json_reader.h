#pragma once
// Fetches the English question bank from the maker's web service when its scene starts, and keeps the
// copy in the app's data folder ("Resources/JSONTextEnglish.txt"). The copy is replaced only by a
// complete answer that is a usable bank: a failed, partial or broken download leaves the earlier copy as
// it was. The shipped bank is never touched.
#include <string>

#include "party/quiz/question_bank.h"
#include "platform/core/object.h"

namespace zx {

class App;
struct HttpResponse;

// The web service path of the bank and the copy's place under the data folder.
inline constexpr const char* kQuestionBankWebPath = "/party-game-questions/JSONTextEnglish.txt";
inline constexpr const char* kQuestionBankCopyPath = "Resources/JSONTextEnglish.txt";

// The address of the bank at the configured web service, and where the app keeps its downloaded copy
// (empty when the app keeps no data folder).
std::string questionBankUrl(const App& app);
std::string questionBankCopyPath(App& app);

class JSONReader : public Component {
 public:
  std::string url;        // the bank on the web service
  std::string localPath;  // the downloaded copy
  int minimumRecords = 71;
  QuestionListInJson myQuestionListInJson;  // the last bank downloaded

  void start() override;
  Routine DownloadData();

 private:
  std::string stagingPath() const;
  void finishDownload(const HttpResponse& response);
};

}  // namespace zx

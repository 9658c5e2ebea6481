// Reading the question bank. This is the only place of the quiz that parses JSON.
#include "party/quiz/question_bank.h"

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>

namespace zx {

namespace {

using nlohmann::json;

const char* kindOf(const json& v) {
  switch (v.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "true or false";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return "a number";
    case json::value_t::array: return "a list";
    case json::value_t::object: return "a record";
    default: return "something else";
  }
}

// The record's fields, each a string when present. Returns why the record cannot be used, or "".
std::string readRecord(const json& r, QuestionInJson& out) {
  // Pairs a JSON key with the member it fills, so one loop reads and checks every field alike.
  struct Field {
    const char* key;
    std::string QuestionInJson::*member;
  };
  static const Field fields[] = {{"QuestionNumber", &QuestionInJson::QuestionNumber},
                                 {"TheQuestion", &QuestionInJson::TheQuestion},
                                 {"Option1", &QuestionInJson::Option1},
                                 {"Option2", &QuestionInJson::Option2},
                                 {"Option3", &QuestionInJson::Option3},
                                 {"Option4", &QuestionInJson::Option4},
                                 {"TheAnswer", &QuestionInJson::TheAnswer}};
  for (const Field& f : fields) {
    auto it = r.find(f.key);
    if (it == r.end()) continue;  // a missing key leaves its field without text
    // Fields read before the bad one are already in out, so the caller must drop the record on a
    // non-empty reason.
    if (!it->is_string()) return std::string("\"") + f.key + "\" must be text, not " + kindOf(*it);
    out.*f.member = it->get<std::string>();
  }
  return "";
}

// Parsing without the length rule, so one parse serves callers with different minimums.
BankLoad parseRecords(const std::string& text) {
  // With exceptions turned off, a syntax error yields a discarded value instead of a throw, so
  // that is tested before anything else.
  json doc = json::parse(text, nullptr, false);
  if (doc.is_discarded()) return {nullptr, "The question bank is damaged: it is not valid JSON."};
  if (!doc.is_object()) return {nullptr, "The question bank is damaged: it is not a JSON object."};
  auto list = doc.find("questionInJson");
  if (list == doc.end() || !list->is_array())
    return {nullptr, "The question bank is damaged: it has no \"questionInJson\" list."};
  auto bank = std::make_shared<QuestionListInJson>();
  bank->questionInJson.reserve(list->size());
  BankLoad load;
  for (size_t i = 0; i < list->size(); ++i) {
    const json& r = (*list)[i];
    // An entry that is not an object fails the whole bank, while one with a badly typed field is
    // only left out. If the second of three records has a number as Option1, two are kept and
    // "question 2" is reported, counted by its place in the file.
    if (!r.is_object())
      return {nullptr, "The question bank is damaged: question " + std::to_string(i + 1) + " is not a record."};
    QuestionInJson record;
    if (std::string why = readRecord(r, record); !why.empty()) {
      load.refused.push_back("question " + std::to_string(i + 1) + " of the bank refused: " + why);
      continue;
    }
    bank->questionInJson.push_back(std::move(record));
  }
  load.bank = std::move(bank);
  return load;
}

// A load that has already failed keeps its own error. One that is too short loses its bank but
// carries the refused list along, so the caller can still report why records are absent.
BankLoad checkLength(BankLoad load, int minimumRecords) {
  if (!load.ok()) return load;
  size_t n = load.bank->questionInJson.size();
  // The clamp matters because a negative minimum cast to size_t would become huge and fail every
  // bank. With 70 records, a minimum of 71 fails and 70 passes.
  if (n < size_t(std::max(minimumRecords, 0))) {
    std::string usable = load.refused.empty() ? " question" : " usable question";
    BankLoad failed{nullptr,
                    "The question bank holds " + std::to_string(n) + usable + (n == 1 ? "" : "s") +
                        "; the quiz needs at least " + std::to_string(minimumRecords) + ".",
                    load.refused};
    return failed;
  }
  return load;
}

// Holds the parse before any length check, so one entry can answer callers with different
// minimums. Size and modification time tell whether the file has changed since.
struct CachedBank {
  std::string path;
  uintmax_t size = 0;
  std::filesystem::file_time_type modified;
  BankLoad parsed;
};

}  // namespace

BankLoad parseQuestionBank(const std::string& text, int minimumRecords) {
  return checkLength(parseRecords(text), minimumRecords);
}

// The reading and the cache, without the log.
static BankLoad loadQuestionBankQuietly(const std::string& path, int minimumRecords);

// Refused records are part of the cached result, so they are logged on every load, not just the
// one that parsed the file.
BankLoad loadQuestionBank(const std::string& path, int minimumRecords) {
  BankLoad load = loadQuestionBankQuietly(path, minimumRecords);
  for (auto& r : load.refused) logWarning("Quiz: " + r);
  return load;
}

static BankLoad loadQuestionBankQuietly(const std::string& path, int minimumRecords) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (path.empty() || !fs::is_regular_file(path, ec))
    return {nullptr, "The question bank file is missing (" + (path.empty() ? std::string("no path") : path) + ")."};
  // Both stamps are taken before the read. If the file is replaced in between, the new content is
  // stored under the old stamps, and the next call misses and parses again.
  uintmax_t size = fs::file_size(path, ec);
  fs::file_time_type modified = fs::last_write_time(path, ec);

  // One bank per process: the apps of a test process may read it from several threads.
  static std::mutex mutex;
  static std::vector<CachedBank> cache;
  {
    std::lock_guard lock(mutex);
    // A hit copies the BankLoad, but its bank pointer still leads to the same records. Failed
    // parses are cached too, and come back until the file's size or time changes.
    for (auto& c : cache)
      if (c.path == path && c.size == size && c.modified == modified) return checkLength(c.parsed, minimumRecords);
  }

  // Reading and parsing run outside the lock, so a slow file does not hold up other threads; two
  // that miss together may both parse it.
  std::ifstream in(path, std::ios::binary);
  if (!in) return {nullptr, "The question bank file cannot be read (" + path + ")."};
  std::ostringstream text;
  text << in.rdbuf();
  BankLoad parsed = parseRecords(text.str());

  {
    std::lock_guard lock(mutex);
    // Drops the stale entry, or one another thread has just added, so the cache keeps at most one
    // per path.
    std::erase_if(cache, [&](const CachedBank& c) { return c.path == path; });
    cache.push_back({path, size, modified, parsed});
  }
  return checkLength(std::move(parsed), minimumRecords);
}

// Options are numbered from 1, and a key the record lacked arrives here as empty text.
Question questionFromRecord(const QuestionInJson& r) {
  Question q;
  q.TheQuestion = r.TheQuestion;
  q.Options = {{1, r.Option1}, {2, r.Option2}, {3, r.Option3}, {4, r.Option4}};
  q.TheAnswer = r.TheAnswer;
  return q;
}

}  // namespace zx

#pragma once
// The question bank: a JSON text file holding the quiz's multiple-choice questions, its records as read
// from the file, and the questions as the answer board holds them. Both quiz screens and the bank
// download share these types.
//
// The file is one object with the key "questionInJson" whose value is an array of records; every value
// of a record is a string: "QuestionNumber", "TheQuestion", "Option1" … "Option4", "TheAnswer". A record
// holding anything else under one of these keys (a number, say) is refused with the reason and left
// out; the usable records count by their position: the one at position p is question p + 1.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ref.h"

namespace zx {

class GameObject;

// One record of the file. A missing key leaves its field empty.
struct QuestionInJson {
  std::string QuestionNumber;
  std::string TheQuestion;
  std::string Option1, Option2, Option3, Option4;
  std::string TheAnswer;
};

struct QuestionListInJson {
  std::vector<QuestionInJson> questionInJson;
};

// A question on the board: its text, the four option texts by number 1-4, and the correct answer.
struct Question {
  Ref<GameObject> QuestionGo;  // kept for the board's record type; nothing sets or reads it
  std::string TheQuestion;
  std::map<int, std::string> Options;
  std::string TheAnswer;
};

// The outcome of reading a bank: the records, or why they cannot be used.
struct BankLoad {
  std::shared_ptr<const QuestionListInJson> bank;  // null on failure
  std::string error;                               // a sentence for the player and the log; empty on success
  std::vector<std::string> refused;                // records left out, each with its reason
  bool ok() const { return bank != nullptr; }
};

// Parses bank text. Fails on text that is not JSON, a top level without the "questionInJson" array, a
// record that is not an object, or fewer than `minimumRecords` records.
BankLoad parseQuestionBank(const std::string& text, int minimumRecords);

// Reads and parses the bank file at `path`. The parsed bank is kept for the whole process and read again
// only when the file changes (its size or modification time), so every quiz scene after the first starts
// without parsing. Each refused record's reason goes to the debug log of the running app, at every load.
BankLoad loadQuestionBank(const std::string& path, int minimumRecords);

// The board's question for a record.
Question questionFromRecord(const QuestionInJson& record);

}  // namespace zx

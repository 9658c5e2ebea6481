// The shipped question bank and the reading of bank files: what makes a bank usable, and that a changed
// file is read again.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>

#include "party/quiz/question_bank.h"
#include "party/quiz/quiz_rules.h"
#include "quiz_fixture.h"

namespace zx {
namespace {

// Checks bank reading at two levels: parseQuestionBank on text built in the test, and
// loadQuestionBank on files, including the bank shipped with the app. Both take the minimum number
// of questions and return a BankLoad holding either a bank or an error, plus the reasons for
// single records that were refused. Some tests go on to turn a record into a Question and look up
// its right option, the form the quiz rules work with.
const std::string kShippedBank = std::string(ZX_SOURCE_DIR) + "/assets/quiz/JSONTextEnglish.txt";

TEST(QuestionBank, ShippedBankHasOneRightAnswerAmongFourDistinctOptions) {
  BankLoad load = loadQuestionBank(kShippedBank, 71);
  ASSERT_TRUE(load.ok()) << load.error;
  const auto& records = load.bank->questionInJson;
  EXPECT_GE(records.size(), 100u);
  std::set<std::string> questions;
  for (size_t p = 0; p < records.size(); ++p) {
    const QuestionInJson& r = records[p];
    SCOPED_TRACE("record " + std::to_string(p + 1) + ": " + r.TheQuestion);
    // Record numbers are text and count from 1, so the record at index 0 must say "1". Inserting
    // or removing a question means renumbering those after it.
    EXPECT_EQ(r.QuestionNumber, std::to_string(p + 1));
    EXPECT_FALSE(r.TheQuestion.empty());
    EXPECT_TRUE(questions.insert(r.TheQuestion).second) << "asked twice";
    const std::string options[] = {r.Option1, r.Option2, r.Option3, r.Option4};
    EXPECT_EQ(std::set<std::string>(std::begin(options), std::end(options)).size(), 4u) << "options repeat";
    int matches = 0;
    for (const std::string& o : options) {
      EXPECT_FALSE(o.empty());
      // TheAnswer repeats the text of the right option rather than its number, so a difference of
      // one character would leave the question with no right answer.
      matches += o == r.TheAnswer;
    }
    EXPECT_EQ(matches, 1) << "answer: " << r.TheAnswer;
    // correctOptionOf gives the option's number, counted from 1, so 0 here would mean that no
    // option matches the answer.
    EXPECT_NE(correctOptionOf(questionFromRecord(r)), 0);
  }
}

TEST(QuestionBank, WhatMakesABankUnusable) {
  struct Case {
    const char* what;
    std::string text;
    std::string error;  // part of the reason; empty: the bank is usable
  };
  // The same record is repeated to fill a bank, so parsing does not object to duplicate questions;
  // only the test of the shipped bank does. It also has no QuestionNumber, which is allowed.
  const std::string record = R"({"TheQuestion":"Q?","Option1":"a","Option2":"b","Option3":"c","Option4":"d","TheAnswer":"a"})";
  auto list = [&](int n, const std::string& r) {
    std::string s = R"({"questionInJson":[)";
    for (int i = 0; i < n; ++i) s += (i ? "," : "") + r;
    return s + "]}";
  };
  const Case cases[] = {
      {"exactly the minimum", list(71, record), ""},
      {"one short", list(70, record), "holds 70 questions; the quiz needs at least 71"},
      {"empty list", list(0, record), "holds 0 questions"},
      {"cut off", list(71, record).substr(0, 300), "not valid JSON"},
      {"not JSON at all", "<html>Service unavailable</html>", "not valid JSON"},
      {"empty file", "", "not valid JSON"},
      {"a list at the top", "[" + record + "]", "not a JSON object"},
      {"no question list", R"({"questions":[]})", "no \"questionInJson\" list"},
      {"list is not a list", R"({"questionInJson":{"a":1}})", "no \"questionInJson\" list"},
      {"a record that is not a record", list(70, record).insert(19, "42,"), "question 1 is not a record"},
  };
  for (const Case& c : cases) {
    BankLoad load = parseQuestionBank(c.text, 71);
    if (c.error.empty()) {
      EXPECT_TRUE(load.ok()) << c.what << ": " << load.error;
    } else {
      EXPECT_FALSE(load.ok()) << c.what;
      EXPECT_NE(load.error.find(c.error), std::string::npos) << c.what << ": " << load.error;
    }
  }
}

// A wrongly typed value costs only its own record, not the whole bank, as long as enough usable
// records remain.
TEST(QuestionBank, ARecordWithAValueThatIsNotTextIsRefusedWithTheReason) {
  using nlohmann::json;
  struct Case {
    const char* key;
    json value;
    std::string reason;
  };
  const Case cases[] = {
      {"Option1", 7, R"("Option1" must be text, not a number)"},
      {"TheAnswer", 0, R"("TheAnswer" must be text, not a number)"},  // would match a numeric option
      {"TheQuestion", nullptr, R"("TheQuestion" must be text, not null)"},
      {"Option4", json::array({"d"}), R"("Option4" must be text, not a list)"},
      {"QuestionNumber", true, R"("QuestionNumber" must be text, not true or false)"},
  };
  // QuestionNumber is left out here, so its case adds the key: it may be missing, but if present
  // it must be text.
  const json good = {{"TheQuestion", "Q?"}, {"Option1", "a"}, {"Option2", "b"},
                     {"Option3", "c"},      {"Option4", "d"}, {"TheAnswer", "a"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    json bad = good;
    bad[c.key] = c.value;
    // With the bad record in the middle, two of three remain, which just meets the minimum of 2.
    // The reason names it as question 2, its place in the file counted from 1.
    BankLoad load = parseQuestionBank(json{{"questionInJson", {good, bad, good}}}.dump(), 2);
    ASSERT_TRUE(load.ok()) << load.error;
    ASSERT_EQ(load.refused.size(), 1u);
    EXPECT_EQ(load.refused[0], "question 2 of the bank refused: " + c.reason);
    EXPECT_EQ(load.bank->questionInJson.size(), 2u) << "the refused record is left out";
    // A bank short of usable records says why.
    BankLoad tooFew = parseQuestionBank(json{{"questionInJson", {good, bad}}}.dump(), 2);
    EXPECT_NE(tooFew.error.find("holds 1 usable question; the quiz needs at least 2"), std::string::npos) << tooFew.error;
  }
}

TEST(QuestionBank, MissingKeysLeaveFieldsEmptyAndOtherKeysAreIgnored) {
  BankLoad load = parseQuestionBank(
      R"({"questionInJson":[{"TheQuestion":"Q?","Option2":"b","TheAnswer":"b","Extra":7}]})", 1);
  ASSERT_TRUE(load.ok()) << load.error;
  EXPECT_TRUE(load.refused.empty());
  Question q = questionFromRecord(load.bank->questionInJson[0]);
  EXPECT_EQ(q.TheQuestion, "Q?");
  // at() throws for an option that is not there, so this also shows that a missing key still
  // yields an entry, with empty text.
  EXPECT_EQ(q.Options.at(1), "");
  EXPECT_EQ(q.Options.at(2), "b");
  EXPECT_EQ(q.Options.at(4), "");
  EXPECT_EQ(correctOptionOf(q), 2);
}

TEST(QuestionBank, MissingFileAndChangedFile) {
  test::TempDir dir;
  std::string path = dir.path() + "/bank.txt";
  BankLoad missing = loadQuestionBank(path, 71);
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.error.find("missing"), std::string::npos);

  // The stream is a temporary that closes at the end of the statement, so the whole text is on
  // disk before the load below reads it.
  std::ofstream(path) << test::syntheticBank(71);
  ASSERT_TRUE(loadQuestionBank(path, 71).ok());
  // A bank replaced by a shorter one is read again, not served from memory.
  std::ofstream(path, std::ios::trunc) << test::syntheticBank(12);
  BankLoad shorter = loadQuestionBank(path, 71);
  EXPECT_FALSE(shorter.ok());
  EXPECT_NE(shorter.error.find("holds 12 questions"), std::string::npos) << shorter.error;
}

}  // namespace
}  // namespace zx

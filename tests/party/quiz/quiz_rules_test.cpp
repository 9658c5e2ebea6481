// The quiz's pure rules: the draw without repetition, the judging of a tap, and the game length from the
// stored settings.
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "party/quiz/quiz_rules.h"
#include "party/quiz/timer_bar_ui.h"
#include "platform/core/random.h"

namespace zx {
namespace {

// The caller makes the first pick and passes it as the current question. The test never adds to
// asked itself, so the no-repeat record has to be kept by drawNextQuestion across calls.
TEST(QuizRules, DrawNeverRepeatsAndCoversTheWholeBank) {
  Random random(11);
  std::set<int> asked;
  std::set<int> seen;
  // The upper bound is exclusive, so this gives 1 to 71.
  int n = random.range(1, 72);
  seen.insert(n);
  // Starts at 1 because the first question is already in seen; 70 more draws complete the 71.
  for (int i = 1; i < 71; ++i) {
    n = drawNextQuestion(asked, n, 71, random);
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 71);
    ASSERT_TRUE(seen.insert(n).second) << "question " << n << " drawn twice";
  }
  EXPECT_EQ(seen.size(), 71u);
  EXPECT_EQ(drawNextQuestion(asked, n, 71, random), 0) << "nothing is left to draw";
}

TEST(QuizRules, JudgingATap) {
  Question q;
  // "Rome" appears twice and "paris" differs from "Paris" only in case, so matching goes by exact
  // text, not by option number.
  q.Options = {{1, "Paris"}, {2, "Rome"}, {3, "paris"}, {4, "Rome"}};
  q.TheAnswer = "Rome";
  Question unanswerable = q;
  unanswerable.TheAnswer = "Madrid";
  struct Case {
    const char* what;
    const Question* q;
    int k;
    bool answered;
    // Option numbers start at 1, so 0 in markCorrect or markWrong means nothing is marked. Tapping
    // 1 expects {false, 2, 1, true}: option 2 is marked right, although 4 also matches.
    TapVerdict expect;
  };
  const Case cases[] = {
      {"right", &q, 2, false, {true, 2, 0, false}},
      {"the same text again is right too", &q, 4, false, {true, 4, 0, false}},
      {"wrong shows the first right option", &q, 1, false, {false, 2, 1, true}},
      {"case matters", &q, 3, false, {false, 2, 3, true}},
      {"second tap on the right option", &q, 2, true, {false, 0, 0, false}},
      {"second tap on a wrong option", &q, 1, true, {false, 0, 0, false}},
      {"no option is right", &unanswerable, 2, false, {false, 0, 2, true}},
  };
  for (const Case& c : cases) {
    TapVerdict v = judgeTap(*c.q, c.k, c.answered);
    EXPECT_EQ(v.scores, c.expect.scores) << c.what;
    EXPECT_EQ(v.markCorrect, c.expect.markCorrect) << c.what;
    EXPECT_EQ(v.markWrong, c.expect.markWrong) << c.what;
    EXPECT_EQ(v.playLoose, c.expect.playLoose) << c.what;
  }
}

TEST(QuizRules, GameLengthFromTheStoredSettings) {
  struct Case {
    std::optional<int> questions;
    int expectQuestions;
  };
  // Counts above the bank are capped at 71, while zero, negative and missing ones fall back to 10.
  for (Case c : {Case{10, 10}, Case{3, 3}, Case{71, 71}, Case{500, 71}, Case{0, 10}, Case{-4, 10}, Case{std::nullopt, 10}})
    EXPECT_EQ(quizQuestionCount(c.questions, 71), c.expectQuestions) << c.questions.value_or(-999);
  struct Seconds {
    std::optional<float> stored;
    float expect;
  };
  // NaN needs its own case because it compares false with everything, so a plain "<= 0" check
  // would let it through.
  for (Seconds c : {Seconds{10, 10}, Seconds{4.5f, 4.5f}, Seconds{0, 10}, Seconds{-3, 10}, Seconds{std::nullopt, 10},
                    Seconds{std::numeric_limits<float>::quiet_NaN(), 10}})
    EXPECT_FLOAT_EQ(quizSecondsPerQuestion(c.stored), c.expect);
}

TEST(QuizRules, TimerColourRunsFromGreenToRed) {
  Gradient g;
  g.keys = {{0.0f, Color(255, 0, 0)}, {0.5f, Color(255, 200, 0)}, {1.0f, Color(0, 200, 0)}};
  EXPECT_EQ(g.Evaluate(1.0f), Color(0, 200, 0));
  EXPECT_EQ(g.Evaluate(0.0f), Color(255, 0, 0));
  // Halfway between the keys at 0 and 0.5: red stays 255 and green is half of 200.
  EXPECT_EQ(g.Evaluate(0.25f), Color(255, 100, 0));
  // Positions outside 0 to 1 take the nearest end key's colour.
  EXPECT_EQ(g.Evaluate(2.0f), Color(0, 200, 0));
  EXPECT_EQ(g.Evaluate(-1.0f), Color(255, 0, 0));
}

}  // namespace
}  // namespace zx

#pragma once
// The quiz's rules that need no screen: how long a game is, how the next question is drawn, and what a
// tap on an option means. Both quiz screens judge and draw with these.
#include <optional>
#include <set>

#include "party/quiz/question_bank.h"

namespace zx {

class Random;

inline constexpr int kQuizPointsPerAnswer = 100;
inline constexpr int kQuizDefaultQuestions = 10;
inline constexpr float kQuizDefaultSecondsPerQuestion = 10;

// The number of questions of a game from the stored "TotalQuestions": the lobby's 10 when nothing usable
// is stored (no value, or less than one), and never more than the bank can draw without repeating.
int quizQuestionCount(std::optional<int> stored, int available);
// The seconds per question from the stored "TimePerQuestion": the lobby's 10 when nothing usable is
// stored (no value, not a number, zero or less).
float quizSecondsPerQuestion(std::optional<float> stored);

// Records `finished` as asked and draws the next question number uniformly from 1..available minus the
// asked ones (in ascending order, so a seeded game repeats). 0 when every number has been asked.
int drawNextQuestion(std::set<int>& asked, int finished, int available, Random& random);

// The first option (1-4) whose text equals the answer exactly, 0 when none does.
int correctOptionOf(const Question& q);

// What a tap on option `k` does on the board.
struct TapVerdict {
  bool scores = false;   // the player earns the points of a correct answer
  int markCorrect = 0;   // option given the correct background (0: none)
  int markWrong = 0;     // option given the wrong background (0: none)
  bool playLoose = false;  // the wrong-answer sound
};
// Only the first tap of a question counts; a tap on any option whose text equals the answer is correct.
TapVerdict judgeTap(const Question& q, int k, bool alreadyAnswered);

}  // namespace zx

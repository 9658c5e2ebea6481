/*
 * Settles the length and pace of a quiz game, draws its questions and judges taps. It keeps no
 * state: the caller owns the set of asked numbers and the random source, and says whether a
 * question was already answered. Right answers are found by comparing option text with the answer,
 * not by a stored option number.
 */
#include "party/quiz/quiz_rules.h"

#include <cmath>
#include <vector>

#include "platform/core/random.h"

namespace zx {

int quizQuestionCount(std::optional<int> stored, int available) {
  int n = stored && *stored >= 1 ? *stored : kQuizDefaultQuestions;
  // With 20 questions available, a stored 25 gives 20; with an empty bank the outer max still
  // gives 1.
  return std::max(1, std::min(n, available));
}

float quizSecondsPerQuestion(std::optional<float> stored) {
  if (!stored || !std::isfinite(*stored) || *stored <= 0) return kQuizDefaultSecondsPerQuestion;
  return *stored;
}

int drawNextQuestion(std::set<int>& asked, int finished, int available, Random& random) {
  asked.insert(finished);
  std::vector<int> candidates;
  candidates.reserve(size_t(std::max(available, 0)));
  // Question numbers start at 1, which leaves 0 free to mean that nothing is left to draw.
  for (int n = 1; n <= available; ++n)
    if (!asked.contains(n)) candidates.push_back(n);
  if (candidates.empty()) return 0;
  // The range's upper end is exclusive. With 2 asked out of 4 the candidates are 1, 3, 4, and
  // index 1 draws question 3.
  return candidates[size_t(random.range(0, int(candidates.size())))];
}

int correctOptionOf(const Question& q) {
  for (int k = 1; k <= 4; ++k) {
    auto it = q.Options.find(k);
    if (it != q.Options.end() && it->second == q.TheAnswer) return k;
  }
  return 0;
}

TapVerdict judgeTap(const Question& q, int k, bool alreadyAnswered) {
  TapVerdict v;
  // The untouched verdict scores nothing, marks nothing and plays nothing, so a repeated tap has
  // no effect on the board.
  if (alreadyAnswered) return v;
  auto it = q.Options.find(k);
  if (it != q.Options.end() && it->second == q.TheAnswer) {
    v.scores = true;
    v.markCorrect = k;
  } else {
    v.playLoose = true;
    v.markWrong = k;
    // Shows the player where the right answer was; this stays 0 when no option matches the answer
    // text.
    v.markCorrect = correctOptionOf(q);
  }
  return v;
}

}  // namespace zx

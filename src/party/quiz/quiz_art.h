#pragma once
// The quiz's own pictures: the three option backgrounds (untouched, correct, wrong), the stopwatch beside
// the timer bar and the question marks drifting over the backdrop.
namespace zx {

inline constexpr const char* kQuizOptionNormal = "quiz_option_normal";
inline constexpr const char* kQuizOptionCorrect = "quiz_option_correct";
inline constexpr const char* kQuizOptionWrong = "quiz_option_wrong";
inline constexpr const char* kQuizStopwatch = "quiz_stopwatch";
inline constexpr const char* kQuizBackdropMarks = "quiz_backdrop_marks";

// Registers the pictures above (once per process; later calls do nothing).
void registerQuizArt();

}  // namespace zx

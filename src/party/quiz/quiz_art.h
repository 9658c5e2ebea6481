#pragma once
// The quiz's own pictures: the three option backgrounds (untouched, correct, wrong), the stopwatch beside
// the timer bar and the question marks drifting over the backdrop.
#include "shell/art/art_parts.h"

namespace zx {

inline constexpr const char* kQuizOptionNormal = "quiz_option_normal";
inline constexpr const char* kQuizOptionCorrect = "quiz_option_correct";
inline constexpr const char* kQuizOptionWrong = "quiz_option_wrong";
inline constexpr const char* kQuizStopwatch = "quiz_stopwatch";
inline constexpr const char* kQuizBackdropMarks = "quiz_backdrop_marks";

// Registers the pictures above and its part of the app's picture set, the icon (once per process; later
// calls do nothing).
void registerQuizArt();

namespace art {
PictureList quizSetPictures();
}

}  // namespace zx

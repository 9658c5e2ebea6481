#pragma once
// The pieces of the quiz screen both quiz scenes build, each at the height the scene gives it: the
// backdrop with its drifting question marks, the progress track between its two number badges, the
// question card under the quiz badge, the timer bar with its stopwatch and the "Time's up!" banner, and
// the answer board of four option buttons ("Option1" … "Option4", each with its text as first child).
#include <string>

#include "platform/core/math.h"

namespace zx {

class App;
class GameObject;
class QuizBoard;
class TimerBarUI;
namespace ui {
class Image;
class Text;
}  // namespace ui

// Where the bank file ships with the app.
std::string quizBankPath(const App& app);

// The gradient and the question marks behind the whole screen, on the scene's canvas.
void buildQuizBackdrop(GameObject* canvas);

// A translucent track with a gold fill (filled from the left) between two round badges.
struct QuizProgressParts {
  ui::Image* bar = nullptr;
  ui::Text* left = nullptr;   // the current question number
  ui::Text* right = nullptr;  // the number of questions
};
QuizProgressParts buildQuizProgress(GameObject* screen, float y);

// The question card (its label becomes quiz->QuestionView) with the quiz badge on its top edge.
void buildQuestionCard(GameObject* screen, QuizBoard* quiz, RectF where);

// The timer bar beside its stopwatch, and the banner over it, hidden until the scene shows it.
struct QuizTimerParts {
  TimerBarUI* bar = nullptr;
  GameObject* timesUp = nullptr;
};
QuizTimerParts buildQuizTimerBar(GameObject* screen, float y);

// The four option buttons at `where` (960 wide, 172 a row), wired to quiz->OnOptionClicked and given
// quiz's option backgrounds.
void buildQuizOptions(GameObject* screen, QuizBoard* quiz, RectF where);

}  // namespace zx

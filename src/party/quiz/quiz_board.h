#pragma once
// The answer board both quiz screens share: the question bank in memory, the draw of questions without
// repetition, a question put on the board, and a tap on an option judged and shown. A quiz screen's
// controller derives from it and adds its own flow (timing, score line, hand-over).
#include <map>
#include <set>
#include <string>

#include "party/quiz/question_bank.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx {

namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui

class QuizBoard : public Component {
 public:
  // Bank files (paths). Only the English one is read: the quiz is always in English.
  std::string textJSONEnglish, textJSONGerman;
  QuestionListInJson myQuestionListInJson;

  Ref<ui::Text> QuestionView;
  // Parent of the four option buttons "Option1" … "Option4"; each has its background image and, as its
  // first child, the label with its text.
  Ref<GameObject> OptionsView;
  Ref<ui::Button> Option1View, Option2View, Option3View, Option4View;
  std::string WrongAnswerSprite, CorrectAnswerSprite, NormalAnswerSprite;
  Ref<ui::Text> ScoreText;

  int TotalQuestionsAvailable = 71;
  int CurrentQuestionIndex = 0;
  bool CurrentQuestionAnswered = false;
  bool CurrentQuestionAllOptionsDisabled = false;
  std::map<int, Question> QuestionList;
  // The questions still to be drawn: the same map as QuestionList once the game has begun.
  std::map<int, Question>* GameQuestionList = nullptr;
  std::set<int> Exclude;
  int PlayerScore = 0;

  // Why the bank could not be loaded (empty when it was).
  std::string questionBankError;

  // Loads the bank into QuestionList (the first TotalQuestionsAvailable records). False, with the reason
  // in questionBankError, when the file is missing, damaged or too short.
  bool SetupQuestionList();
  int GetRandomNumber(int excludeNumber);
  // Puts question n's text and option texts on the board.
  void UpdateQuestionInHierarchy(int currentQuestionIndex);
  // The same, with the running number in front: "3: What is …".
  void ShowQuestionNumbered(int currentQuestionIndex, int runningNumber);
  virtual void OnOptionClicked(int OptionIndex);
  void DisplayCorrectOption();
  void DisableCurrentQuestionAllOptions();
  void EnableCurrentQuestionAllOptions();
  void UpdateOptionSpriteToNormal();

 protected:
  // The screen's score line after a correct answer.
  virtual void ShowScore() = 0;
  // The option button so named under OptionsView ("Option" and its number).
  ui::Image* optionBackground(int k) const;
  const Question* currentQuestion() const;
};

}  // namespace zx

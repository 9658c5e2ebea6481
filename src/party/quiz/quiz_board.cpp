/*
 * Keeps the numbered questions, writes one of them on the board and judges the tap on an option.
 * SetupQuestionList fills QuestionList; the derived controller then points GameQuestionList at it
 * and sets CurrentQuestionIndex. Texts are looked up through GameQuestionList, while judging and
 * marking look in QuestionList under CurrentQuestionIndex, so both must lead to the same question
 * when a tap arrives.
 */
#include "party/quiz/quiz_board.h"

#include "party/quiz/quiz_rules.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/audio_manager.h"

namespace zx {

bool QuizBoard::SetupQuestionList() {
  BankLoad load = loadQuestionBank(textJSONEnglish, TotalQuestionsAvailable);
  // Cleared before the result is checked, so a failed load leaves no questions of an earlier one
  // behind.
  QuestionList.clear();
  if (!load.ok()) {
    questionBankError = load.error;
    myQuestionListInJson = {};
    logError("Quiz: " + load.error + " (" + textJSONEnglish + ")");
    return false;
  }
  questionBankError.clear();
  myQuestionListInJson = *load.bank;
  // The load was told to fail below TotalQuestionsAvailable records, which keeps this index in
  // range. Further records stay unused.
  for (int p = 0; p < TotalQuestionsAvailable; ++p)
    QuestionList[p + 1] = questionFromRecord(myQuestionListInJson.questionInJson[size_t(p)]);
  return true;
}

int QuizBoard::GetRandomNumber(int excludeNumber) {
  // The draw is given Exclude and not the question map, so erasing a question from
  // GameQuestionList does not by itself keep it from being drawn again.
  return drawNextQuestion(Exclude, excludeNumber, TotalQuestionsAvailable, app().random());
}

void QuizBoard::UpdateQuestionInHierarchy(int n) {
  // Without a map, or with a number no longer in it, the board keeps its present texts.
  if (!GameQuestionList) return;
  auto it = GameQuestionList->find(n);
  if (it == GameQuestionList->end()) return;
  const Question& q = it->second;
  if (QuestionView) QuestionView->text = q.TheQuestion;
  const Ref<ui::Button>* views[] = {&Option1View, &Option2View, &Option3View, &Option4View};
  for (int k = 1; k <= 4; ++k) {
    ui::Button* b = views[k - 1]->get();
    GameObject* first = b ? b->gameObject().child(0) : nullptr;
    ui::Text* label = first ? first->getComponent<ui::Text>() : nullptr;
    auto opt = q.Options.find(k);
    if (label) label->text = opt != q.Options.end() ? opt->second : std::string();
  }
}

void QuizBoard::ShowQuestionNumbered(int n, int runningNumber) {
  UpdateQuestionInHierarchy(n);
  // The prefix goes before whatever the view holds after the update, so n must still be in
  // GameQuestionList.
  if (QuestionView) QuestionView->text = std::to_string(runningNumber) + ": " + QuestionView->text;
}

const Question* QuizBoard::currentQuestion() const {
  auto it = QuestionList.find(CurrentQuestionIndex);
  return it == QuestionList.end() ? nullptr : &it->second;
}

void QuizBoard::OnOptionClicked(int k) {
  // Before the first question is up there is nothing to judge, and the board stays open.
  const Question* q = currentQuestion();
  if (!q || k < 1 || k > 4) return;
  DisableCurrentQuestionAllOptions();
  CurrentQuestionAllOptionsDisabled = true;
  // The verdict needs CurrentQuestionAnswered as it was before this tap, which is why the flag is
  // set at the very end.
  TapVerdict v = judgeTap(*q, k, CurrentQuestionAnswered);
  if (v.scores) {
    PlayerScore += kQuizPointsPerAnswer;
    ShowScore();
    if (AudioManager* audio = AudioManager::instance(app())) audio->Play("Correct");
  }
  if (v.playLoose)
    if (AudioManager* audio = AudioManager::instance(app())) audio->Play("RPSLoose");
  if (v.markWrong)
    if (ui::Image* img = optionBackground(v.markWrong)) img->sprite = WrongAnswerSprite;
  if (v.markCorrect)
    if (ui::Image* img = optionBackground(v.markCorrect)) img->sprite = CorrectAnswerSprite;
  CurrentQuestionAnswered = true;
}

void QuizBoard::DisplayCorrectOption() {
  const Question* q = currentQuestion();
  if (!q) return;
  // An option number of 0 means that no option matches, and the board stays unmarked.
  if (int k = correctOptionOf(*q))
    if (ui::Image* img = optionBackground(k)) img->sprite = CorrectAnswerSprite;
}

ui::Image* QuizBoard::optionBackground(int k) const {
  GameObject* o = OptionsView ? OptionsView->find("Option" + std::to_string(k)) : nullptr;
  return o ? o->getComponent<ui::Image>() : nullptr;
}

void QuizBoard::DisableCurrentQuestionAllOptions() {
  // This changes the buttons alone; callers set CurrentQuestionAllOptionsDisabled themselves, and
  // the two have to agree.
  for (auto* v : {&Option1View, &Option2View, &Option3View, &Option4View})
    if (*v) (*v)->interactable = false;
}

void QuizBoard::EnableCurrentQuestionAllOptions() {
  for (auto* v : {&Option1View, &Option2View, &Option3View, &Option4View})
    if (*v) (*v)->interactable = true;
}

void QuizBoard::UpdateOptionSpriteToNormal() {
  for (int k = 1; k <= 4; ++k)
    if (ui::Image* img = optionBackground(k)) img->sprite = NormalAnswerSprite;
}

}  // namespace zx

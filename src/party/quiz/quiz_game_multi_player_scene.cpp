// The scene "QuizGameMultiPlayer": the online quiz.
//
//   (home) [you] [player] [player] [player]   the players: face, name, points, "Answered"
//   (3) ========------- (10)                 progress through the game
//   [ ? ]  question card                     with the waiting notice until the first question
//   (stopwatch) ========                     time left for this question
//   A  option 1 … D  option 4                the answer board
//   Score: 300
#include "party/quiz/quiz_game_multi_player_scene.h"

#include "online/departure_screens.h"
#include "online/player_seats.h"
#include "party/quiz/quiz_art.h"
#include "party/quiz/quiz_game_multi_player.h"
#include "party/quiz/quiz_module.h"
#include "party/quiz/quiz_screen.h"
#include "party/quiz/times_up_banner.h"
#include "party/quiz/timer_bar_ui.h"
#include "platform/app/app.h"
#include "platform/ui/builder.h"
#include "platform/ui/motion.h"
#include "shell/screen_components.h"

namespace zx {

namespace {

using namespace ui;

// The quiz keeps the players' cards in eight separate fields, so the arrays hold pointers to those
// fields and the loop fills them by index: seat 0 goes to Player and Player_text, seat 3 to
// Player3 and Player3_text. Both arrays must keep the same order, or a name would land beside
// another player's panel, and buildPlayerSeats() must deliver four seats.
void buildSeats(GameObject* screen, QuizGameMultiPlayer* quiz) {
  PlayerSeats* seats = buildPlayerSeats(screen, {160, 24, 880, 236}, quiz::kAccent);
  quiz->seats = Ref<PlayerSeats>(seats);
  Ref<GameObject>* panels[] = {&quiz->Player, &quiz->Player1, &quiz->Player2, &quiz->Player3};
  Ref<Text>* labels[] = {&quiz->Player_text, &quiz->Player1_text, &quiz->Player2_text, &quiz->Player3_text};
  for (size_t i = 0; i < 4; ++i) {
    *panels[i] = seats->seats[i].panel;
    *labels[i] = seats->seats[i].name;
  }
}

// Over the question card until the first question is up: the master is choosing them.
void buildWaitingPanel(GameObject* screen, QuizGameMultiPlayer* quiz) {
  Image* c = card(screen, "WaitingPanel", theme::kCard);
  // Lies inside the question card, which is built before it: the card spans 450 to 950 down the
  // screen, this panel 560 to 860.
  place(&c->gameObject(), {90, 560, 900, 300});
  c->gameObject().addComponent<Appear>();
  Image* spinner = picture(&c->gameObject(), "Spinner", "spark", Color(255, 200, 90, 220));
  place(&spinner->gameObject(), {40, 60, 180, 180});
  spinner->gameObject().addComponent<RotateObject>()->speed = 140;
  // A sibling of the spinner, not its child, so it stands still while the spinner turns. Both are
  // centred on 130, 150 (40 + 180/2 and 75 + 110/2 across), so moving one means moving the other.
  Image* mark = picture(&c->gameObject(), "Icon", "icon_quiz");
  place(&mark->gameObject(), {75, 95, 110, 110});
  Text* text = label(&c->gameObject(), "WaitingText", "Choosing the questions…", theme::kBodySize, theme::kTextDark, true);
  place(&text->gameObject(), {240, 50, 620, 120});
  text->halign = HAlign::Left;
  Text* hint = label(&c->gameObject(), "Hint", "Everyone gets the same questions at the same time.", theme::kSmallSize,
                     theme::kTextMuted);
  place(&hint->gameObject(), {240, 170, 620, 90});
  hint->halign = HAlign::Left;
  quiz->WaitingPanel = Ref<GameObject>(&c->gameObject());
  quiz->WaitingText = Ref<Text>(text);
}

// The pill starts at 1796, just under the answer board, which ends at 1110 + 684 = 1794; a taller
// board would run into it.
void buildScoreLine(GameObject* screen, QuizGameMultiPlayer* quiz) {
  Image* pill = pillShape(screen, "ScorePill", theme::kShade);
  place(&pill->gameObject(), {330, 1796, 420, 90});
  Image* star = picture(&pill->gameObject(), "Star", "glyph_star", theme::kGold);
  place(&star->gameObject(), {18, 12, 66, 66});
  Text* score = label(&pill->gameObject(), "ScoreText", "Score: 0", 44, theme::kTextOnDark, true);
  place(&score->gameObject(), {90, 0, 310, 90});
  score->wrap = false;
  score->shadowColor = theme::kTextShadow;
  quiz->ScoreText = Ref<Text>(score);
}

// A device whose question bank cannot be read cannot play: it says so and leads out of the room.
void buildQuestionBankError(GameObject* dialogs, QuizGameMultiPlayer* quiz) {
  Image* c = dialog(dialogs, "QuestionBankErrorPanel", 760, "Questions unavailable");
  GameObject* o = &c->gameObject();
  place(o->require("Title"), {40, 230, 820, 90});
  Image* icon = picture(o, "Icon", "glyph_info", theme::kPurple);
  place(&icon->gameObject(), {370, 40, 160, 160});
  Text* msg = label(o, "Message", "The quiz questions could not be loaded on this device, so it cannot play.",
                    theme::kBodySize, theme::kTextMuted);
  place(&msg->gameObject(), {60, 330, 780, 150});
  Button* back = button(o, "OnLeaveGameClicked", "Back to menu", ButtonStyle::green(), "glyph_home");
  place(&back->gameObject(), {150, 560, 600, 140});
  back->onClick.subscribe([quiz] { quiz->OnLeaveGameClicked(); });
  // dialog() returns the card, but the object to show and hide is its parent, so the parent is
  // what the quiz gets and what starts out hidden.
  quiz->QuestionBankErrorPanel = Ref<GameObject>(o->parent());
  o->parent()->setActive(false);
}

}  // namespace

// The quiz component is made before the widgets, because the helpers write Refs to what they build
// straight into its fields. The dialogs go on a second canvas, outside the SafeArea node that
// holds the board.
void buildQuizGameMultiPlayerScene(App& app) {
  registerQuizArt();
  World& world = app.world();
  auto* quiz = world.create("QuizGameMultiPlayer")->addComponent<QuizGameMultiPlayer>();
  quiz->textJSONEnglish = quizBankPath(app);
  quiz->NormalAnswerSprite = kQuizOptionNormal;
  quiz->CorrectAnswerSprite = kQuizOptionCorrect;
  quiz->WrongAnswerSprite = kQuizOptionWrong;

  GameObject* main = canvas(world, "Canvas", 0);
  buildQuizBackdrop(main);
  GameObject* screen = node(main, "SafeArea");
  screen->addComponent<SafeArea>();
  GameObject* dialogs = canvas(world, "DialogCanvas", 10);
  GameObject* leaveDialog = buildLeaveGameDialog(dialogs, "Leave this quiz?", [quiz] { quiz->OnLeaveGameClicked(); });
  quiz->LeaveDialog = Ref<GameObject>(leaveDialog);

  // Only opens the dialog; leaving the room is left to the callback given to the dialog above.
  Button* home = onClick(iconButton(screen, "OpenLeaveDialog", "glyph_home"), [leaveDialog] { leaveDialog->setActive(true); });
  place(&home->gameObject(), {30, 82, 100, 100});
  buildSeats(screen, quiz);
  QuizProgressParts progress = buildQuizProgress(screen, 284);
  quiz->ProgressBar = Ref<Image>(progress.bar);
  quiz->LeftCircleText = Ref<Text>(progress.left);
  quiz->RightCircleText = Ref<Text>(progress.right);
  buildQuestionCard(screen, quiz, {40, 450, 1000, 500});
  buildWaitingPanel(screen, quiz);
  QuizTimerParts timer = buildQuizTimerBar(screen, 972);
  quiz->ProfileTimer = Ref<TimerBarUI>(timer.bar);
  TimesUpBanner* watcher = screen->addComponent<TimesUpBanner>();
  // The banner's test holds a Ref and checks it first, so it answers false when the quiz is gone.
  // The quiz itself knows nothing of the banner, which gets the state through
  // timedOutUnanswered().
  Ref<QuizGameMultiPlayer> watched(quiz);
  watcher->timedOutUnanswered = [watched] { return watched && watched->timedOutUnanswered(); };
  watcher->banner = Ref<GameObject>(timer.timesUp);
  buildQuizOptions(screen, quiz, {60, 1110, 960, 684});
  buildScoreLine(screen, quiz);
  quiz->InternetIssue = Ref<GameObject>(internetIssueBanner(screen, 1240));
  buildQuestionBankError(dialogs, quiz);
  // The quiz is passed in as the DepartureListener, so a change of master, a lost connection or
  // being left alone reaches it through its On... overrides; it keeps the returned
  // PlayerDepartures for its own calls.
  quiz->departures = addPlayerDepartures(app, quiz);
}

}  // namespace zx

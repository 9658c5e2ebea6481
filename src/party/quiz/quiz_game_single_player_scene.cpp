// The scene "QuizGameSinglePlayer": the quiz against the clock.
//
//   player | score                    top bar
//   vs <dummy>                        only when the dummy opponent stands in for an online match
//   (3) ========------- (10)          progress through the game
//   [ ? ]  question card
//   (stopwatch) ========              time left for this question
//   A  option 1 … D  option 4         the answer board
#include "party/quiz/quiz_module.h"
#include "party/quiz/quiz_game_single_player_scene.h"

#include "online/dummy_player.h"
#include "party/quiz/json_reader.h"
#include "party/quiz/quiz_art.h"
#include "party/quiz/quiz_game_single_player.h"
#include "party/quiz/quiz_screen.h"
#include "party/quiz/times_up_banner.h"
#include "party/quiz/timer_bar_ui.h"
#include "platform/app/app.h"
#include "platform/ui/builder.h"
#include "platform/ui/motion.h"
#include "services/analytics_manager.h"
#include "shell/audio_manager.h"
#include "shell/player_profile.h"
#include "shell/leave_game.h"
#include "shell/scene_names.h"
#include "shell/screen_components.h"
#include "shell/user_name.h"

namespace zx {

namespace {

using namespace ui;

// The long-lived services normally come with the menu; a quiz started on its own brings them along.
void ensureServices(World& world) {
  // Each service is created only when instance() finds none, so a quiz opened from the menu keeps
  // the ones already running instead of getting doubles.
  if (!PlayerFabManager::instance(world.app())) world.create("PlayerFabManager")->addComponent<PlayerFabManager>();
  if (!AudioManager::instance(world.app()))
    world.create("AudioManager")->addComponent<AudioManager>()->sounds = AudioManager::defaultSounds();
  if (!AnalyticsManager::instance(world.app())) world.create("AnalyticsManager")->addComponent<AnalyticsManager>();
}

// Returns the label it was given, so it can wrap a label() call in the same expression.
Text* shadowed(Text* t) {
  t->shadowColor = theme::kTextShadow;
  return t;
}

// The way out, the player and the score. Returns the leave button.
GameObject* buildTopBar(App& app, GameObject* screen, QuizGameSinglePlayer* quiz) {
  // Gets no click handler here: the button is returned so that the scene can hand it to
  // buildLeaveDialog(). keepToTop() is applied to the bar's three outer pieces, and what lies
  // inside them is placed relative to its parent.
  Button* home = iconButton(screen, "OpenLeaveDialog", "glyph_home");
  place(&home->gameObject(), {30, 40, 110, 110});
  keepToTop(&home->gameObject());
  Image* who = pillShape(screen, "PlayerCard", Color(255, 255, 255, 40));
  place(&who->gameObject(), {156, 40, 394, 110});
  keepToTop(&who->gameObject());
  Image* avatar = picture(&who->gameObject(), "Avatar", "avatar_guest");
  place(&avatar->gameObject(), {8, 8, 94, 94});
  Text* name = shadowed(label(&who->gameObject(), "PlayerName", displayName(app), theme::kBodySize, theme::kTextOnDark, true));
  place(&name->gameObject(), {116, 8, 258, 94});
  name->halign = HAlign::Left;
  name->wrap = false;

  Image* pill = pillShape(screen, "ScorePill", theme::kShade);
  place(&pill->gameObject(), {570, 40, 480, 110});
  keepToTop(&pill->gameObject());
  Image* star = picture(&pill->gameObject(), "Star", "glyph_star", theme::kGold);
  place(&star->gameObject(), {14, 12, 86, 86});
  // "Score: " and the points sit side by side; the points label starts where "Score: " ends.
  Text* prefix = shadowed(label(&pill->gameObject(), "ScoreText", "Score: 0", 48, theme::kTextOnDark, true));
  place(&prefix->gameObject(), {112, 0, 350, 110});
  prefix->halign = HAlign::Left;
  prefix->wrap = false;
  Text* points = shadowed(label(&pill->gameObject(), "Score", "", 48, theme::kGold, true));
  // 186 is the room reckoned for "Score: " at size 48, so the points start at 298 and end at 468
  // inside the 480 wide pill. Another wording or text size needs another number. The prefix's own
  // box runs on underneath, which does no harm: the points label is empty while the prefix still
  // reads "Score: 0", and ShowScore() cuts the prefix when it fills the points.
  place(&points->gameObject(), {112 + 186, 0, 170, 110});
  points->halign = HAlign::Left;
  points->wrap = false;
  quiz->ScoreText = Ref<Text>(prefix);
  quiz->Score = Ref<Text>(points);
  return &home->gameObject();
}

// The dummy opponent's card: who the player is "matched" with when the dummy stands in; in a plain game
// the same place names the mode.
void buildOpponentCard(GameObject* screen, GameObject* controllers, bool dummyGame) {
  // Both cards are built in either kind of game and exactly one is active, so they can share the
  // same strip. They have the same centre: 340 + 400/2 and 300 + 480/2 are both 540.
  Image* solo = pillShape(screen, "SoloCard", Color(255, 255, 255, 40));
  place(&solo->gameObject(), {340, 166, 400, 84});
  Image* cup = picture(&solo->gameObject(), "Icon", "glyph_trophy", theme::kGold);
  place(&cup->gameObject(), {22, 12, 64, 64});
  Text* mode = shadowed(label(&solo->gameObject(), "Mode", "Solo quiz", 40, theme::kTextOnDark, true));
  place(&mode->gameObject(), {96, 4, 280, 80});
  mode->wrap = false;
  solo->gameObject().setActive(!dummyGame);
  keepToTop(&solo->gameObject());

  Image* card = pillShape(screen, "OpponentCard", Color(255, 255, 255, 40));
  place(&card->gameObject(), {300, 166, 480, 84});
  Text* vs = label(&card->gameObject(), "Versus", "VS", 36, theme::kGold, true);
  place(&vs->gameObject(), {18, 0, 70, 88});
  Image* icon = picture(&card->gameObject(), "playerIcon", "avatar_0");
  place(&icon->gameObject(), {92, 6, 76, 76});
  Text* name = shadowed(label(&card->gameObject(), "playerName", "", 40, theme::kTextOnDark, true));
  place(&name->gameObject(), {180, 4, 280, 80});
  name->halign = HAlign::Left;
  name->wrap = false;
  // Sits on the controllers object rather than on the card, so it is added in a plain game too,
  // where the card it points to is inactive.
  SetDummyPlayer* dummy = controllers->addComponent<SetDummyPlayer>();
  dummy->playerIcon = Ref<Image>(icon);
  dummy->playerName = Ref<Text>(name);
  card->gameObject().setActive(dummyGame);
  keepToTop(&card->gameObject());
}

// The message for a bank that cannot be loaded, on the dialog canvas it returns.
GameObject* buildQuestionBankError(App& app, QuizGameSinglePlayer* quiz) {
  GameObject* dialogs = canvas(app.world(), "DialogCanvas", 10);
  Image* c = dialog(dialogs, "QuestionBankErrorPanel", 860, "Questions unavailable");
  GameObject* o = &c->gameObject();
  // The card's parent is the whole dialog; this is what showQuestionBankError() switches on, not
  // the card alone.
  GameObject* panel = o->parent();
  // The rows are stacked by hand: icon to 230, title 250 to 340, message 345 to 485, detail 495 to
  // 625, button 670 to 810 in a card 860 high. A longer text needs the rows below it moved.
  place(o->require("Title"), {40, 250, 820, 90});  // below the icon
  Image* icon = picture(o, "Icon", "glyph_info", theme::kPurple);
  place(&icon->gameObject(), {360, 50, 180, 180});
  Text* msg = label(o, "Message", "The quiz questions could not be loaded, so this quiz cannot start.", theme::kBodySize,
                    theme::kTextMuted);
  place(&msg->gameObject(), {60, 345, 780, 140});
  // Empty until showQuestionBankError() writes the advice into it.
  Text* detail = label(o, "QuestionBankErrorText", "", theme::kSmallSize, theme::kTextMuted);
  place(&detail->gameObject(), {60, 495, 780, 130});
  Button* back = button(o, "OnBackToMenuClicked", "Back to menu", ButtonStyle::green(), "glyph_home");
  place(&back->gameObject(), {150, 670, 600, 140});
  back->onClick.subscribe([quiz] { quiz->OnBackToMenuClicked(); });
  quiz->QuestionBankErrorPanel = Ref<GameObject>(panel);
  quiz->QuestionBankErrorText = Ref<Text>(detail);
  panel->setActive(false);
  return dialogs;
}

}  // namespace

// The order matters in two places: the quiz component exists before the helpers that fill its
// fields, and the dialog canvas before the leave dialog that is added to it. The controllers
// object carries the quiz and the dummy's component, and is also handed to the leave dialog.
void buildQuizGameSinglePlayerScene(App& app) {
  registerQuizArt();
  World& world = app.world();
  // Comes before the quiz, whose start() looks up the profile for the entry fee and silently skips
  // the charge when there is none; its sounds are skipped in the same way.
  ensureServices(world);
  // Read once here to choose the card under the top bar; start() asks again for itself when it
  // decides about the fee.
  bool dummyGame = dummyOpponent(app).active();

  GameObject* controllers = world.create("QuizGameSinglePlayer");
  QuizGameSinglePlayer* quiz = controllers->addComponent<QuizGameSinglePlayer>();
  quiz->textJSONEnglish = quizBankPath(app);
  quiz->NormalAnswerSprite = kQuizOptionNormal;
  quiz->CorrectAnswerSprite = kQuizOptionCorrect;
  quiz->WrongAnswerSprite = kQuizOptionWrong;
  // Nothing here links the reader to the quiz: the quiz takes its bank from quizBankPath(), while
  // the reader gets an address and a local path of its own.
  JSONReader* reader = world.create("JSONReader")->addComponent<JSONReader>();
  reader->url = questionBankUrl(app);
  reader->localPath = questionBankCopyPath(app);

  GameObject* main = canvas(world, "Canvas", 0);
  buildQuizBackdrop(main);

  GameObject* screen = node(main, "SafeArea");
  screen->addComponent<SafeArea>();
  GameObject* home = buildTopBar(app, screen, quiz);
  buildOpponentCard(screen, controllers, dummyGame);
  QuizProgressParts progress = buildQuizProgress(screen, 282);
  quiz->ProgressBar = Ref<Image>(progress.bar);
  quiz->LeftCircleText = Ref<Text>(progress.left);
  quiz->RightCircleText = Ref<Text>(progress.right);
  // The number and the bar's fill are children of the circle and the track, so it is the parents
  // that are kept to the top; moving only the children would pull them out of their frames.
  for (Text* end : {progress.left, progress.right}) keepToTop(end->gameObject().parent());
  keepToTop(progress.bar->gameObject().parent());
  // The rows below depend on this height: the card ends at 990, the timer bar starts at 1018, and
  // the answers run from 1168 to 1852.
  buildQuestionCard(screen, quiz, {40, 450, 1000, 540});
  QuizTimerParts timer = buildQuizTimerBar(screen, 1018);
  quiz->ProfileTimer = Ref<TimerBarUI>(timer.bar);
  TimesUpBanner* watcher = screen->addComponent<TimesUpBanner>();
  Ref<QuizGameSinglePlayer> watched(quiz);
  // IsGameStarted is needed because CurrentTime is also 0 during the wait before the first
  // question, when the banner must stay away. The test is <= 0, since update() holds the clock at
  // exactly 0 after a time-out. It turns false again when OnNextButtonClicked() refills the clock,
  // and a question answered in time never raises the banner.
  watcher->timedOutUnanswered = [watched] {
    return watched && watched->IsGameStarted && watched->CurrentTime <= 0 && !watched->CurrentQuestionAnswered;
  };
  watcher->banner = Ref<GameObject>(timer.timesUp);
  buildQuizOptions(screen, quiz, {60, 1168, 960, 684});
  // The bank message and the leave dialog share this one canvas, which is why the helper returns
  // it.
  GameObject* dialogs = buildQuestionBankError(app, quiz);
  buildLeaveDialog(dialogs, controllers, home, "Your answers so far will not count.", leaveAgainstTheDummy(app));
}


}  // namespace zx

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
#include "party/quiz/option_feedback.h"
#include "party/quiz/quiz_art.h"
#include "party/quiz/quiz_game_single_player.h"
#include "party/quiz/reveal_on_text_change.h"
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
  if (!PlayerFabManager::instance(world.app())) world.create("PlayerFabManager")->addComponent<PlayerFabManager>();
  if (!AudioManager::instance(world.app()))
    world.create("AudioManager")->addComponent<AudioManager>()->sounds = AudioManager::defaultSounds();
  if (!AnalyticsManager::instance(world.app())) world.create("AnalyticsManager")->addComponent<AnalyticsManager>();
}

std::string bankPath(const App& app) {
  std::string dir = app.options().assetDir.empty() ? std::string(ZX_ASSET_DIR) : app.options().assetDir;
  return dir + "/quiz/JSONTextEnglish.txt";
}

Text* shadowed(Text* t) {
  t->shadowColor = theme::kTextShadow;
  return t;
}

// A round number badge at one end of the progress track.
Text* circle(GameObject* parent, const std::string& name, const std::string& labelName, RectF where, Color fill) {
  Image* disc = pillShape(parent, name, fill);
  disc->shadowColor = theme::kSoftShadow;
  disc->shadowBlur = 14;
  disc->shadowOffset = {0, 6};
  place(&disc->gameObject(), where);
  Text* t = label(&disc->gameObject(), labelName, "", 50, theme::kTextDark, true);
  return t;
}

// The way out, the player and the score. Returns the leave button.
GameObject* buildTopBar(App& app, GameObject* screen, QuizGameSinglePlayer* quiz) {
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
  SetDummyPlayer* dummy = controllers->addComponent<SetDummyPlayer>();
  dummy->playerIcon = Ref<Image>(icon);
  dummy->playerName = Ref<Text>(name);
  card->gameObject().setActive(dummyGame);
  keepToTop(&card->gameObject());
}

void buildProgress(GameObject* screen, QuizGameSinglePlayer* quiz) {
  Image* track = pillShape(screen, "ProgressTrack", Color(255, 255, 255, 45));
  place(&track->gameObject(), {150, 312, 780, 36});
  Image* fill = pillShape(&track->gameObject(), "ProgressBar", theme::kGold);
  fill->gradientBottom = theme::kGoldDark;
  fill->fill = {FillMethod::Horizontal, 0, 0};
  stretch(&fill->gameObject(), 5, 5, 5, 5);
  quiz->ProgressBar = Ref<Image>(fill);
  quiz->LeftCircleText = Ref<Text>(circle(screen, "LeftCircle", "LeftCircleText", {40, 282, 96, 96}, theme::kGold));
  Text* right = circle(screen, "RightCircle", "RightCircleText", {944, 282, 96, 96}, theme::kCard);
  right->color = theme::kPurpleDark;
  quiz->RightCircleText = Ref<Text>(right);
  for (GameObject* o : {&track->gameObject(), quiz->LeftCircleText->gameObject().parent(), right->gameObject().parent()})
    keepToTop(o);
}

void buildQuestionCard(GameObject* screen, QuizGameSinglePlayer* quiz) {
  Image* c = card(screen, "QuestionCard");
  place(&c->gameObject(), {40, 450, 1000, 540});
  c->raycastTarget = false;
  c->gameObject().addComponent<Appear>();
  Image* tint = decor(&c->gameObject(), "Tint", theme::kCardTint);
  tint->cornerRadius = 36;
  stretch(&tint->gameObject(), 18, 18, 18, 18);
  Text* q = label(&c->gameObject(), "QuestionView", "Get ready…", 58, theme::kTextDark, true);
  place(&q->gameObject(), {60, 110, 880, 400});
  RevealOnTextChange* reveal = q->gameObject().addComponent<RevealOnTextChange>();
  reveal->watched = Ref<Text>(q);
  quiz->QuestionView = Ref<Text>(q);

  // The quiz badge sitting on the card's top edge.
  Image* badge = pillShape(screen, "QuizBadge", theme::kCard);
  badge->outlineColor = quiz::kAccent;
  badge->outlineWidth = 8;
  badge->shadowColor = theme::kCardShadow;
  badge->shadowBlur = 20;
  place(&badge->gameObject(), {460, 380, 160, 160});
  Image* icon = picture(&badge->gameObject(), "Icon", "icon_quiz");
  stretch(&icon->gameObject(), 18, 18, 18, 18);
  Bob* bob = badge->gameObject().addComponent<Bob>();
  bob->amplitude = 6;
}

void buildTimerBar(GameObject* screen, QuizGameSinglePlayer* quiz) {
  Image* watch = picture(screen, "Stopwatch", kQuizStopwatch);
  place(&watch->gameObject(), {36, 1018, 116, 116});
  Image* track = pillShape(screen, "TimerBar", theme::kShade);
  track->outlineColor = Color(255, 255, 255, 60);
  track->outlineWidth = 3;
  place(&track->gameObject(), {160, 1048, 880, 56});
  Image* fill = pillShape(&track->gameObject(), "TimerFill", theme::kGreen);
  fill->fill = {FillMethod::Horizontal, 1, 0};
  stretch(&fill->gameObject(), 7, 7, 7, 7);
  TimerBarUI* bar = track->gameObject().addComponent<TimerBarUI>();
  bar->filedBar = Ref<Image>(fill);
  bar->fillImage = Ref<Image>(fill);
  bar->duratioon = 100;
  bar->gradient.keys = {{0.0f, Color::hex(0xFF4D5A)}, {0.3f, Color::hex(0xFFB02E)}, {0.6f, Color::hex(0xC6E53A)},
                        {1.0f, Color::hex(0x2FD37A)}};
  quiz->ProfileTimer = Ref<TimerBarUI>(bar);

  Image* banner = pillShape(screen, "TimesUp", theme::kRed);
  banner->gradientBottom = theme::kRedDark;
  banner->shadowColor = theme::kSoftShadow;
  banner->shadowBlur = 14;
  place(&banner->gameObject(), {390, 1036, 420, 80});
  banner->gameObject().addComponent<Appear>();
  shadowed(label(&banner->gameObject(), "Text", "Time's up!", 44, theme::kTextOnDark, true));
  TimesUpBanner* watcher = screen->addComponent<TimesUpBanner>();
  watcher->quiz = Ref<QuizGameSinglePlayer>(quiz);
  watcher->banner = Ref<GameObject>(&banner->gameObject());
  banner->gameObject().setActive(false);
}

void buildOptions(GameObject* screen, QuizGameSinglePlayer* quiz) {
  GameObject* options = node(screen, "OptionsView");
  place(options, {60, 1168, 960, 684});
  quiz->OptionsView = Ref<GameObject>(options);
  Ref<Button>* views[] = {&quiz->Option1View, &quiz->Option2View, &quiz->Option3View, &quiz->Option4View};
  const char* letters[] = {"A", "B", "C", "D"};
  for (int k = 1; k <= 4; ++k) {
    Image* plate = image(options, "Option" + std::to_string(k), Color());
    plate->sprite = quiz->NormalAnswerSprite;
    GameObject* o = &plate->gameObject();
    place(o, {0, float(k - 1) * 172, 960, 150});
    Button* b = o->addComponent<Button>();
    b->disabledTint = Color(255, 255, 255, 255);  // the feedback below decides how a locked option looks
    b->onClick.subscribe([quiz, k] { quiz->OnOptionClicked(k); });
    // First child: the option text.
    Text* t = label(o, "Text", "", 44, theme::kTextDark, true);
    stretch(&t->gameObject(), 144, 10, 128, 20);
    Image* disc = pillShape(o, "Letter", theme::kPurple);
    place(&disc->gameObject(), {24, 22, 96, 96});
    Text* letter = label(&disc->gameObject(), "Text", letters[k - 1], 50, theme::kTextOnDark, true);
    OptionFeedback* look = o->addComponent<OptionFeedback>();
    look->normalSprite = quiz->NormalAnswerSprite;
    look->correctSprite = quiz->CorrectAnswerSprite;
    look->wrongSprite = quiz->WrongAnswerSprite;
    look->plate = Ref<Image>(plate);
    look->button = Ref<Button>(b);
    look->caption = Ref<Text>(t);
    look->badge = Ref<Image>(disc);
    look->letter = Ref<Text>(letter);
    RevealOnTextChange* reveal = o->addComponent<RevealOnTextChange>();
    reveal->watched = Ref<Text>(t);
    reveal->delay = 0.06 * k;
    *views[k - 1] = Ref<Button>(b);
  }
}

// The message for a bank that cannot be loaded, on the dialog canvas it returns.
GameObject* buildQuestionBankError(App& app, QuizGameSinglePlayer* quiz) {
  GameObject* dialogs = canvas(app.world(), "DialogCanvas", 10);
  Image* c = dialog(dialogs, "QuestionBankErrorPanel", 860, "Questions unavailable");
  GameObject* o = &c->gameObject();
  GameObject* panel = o->parent();
  place(o->require("Title"), {40, 250, 820, 90});  // below the icon
  Image* icon = picture(o, "Icon", "glyph_info", theme::kPurple);
  place(&icon->gameObject(), {360, 50, 180, 180});
  Text* msg = label(o, "Message", "The quiz questions could not be loaded, so this quiz cannot start.", theme::kBodySize,
                    theme::kTextMuted);
  place(&msg->gameObject(), {60, 345, 780, 140});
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

void buildQuizGameSinglePlayerScene(App& app) {
  registerQuizArt();
  World& world = app.world();
  ensureServices(world);
  bool dummyGame = dummyOpponent(app).active();

  GameObject* controllers = world.create("QuizGameSinglePlayer");
  QuizGameSinglePlayer* quiz = controllers->addComponent<QuizGameSinglePlayer>();
  quiz->textJSONEnglish = bankPath(app);
  quiz->NormalAnswerSprite = kQuizOptionNormal;
  quiz->CorrectAnswerSprite = kQuizOptionCorrect;
  quiz->WrongAnswerSprite = kQuizOptionWrong;
  JSONReader* reader = world.create("JSONReader")->addComponent<JSONReader>();
  reader->url = questionBankUrl(app);
  reader->localPath = questionBankCopyPath(app);

  GameObject* main = canvas(world, "Canvas", 0);
  Image* backdrop = decor(main, "Backdrop", theme::kBackdropTop);
  backdrop->gradientBottom = theme::kBackdropBottom;
  coverWindow(&backdrop->gameObject());
  Image* marks = picture(main, "Marks", kQuizBackdropMarks);
  marks->preserveAspect = false;
  coverWindow(&marks->gameObject());
  marks->gameObject().addComponent<Bob>()->period = 7;

  GameObject* screen = node(main, "SafeArea");
  screen->addComponent<SafeArea>();
  GameObject* home = buildTopBar(app, screen, quiz);
  buildOpponentCard(screen, controllers, dummyGame);
  buildProgress(screen, quiz);
  buildQuestionCard(screen, quiz);
  buildTimerBar(screen, quiz);
  buildOptions(screen, quiz);
  GameObject* dialogs = buildQuestionBankError(app, quiz);
  buildLeaveDialog(dialogs, controllers, home, "Your answers so far will not count.", leaveAgainstTheDummy(app));
}


}  // namespace zx

/*
 * Assembles the quiz screen from separate builders that add objects under a parent the caller
 * passes in. The progress and timer builders hand back the parts a scene updates later, while the
 * card and options builders store theirs in the QuizBoard. Taps run from each option button to the
 * board's OnOptionClicked. The board's three option sprites must be set before the options are
 * built, because they are copied into the plates and their feedback at that moment.
 */
#include "party/quiz/quiz_screen.h"

#include "party/quiz/option_feedback.h"
#include "party/quiz/quiz_art.h"
#include "party/quiz/quiz_board.h"
#include "party/quiz/quiz_module.h"
#include "party/quiz/reveal_on_text_change.h"
#include "party/quiz/timer_bar_ui.h"
#include "platform/app/app.h"
#include "platform/ui/builder.h"
#include "platform/ui/motion.h"

namespace zx {

using namespace ui;

namespace {

Text* shadowed(Text* t) {
  t->shadowColor = theme::kTextShadow;
  return t;
}

// A round number badge at one end of the progress track.
Text* circle(GameObject* parent, const std::string& name, const std::string& labelName, RectF where, Color fill) {
  // The pill is given a square area by both callers (96 by 96), which makes it a round disc.
  Image* disc = pillShape(parent, name, fill);
  disc->shadowColor = theme::kSoftShadow;
  disc->shadowBlur = 14;
  disc->shadowOffset = {0, 6};
  place(&disc->gameObject(), where);
  // Starts empty; the caller gets this label back so that the number can be written later.
  Text* t = label(&disc->gameObject(), labelName, "", 50, theme::kTextDark, true);
  return t;
}

}  // namespace

std::string quizBankPath(const App& app) {
  // An asset folder given in the app's options takes precedence over the one compiled in as
  // ZX_ASSET_DIR.
  std::string dir = app.options().assetDir.empty() ? std::string(ZX_ASSET_DIR) : app.options().assetDir;
  return dir + "/quiz/JSONTextEnglish.txt";
}

void buildQuizBackdrop(GameObject* main) {
  Image* backdrop = decor(main, "Backdrop", theme::kBackdropTop);
  backdrop->gradientBottom = theme::kBackdropBottom;
  coverWindow(&backdrop->gameObject());
  Image* marks = picture(main, "Marks", kQuizBackdropMarks);
  // Lets the picture stretch to the window's shape instead of keeping its own proportions.
  marks->preserveAspect = false;
  coverWindow(&marks->gameObject());
  marks->gameObject().addComponent<Bob>()->period = 7;
}

QuizProgressParts buildQuizProgress(GameObject* screen, float y) {
  QuizProgressParts parts;
  Image* track = pillShape(screen, "ProgressTrack", Color(255, 255, 255, 45));
  // The track is centred on the badges: y + 30 plus half of 36 is y + 48, the middle of a 96-high
  // badge. It runs from 150 to 930, leaving 14 pixels to the badge at either end.
  place(&track->gameObject(), {150, y + 30, 780, 36});
  Image* fill = pillShape(&track->gameObject(), "ProgressBar", theme::kGold);
  fill->gradientBottom = theme::kGoldDark;
  fill->fill = {FillMethod::Horizontal, 0, 0};
  // The inset of 5 keeps the track visible as a border around the gold, which is 26 high inside
  // the 36-high track.
  stretch(&fill->gameObject(), 5, 5, 5, 5);
  parts.bar = fill;
  parts.left = circle(screen, "LeftCircle", "LeftCircleText", {40, y, 96, 96}, theme::kGold);
  Text* right = circle(screen, "RightCircle", "RightCircleText", {944, y, 96, 96}, theme::kCard);
  // The badge on the right has a light card fill, so its number takes a purple in place of the
  // label's default dark text colour.
  right->color = theme::kPurpleDark;
  parts.right = right;
  return parts;
}

void buildQuestionCard(GameObject* screen, QuizBoard* quiz, RectF where) {
  Image* c = card(screen, "QuestionCard");
  place(&c->gameObject(), where);
  // The card is only for show, so it must not catch presses.
  c->raycastTarget = false;
  c->gameObject().addComponent<Appear>();
  Image* tint = decor(&c->gameObject(), "Tint", theme::kCardTint);
  tint->cornerRadius = 36;
  stretch(&tint->gameObject(), 18, 18, 18, 18);
  Text* q = label(&c->gameObject(), "QuestionView", "Get ready…", 58, theme::kTextDark, true);
  // The text starts 110 below the card's top because the quiz badge reaches 90 into the card,
  // which leaves 20 between them.
  place(&q->gameObject(), {60, 110, where.w - 120, where.h - 140});
  RevealOnTextChange* reveal = q->gameObject().addComponent<RevealOnTextChange>();
  // The label watches itself: a new question text fades in the same object that holds it, with no
  // delay, ahead of the options.
  reveal->watched = Ref<Text>(q);
  quiz->QuestionView = Ref<Text>(q);

  // The quiz badge sitting on the card's top edge.
  Image* badge = pillShape(screen, "QuizBadge", theme::kCard);
  badge->outlineColor = quiz::kAccent;
  badge->outlineWidth = 8;
  badge->shadowColor = theme::kCardShadow;
  badge->shadowBlur = 20;
  // Centred on the card by taking off half the badge's width of 160; 70 pixels stand above the
  // card's edge and 90 lie over it.
  place(&badge->gameObject(), {where.x + where.w / 2 - 80, where.y - 70, 160, 160});
  Image* icon = picture(&badge->gameObject(), "Icon", "icon_quiz");
  stretch(&icon->gameObject(), 18, 18, 18, 18);
  Bob* bob = badge->gameObject().addComponent<Bob>();
  bob->amplitude = 6;
}

QuizTimerParts buildQuizTimerBar(GameObject* screen, float y) {
  QuizTimerParts parts;
  Image* watch = picture(screen, "Stopwatch", kQuizStopwatch);
  place(&watch->gameObject(), {36, y, 116, 116});
  Image* track = pillShape(screen, "TimerBar", theme::kShade);
  track->outlineColor = Color(255, 255, 255, 60);
  track->outlineWidth = 3;
  // Stopwatch, track and banner share the middle line y + 58: 116 / 2 here, 30 + 56 / 2 for the
  // track and 18 + 80 / 2 for the banner.
  place(&track->gameObject(), {160, y + 30, 880, 56});
  Image* fill = pillShape(&track->gameObject(), "TimerFill", theme::kGreen);
  fill->fill = {FillMethod::Horizontal, 1, 0};
  stretch(&fill->gameObject(), 7, 7, 7, 7);
  TimerBarUI* bar = track->gameObject().addComponent<TimerBarUI>();
  // Both references point to one image, so the colour is picked from the same fill amount the
  // countdown writes.
  bar->filedBar = Ref<Image>(fill);
  bar->fillImage = Ref<Image>(fill);
  // 100 ticks of 0.1 s make a full bar of ten seconds until beginSeconds sets another length.
  bar->duratioon = 100;
  // Keys must ascend from empty to full: red at 0, amber at 0.3, yellow-green at 0.6 and green at
  // 1.
  bar->gradient.keys = {{0.0f, Color::hex(0xFF4D5A)}, {0.3f, Color::hex(0xFFB02E)}, {0.6f, Color::hex(0xC6E53A)},
                        {1.0f, Color::hex(0x2FD37A)}};
  parts.bar = bar;

  Image* banner = pillShape(screen, "TimesUp", theme::kRed);
  banner->gradientBottom = theme::kRedDark;
  banner->shadowColor = theme::kSoftShadow;
  banner->shadowBlur = 14;
  place(&banner->gameObject(), {390, y + 18, 420, 80});
  banner->gameObject().addComponent<Appear>();
  shadowed(label(&banner->gameObject(), "Text", "Time's up!", 44, theme::kTextOnDark, true));
  banner->gameObject().setActive(false);
  parts.timesUp = &banner->gameObject();
  return parts;
}

void buildQuizOptions(GameObject* screen, QuizBoard* quiz, RectF where) {
  GameObject* options = node(screen, "OptionsView");
  place(options, where);
  quiz->OptionsView = Ref<GameObject>(options);
  // Pointers to the board's four button fields let the loop fill them by index; the order must
  // match the option numbers.
  Ref<Button>* views[] = {&quiz->Option1View, &quiz->Option2View, &quiz->Option3View, &quiz->Option4View};
  const char* letters[] = {"A", "B", "C", "D"};
  for (int k = 1; k <= 4; ++k) {
    Image* plate = image(options, "Option" + std::to_string(k), Color());
    plate->sprite = quiz->NormalAnswerSprite;
    GameObject* o = &plate->gameObject();
    // Rows are 172 apart and 150 high, so 22 pixels separate them; the fourth starts at 516 and
    // the board ends at 666.
    place(o, {0, float(k - 1) * 172, 960, 150});
    Button* b = o->addComponent<Button>();
    b->disabledTint = Color(255, 255, 255, 255);  // the feedback below decides how a locked option looks
    // k is captured by value, so each button keeps its own number from 1 to 4. The board is held
    // as a plain pointer and has to outlive the buttons' clicks.
    b->onClick.subscribe([quiz, k] { quiz->OnOptionClicked(k); });
    // First child: the option text.
    Text* t = label(o, "Text", "", 44, theme::kTextDark, true);
    stretch(&t->gameObject(), 144, 10, 128, 20);
    Image* disc = pillShape(o, "Letter", theme::kPurple);
    place(&disc->gameObject(), {24, 22, 96, 96});
    Text* letter = label(&disc->gameObject(), "Text", letters[k - 1], 50, theme::kTextOnDark, true);
    // The feedback gets the sprites and every part it restyles here, so a part added to the
    // option's look has to be handed over as well.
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
    // The options follow the question one by one, at 0.06, 0.12, 0.18 and 0.24 seconds.
    reveal->delay = 0.06 * k;
    *views[k - 1] = Ref<Button>(b);
  }
}

}  // namespace zx

// The scene "WinnersMultiPlayer": the game's icon, the cup and the title, up to four ranked slots (name,
// score, coins won or "Lost"), the menu, play-again and rematch buttons, and the rematch dialogs.
#include "results/results_multi_scene.h"

#include "ads/ads_demo.h"
#include "platform/core/app.h"
#include "platform/ui/builder.h"
#include "platform/ui/motion.h"
#include "results/rematch.h"
#include "results/results_view.h"
#include "results/results_widgets.h"
#include "results/winners_multi_player.h"
#include "shell/scene_names.h"
#include "shell/screen_components.h"

namespace zx {

namespace {

using namespace ui;

template <class Fn>
Button* onClick(Button* b, Fn fn) {
  b->onClick.subscribe(std::move(fn));
  return b;
}

// A result slot: a background (tinted for the local player) with the name label, the score label and the
// coin label, whose first child is the coin icon.
GameObject* resultSlot(GameObject* parent, const std::string& name, int rank, RectF where, GameObject* cover) {
  Image* row = image(parent, name, Color::hex(0xF4EFFF));
  row->cornerRadius = 40;
  row->raycastTarget = false;
  place(&row->gameObject(), where);
  GameObject* r = &row->gameObject();
  Text* nameLabel = label(r, "Name", "", 48, theme::kTextDark, true);
  place(&nameLabel->gameObject(), {170, 14, 480, 80});
  nameLabel->halign = HAlign::Left;
  Text* score = label(r, "Score", "", theme::kBodySize, theme::kTextMuted, true);
  place(&score->gameObject(), {170, 88, 300, 60});
  score->halign = HAlign::Left;
  Text* coins = label(r, "Coins", "", theme::kBodySize, theme::kGoldDark, true);
  place(&coins->gameObject(), {700, 40, 200, 80});
  coins->halign = HAlign::Right;
  Image* coin = picture(&coins->gameObject(), "Coin", "coin");
  place(&coin->gameObject(), {-80, 6, 68, 68});
  coin->gameObject().setActive(false);
  Image* medal = picture(r, "Medal", "medal_" + std::to_string(rank));
  place(&medal->gameObject(), {30, 20, 120, 120});
  popIn(r, cover, 0.12 * rank);
  return r;
}

}  // namespace

void buildWinnersMultiScene(App& app) {
  World& world = app.world();
  world.create("QuitOnEscapeOrBack")->addComponent<QuitOnEscapeOrBack>();
  GameObject* controllerObj = world.create("WinnersMultiPlayer");
  auto* results = controllerObj->addComponent<WinnersMultiPlayer>();
  auto* rematch = controllerObj->addComponent<Rematch2Players>();
  Ads_ForGameOver* ads = world.create("Ads_ForGameOver")->addComponent<Ads_ForGameOver>();
  GameObject* cover = buildCover(app, ads);

  GameObject* root = canvas(world, "Canvas", 0);
  GameObject* screen = node(root, "SafeArea");
  screen->addComponent<SafeArea>();

  // The game that was played.
  const char* icons[][2] = {{"RPSGameIcon", "icon_rps"}, {"MemoryGameIcon", "icon_memory"},
                            {"TicTacToeGameIcon", "icon_tictactoe"}, {"QuizGameIcon", "icon_quiz"},
                            {"BingoGameIcon", "icon_bingo"}};
  Ref<GameObject>* iconFields[] = {&results->RPSGameIcon, &results->MemoryGameIcon, &results->TicTacToeGameIcon,
                                   &results->QuizGameIcon, &results->BingoGameIcon};
  for (int i = 0; i < 5; ++i) {
    Image* icon = picture(screen, icons[i][0], icons[i][1]);
    place(&icon->gameObject(), {40, 36, 140, 140});
    *iconFields[i] = Ref<GameObject>(&icon->gameObject());
  }
  Text* balance = coinCounter(screen, "Balance", "BalanceText");
  place(balance->gameObject().parent(), {700, 60, 340, 100});
  auto* count = balance->gameObject().addComponent<CoinCountUp>();
  count->holdWhileShown = Ref<GameObject>(cover);

  // The cup and the title.
  GameObject* cupArea = node(screen, "CupArea");
  place(cupArea, {290, 170, 500, 420});
  Image* glow = picture(cupArea, "Glow", "spark", Color(255, 230, 140, 160));
  stretch(&glow->gameObject());
  glow->gameObject().addComponent<RotateObject>()->speed = 25;
  Image* cup = picture(cupArea, "winnerIcon", "winner_cup");
  stretch(&cup->gameObject(), 60, 40, 60, 20);
  cup->gameObject().addComponent<Bob>()->amplitude = 10;
  results->winnerIcon = Ref<GameObject>(cupArea);
  cupArea->setActive(false);
  Text* title = label(screen, "winnerTitleText", "", theme::kTitleSize + 8, theme::kTextOnDark, true);
  place(&title->gameObject(), {40, 600, 1000, 130});
  title->shadowColor = theme::kTextShadow;
  results->winnerTitleText = Ref<Text>(title);

  // The ranking.
  Image* board = card(screen, "Ranking");
  place(&board->gameObject(), {40, 750, 1000, 740});
  Ref<GameObject>* slots[] = {&results->Winner1, &results->Winner2, &results->Winner3, &results->Winner4};
  for (int i = 0; i < 4; ++i)
    *slots[i] = Ref<GameObject>(resultSlot(&board->gameObject(), "Winner" + std::to_string(i + 1), i + 1,
                                           {24, 24 + i * 176.0f, 952, 160}, cover));

  // Buttons.
  Button* again = onClick(button(screen, "OnPlayAgainButtonClicked", "Play again", ButtonStyle::pink(), "glyph_refresh"),
                          [results] { results->OnPlayAgainButtonClicked(); });
  place(&again->gameObject(), {110, 1530, 860, 150});
  Button* re = onClick(button(screen, "OnRematchButtonClicked", "Rematch", ButtonStyle::pink(), "glyph_friends"),
                       [rematch] { rematch->OnRematchButtonClicked(); });
  place(&re->gameObject(), {110, 1530, 860, 150});
  Button* menu = onClick(button(screen, "ClickOnMenuButton", "Menu", ButtonStyle::purple(), "glyph_home"),
                         [results] { results->ClickOnMenuButton(); });
  place(&menu->gameObject(), {110, 1710, 860, 150});
  auto* chooser = controllerObj->addComponent<SetPlayAgainAndRematchButton>();
  chooser->PlayAgainButton = Ref<GameObject>(&again->gameObject());
  chooser->RematchButton = Ref<GameObject>(&re->gameObject());

  // The no-internet banner.
  Image* banner = image(screen, "InternetIssue", theme::kRed);
  banner->cornerRadius = theme::kPillRadius;
  banner->raycastTarget = false;
  place(&banner->gameObject(), {140, 1400, 800, 100});
  Text* bt = label(&banner->gameObject(), "Text", "No internet connection", theme::kBodySize, theme::kTextOnDark, true);
  stretch(&bt->gameObject());
  results->InternetIssue = Ref<GameObject>(&banner->gameObject());
  banner->gameObject().setActive(false);

  // The rematch dialogs.
  GameObject* dialogs = canvas(world, "DialogCanvas", 10);
  Image* invite = dialog(dialogs, "RematchInvitationPanel", 600, "Rematch?");
  Text* im = label(&invite->gameObject(), "Message", "Your opponent wants to play again. 500 coins to enter.",
                   theme::kBodySize, theme::kTextMuted);
  place(&im->gameObject(), {60, 160, 780, 160});
  Button* yes = onClick(button(&invite->gameObject(), "OnYesButtonClickedInRematchInvitationPanel", "Yes!", ButtonStyle::green()),
                        [rematch] { rematch->OnYesButtonClickedInRematchInvitationPanel(); });
  place(&yes->gameObject(), {60, 400, 480, 140});
  Button* no = onClick(button(&invite->gameObject(), "OnNoButtonClickedInRematchInvitationPanel", "No", ButtonStyle::grey()),
                       [rematch] { rematch->OnNoButtonClickedInRematchInvitationPanel(); });
  place(&no->gameObject(), {570, 400, 270, 140});
  rematch->RematchInvitationPanel = Ref<GameObject>(invite->gameObject().parent());

  Image* sent = dialog(dialogs, "RematchInvitationSentPanel", 460, "Invitation sent");
  Text* sm = label(&sent->gameObject(), "Message", "Waiting for your opponent to answer…", theme::kBodySize,
                   theme::kTextMuted);
  place(&sm->gameObject(), {60, 160, 780, 120});
  Image* spinner = picture(&sent->gameObject(), "Spinner", "spark", theme::kPurple);
  place(&spinner->gameObject(), {390, 300, 120, 120});
  spinner->gameObject().addComponent<RotateObject>()->speed = 140;
  rematch->RematchInvitationSentPanel = Ref<GameObject>(sent->gameObject().parent());

  Image* reject = dialog(dialogs, "RejectRematchInvitationPanel", 480, "No rematch");
  Text* rm = label(&reject->gameObject(), "Message", "Your opponent said no this time.", theme::kBodySize, theme::kTextMuted);
  place(&rm->gameObject(), {60, 160, 780, 120});
  Button* ok = onClick(button(&reject->gameObject(), "OnOkButtonClickedInRejectRematchInvitationPanel", "OK", ButtonStyle::green()),
                       [rematch] { rematch->OnOkButtonClickedInRejectRematchInvitationPanel(); });
  place(&ok->gameObject(), {250, 300, 400, 130});
  rematch->RejectRematchInvitationPanel = Ref<GameObject>(reject->gameObject().parent());

  Image* poor = dialog(dialogs, "NotEnoughCoinsPanel", 520, "Not enough coins");
  Text* pm = label(&poor->gameObject(), "Message", "A rematch costs 500 coins.", theme::kBodySize, theme::kTextMuted);
  place(&pm->gameObject(), {60, 160, 780, 120});
  Button* close = onClick(button(&poor->gameObject(), "OnCloseButtonClickedInNotEnoughCoinsPanel", "OK", ButtonStyle::green()),
                          [rematch] { rematch->OnCloseButtonClickedInNotEnoughCoinsPanel(); });
  place(&close->gameObject(), {250, 330, 400, 130});
  rematch->NotEnoughCoinsPanel = Ref<GameObject>(poor->gameObject().parent());
  for (auto* p : {invite, sent, reject, poor}) p->gameObject().parent()->setActive(false);
}

void addResultsMultiScene(SceneRegistry& registry) { registry.add(scene::kWinnersMulti, buildWinnersMultiScene); }

}  // namespace zx

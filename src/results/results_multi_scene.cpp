// The scene "WinnersMultiPlayer": the game's icon and the balance, the cup (or a medal after a loss), the
// title and what the player got, up to four ranked slots (medal, face, name, score, coins won or "Lost")
// on a card as tall as the list, the menu, play-again and rematch buttons, confetti over a win, and the
// rematch dialogs with the other player's face.
#include "results/results_multi_scene.h"

#include "ads/ads_demo.h"
#include "online/online_art.h"
#include "platform/app/app.h"
#include "platform/ui/builder.h"
#include "platform/ui/motion.h"
#include "results/rematch.h"
#include "results/results_multi_view.h"
#include "results/results_view.h"
#include "results/results_widgets.h"
#include "rewards/video_reward.h"
#include "results/winners_multi_player.h"
#include "shell/scene_names.h"
#include "shell/screen_components.h"

namespace zx {

namespace {

using namespace ui;

// A result slot: a background (tinted for the local player) with the name label, the score label and the
// coin label, whose first child is the coin icon; then the medal, the face, the points mark and the
// "YOU" tag.
RankingSlotParts resultSlot(GameObject* board, const std::string& name, int rank, float y) {
  Image* row = decor(board, name, Color::hex(0xF4EFFF));
  row->cornerRadius = 40;
  placeCentred(&row->gameObject(), {24, y, 952, 152});
  GameObject* r = &row->gameObject();
  r->addComponent<CanvasGroup>();
  Text* nameLabel = label(r, "Name", "", 48, theme::kTextDark, true);
  place(&nameLabel->gameObject(), {290, 12, 350, 74});
  nameLabel->halign = HAlign::Left;
  nameLabel->wrap = false;
  Text* score = label(r, "Score", "", theme::kBodySize, theme::kTextMuted, true);
  place(&score->gameObject(), {338, 84, 300, 56});
  score->halign = HAlign::Left;
  // The coins: a pill drawn behind the label's own text.
  GameObject* coins = node(r, "Coins");
  place(coins, {642, 34, 290, 84});
  Image* pill = coins->addComponent<Image>();
  pill->color = Color(0, 0, 0, 0);
  pill->cornerRadius = theme::kPillRadius;
  pill->raycastTarget = false;
  Text* amount = coins->addComponent<Text>();
  amount->fontSize = 44;
  amount->bold = true;
  amount->color = theme::kTextMuted;
  amount->wrap = false;
  Image* coin = picture(coins, "Coin", "coin");
  place(&coin->gameObject(), {10, 9, 66, 66});
  coin->gameObject().setActive(false);
  Image* medal = picture(r, "Medal", "medal_" + std::to_string(rank));
  place(&medal->gameObject(), {22, 14, 124, 124});
  Image* disc = pillShape(r, "AvatarDisc", theme::kCard);
  disc->outlineColor = theme::kPurple;
  disc->outlineWidth = 6;
  place(&disc->gameObject(), {154, 16, 120, 120});
  Image* avatar = picture(&disc->gameObject(), "Avatar", "avatar_guest");
  stretch(&avatar->gameObject(), 10, 10, 10, 10);
  Image* star = picture(r, "Points", "glyph_star", theme::kGold);
  place(&star->gameObject(), {290, 92, 40, 40});
  star->gameObject().setActive(false);
  Image* you = pillShape(r, "YouTag", theme::kPink);
  you->gradientBottom = theme::kPinkDark;
  place(&you->gameObject(), {166, 112, 96, 40});
  label(&you->gameObject(), "Text", "YOU", 26, theme::kTextOnDark, true);
  you->gameObject().setActive(false);
  RankingSlotParts parts;
  parts.row = Ref<GameObject>(r);
  parts.name = Ref<Text>(nameLabel);
  parts.score = Ref<Text>(score);
  parts.coins = Ref<Text>(amount);
  parts.coinPill = Ref<Image>(pill);
  parts.medal = Ref<Image>(medal);
  parts.avatar = Ref<Image>(avatar);
  parts.star = Ref<GameObject>(&star->gameObject());
  parts.youTag = Ref<GameObject>(&you->gameObject());
  return parts;
}

// The other player's face in a ring on a rematch dialog, and a line naming them.
void opponentOnDialog(GameObject* card, float y, const std::string& format, Color ring, bool spinner) {
  Image* disc = pillShape(card, "AvatarDisc", theme::kCardTint);
  disc->outlineColor = ring;
  disc->outlineWidth = 8;
  place(&disc->gameObject(), {350, y, 200, 200});
  Image* avatar = picture(&disc->gameObject(), "Avatar", "avatar_0");
  stretch(&avatar->gameObject(), 14, 14, 14, 14);
  if (spinner) {
    Image* comet = picture(&disc->gameObject(), "Spinner", kOnlineArc, theme::kPurple);
    stretch(&comet->gameObject(), -26, -26, -26, -26);
    comet->gameObject().addComponent<RotateObject>()->speed = 200;
  }
  Text* name = label(card, "OpponentName", "", theme::kHeadingSize - 4, theme::kTextDark, true);
  place(&name->gameObject(), {40, y + 215, 820, 76});
  auto* view = card->addComponent<OpponentOnDialog>();
  view->avatar = Ref<Image>(avatar);
  view->name = Ref<Text>(name);
  view->format = format;
}

// A thin bar that empties while a dialog that closes by itself is open.
void drainBar(GameObject* card, float y) {
  Image* track = pillShape(card, "TimeLeft", theme::kCardTint);
  place(&track->gameObject(), {200, y, 500, 22});
  Image* fill = pillShape(&track->gameObject(), "Fill", theme::kPurple);
  fill->gradientBottom = theme::kPurpleDark;
  fill->fill = {FillMethod::Horizontal, 1, 0, true};
  auto* bar = card->addComponent<DrainBar>();
  bar->fill = Ref<Image>(fill);
}

// The cup on a turning glow for a win or a tie (after a loss a silver medal in its place), the title and
// the line under it.
struct TitleParts {
  GameObject* cupArea;
  Image* consolation;
  Text* title;
  Text* subtitle;
};
TitleParts buildCupAndTitle(GameObject* screen, WinnersMultiPlayer* results, GameObject* cover, GameObject* controllerObj) {
  GameObject* cupArea = node(screen, "CupArea");
  placeCentred(cupArea, {300, 150, 480, 410});
  Image* glow = picture(cupArea, "Glow", "spark", Color(255, 230, 140, 170));
  stretch(&glow->gameObject());
  glow->gameObject().addComponent<RotateObject>()->speed = 25;
  Image* cup = picture(cupArea, "winnerIcon", "winner_cup");
  stretch(&cup->gameObject(), 60, 40, 60, 20);
  cup->gameObject().addComponent<Bob>()->amplitude = 10;
  results->winnerIcon = Ref<GameObject>(cupArea);
  popIn(cupArea, cover, 0.0);
  cupArea->setActive(false);
  Image* consolation = picture(screen, "ConsolationMedal", "medal_2");
  placeCentred(&consolation->gameObject(), {400, 200, 280, 320});
  consolation->gameObject().addComponent<Bob>()->amplitude = 10;
  popIn(&consolation->gameObject(), cover, 0.0);
  consolation->gameObject().setActive(false);
  Text* title = label(screen, "winnerTitleText", "", theme::kTitleSize + 12, theme::kTextOnDark, true);
  placeCentred(&title->gameObject(), {40, 560, 1000, 120});
  title->shadowColor = theme::kTextShadow;
  popIn(&title->gameObject(), cover, 0.1);
  results->winnerTitleText = Ref<Text>(title);
  auto* badge = controllerObj->addComponent<ConsolationBadge>();
  badge->cup = Ref<GameObject>(cupArea);
  badge->title = Ref<Text>(title);
  badge->badge = Ref<GameObject>(&consolation->gameObject());
  Text* subtitle = label(screen, "OutcomeLine", "", theme::kBodySize, theme::kGold, true);
  place(&subtitle->gameObject(), {40, 676, 1000, 70});
  subtitle->shadowColor = theme::kTextShadow;

  return {cupArea, consolation, title, subtitle};
}

// The ranking, centred in the space between the title and the buttons and as tall as the list.
OnlineRankingLook* buildRanking(GameObject* screen, WinnersMultiPlayer* results, GameObject* cover, const TitleParts& top) {
  const float regionTop = 764, regionHeight = 740;
  Image* board = card(screen, "Ranking");
  board->raycastTarget = false;
  place(&board->gameObject(), {40, regionTop, 1000, regionHeight});
  auto* look = board->gameObject().addComponent<OnlineRankingLook>();
  Ref<GameObject>* slots[] = {&results->Winner1, &results->Winner2, &results->Winner3, &results->Winner4};
  for (int i = 0; i < 4; ++i) {
    look->slots[i] = resultSlot(&board->gameObject(), "Winner" + std::to_string(i + 1), i + 1, 24 + i * 166.0f);
    *slots[i] = look->slots[i].row;
  }
  Text* waiting = label(&board->gameObject(), "WaitingForScores", "Waiting for the scores…", theme::kBodySize,
                        theme::kTextMuted, true);
  waiting->gameObject().setActive(false);
  results->WaitingForScores = Ref<Text>(waiting);
  look->board = Ref<GameObject>(&board->gameObject());
  look->waiting = Ref<GameObject>(&waiting->gameObject());
  look->cover = Ref<GameObject>(cover);
  look->title = Ref<Text>(top.title);
  look->subtitle = Ref<Text>(top.subtitle);
  look->regionTop = regionTop;
  look->regionHeight = regionHeight;
  look->rowHeight = 152;
  look->rowGap = 14;
  look->consolation = Ref<Image>(top.consolation);
  for (GameObject* part :
       {top.cupArea, &top.consolation->gameObject(), &top.title->gameObject(), &top.subtitle->gameObject()})
    look->heading.push_back(Ref<GameObject>(part));
  look->headingTop = 150;
  look->headingSpan = 746 - 150;  // from the cup's top to the outcome line's bottom
  look->spaceTop = 190;           // below the game's icon and the balance

  return look;
}

// Play again (rooms of three and four) or the rematch (rooms of two), and the menu.
void buildButtons(GameObject* screen, WinnersMultiPlayer* results, Rematch2Players* rematch, GameObject* controllerObj) {
  Button* again = onClick(button(screen, "OnPlayAgainButtonClicked", "Play again", ButtonStyle::green(), "glyph_refresh"),
                          [results] { results->OnPlayAgainButtonClicked(); });
  placeCentred(&again->gameObject(), {110, 1540, 860, 150});
  Button* re = onClick(button(screen, "OnRematchButtonClicked", "Rematch", ButtonStyle::pink(), "glyph_friends"),
                       [rematch] { rematch->OnRematchButtonClicked(); });
  placeCentred(&re->gameObject(), {110, 1540, 860, 150});
  Button* menu = onClick(button(screen, "ClickOnMenuButton", "Menu", ButtonStyle::purple(), "glyph_home"),
                         [results] { results->ClickOnMenuButton(); });
  placeCentred(&menu->gameObject(), {110, 1715, 860, 150});
  for (GameObject* b : {&again->gameObject(), &re->gameObject(), &menu->gameObject()}) keepToBottom(b);
  auto* chooser = controllerObj->addComponent<SetPlayAgainAndRematchButton>();
  chooser->PlayAgainButton = Ref<GameObject>(&again->gameObject());
  chooser->RematchButton = Ref<GameObject>(&re->gameObject());
  chooser->rematch = Ref<Rematch2Players>(rematch);

}

// The other player asks for a rematch: yes or no, before the bar runs out.
GameObject* buildRematchInvitation(GameObject* dialogs, Rematch2Players* rematch) {
  Image* invite = dialog(dialogs, "RematchInvitationPanel", 820, "Rematch?");
  GameObject* inv = &invite->gameObject();
  opponentOnDialog(inv, 140, "{} wants a rematch!", theme::kPink, false);
  Text* im = label(inv, "Message", "Same stakes: 500 coins to enter, the winner takes 1000.", theme::kBodySize,
                   theme::kTextMuted);
  place(&im->gameObject(), {60, 440, 780, 130});
  drainBar(inv, 592);
  Button* yes = onClick(button(inv, "OnYesButtonClickedInRematchInvitationPanel", "Yes!", ButtonStyle::green(), "glyph_check"),
                        [rematch] { rematch->OnYesButtonClickedInRematchInvitationPanel(); });
  place(&yes->gameObject(), {60, 650, 480, 140});
  Button* no = onClick(button(inv, "OnNoButtonClickedInRematchInvitationPanel", "No", ButtonStyle::grey()),
                       [rematch] { rematch->OnNoButtonClickedInRematchInvitationPanel(); });
  place(&no->gameObject(), {570, 650, 270, 140});
  rematch->RematchInvitationPanel = Ref<GameObject>(inv->parent());

  return inv->parent();
}

// The invitation went out: waiting for the other player.
GameObject* buildInvitationSent(GameObject* dialogs, Rematch2Players* rematch) {
  Image* sent = dialog(dialogs, "RematchInvitationSentPanel", 640, "Invitation sent");
  GameObject* se = &sent->gameObject();
  opponentOnDialog(se, 150, "Waiting for {}…", theme::kPurple, true);
  Text* sm = label(se, "Message", "They have a few seconds to say yes.", theme::kBodySize, theme::kTextMuted);
  place(&sm->gameObject(), {60, 450, 780, 80});
  drainBar(se, 560);
  rematch->RematchInvitationSentPanel = Ref<GameObject>(se->parent());

  return se->parent();
}

// The other player said no.
GameObject* buildRejected(GameObject* dialogs, Rematch2Players* rematch) {
  Image* reject = dialog(dialogs, "RejectRematchInvitationPanel", 720, "No rematch");
  GameObject* rj = &reject->gameObject();
  opponentOnDialog(rj, 140, "{} said no this time.", theme::kGrey, false);
  Text* rm = label(rj, "Message", "Play again from the menu to meet someone new.", theme::kBodySize, theme::kTextMuted);
  place(&rm->gameObject(), {60, 440, 780, 110});
  Button* ok = onClick(button(rj, "OnOkButtonClickedInRejectRematchInvitationPanel", "OK", ButtonStyle::green()),
                       [rematch] { rematch->OnOkButtonClickedInRejectRematchInvitationPanel(); });
  place(&ok->gameObject(), {250, 570, 400, 120});
  rematch->RejectRematchInvitationPanel = Ref<GameObject>(rj->parent());

  return rj->parent();
}

// The balance cannot pay a rematch's fee.
GameObject* buildNotEnoughCoins(GameObject* dialogs, Rematch2Players* rematch) {
  Image* poor = dialog(dialogs, "NotEnoughCoinsPanel", 640, "Not enough coins");
  GameObject* po = &poor->gameObject();
  Image* stack = picture(po, "CoinStack", "coin_stack");
  place(&stack->gameObject(), {350, 140, 200, 200});
  stack->gameObject().addComponent<Bob>()->amplitude = 6;
  Text* pm = label(po, "Message", "A rematch costs 500 coins. Spin the daily wheel on the menu to win more!",
                   theme::kBodySize, theme::kTextMuted);
  place(&pm->gameObject(), {60, 350, 780, 140});
  Button* close = onClick(button(po, "OnCloseButtonClickedInNotEnoughCoinsPanel", "OK", ButtonStyle::green()),
                          [rematch] { rematch->OnCloseButtonClickedInNotEnoughCoinsPanel(); });
  place(&close->gameObject(), {250, 500, 400, 120});
  rematch->NotEnoughCoinsPanel = Ref<GameObject>(po->parent());
  return po->parent();
}

}  // namespace

void buildWinnersMultiScene(App& app) {
  registerOnlineArt();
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
  // The game that was played (the controller shows its icon when it starts), and the balance.
  results->gameIcons = buildGameIcons(screen);
  buildBalance(screen, "Balance", "BalanceText", cover);
  // Coins for a video, between the game's icon and the balance.
  popIn(buildWatchVideoButton(screen, ads, {210, 45, 440, 130}, screen->find("Balance")), cover, 0.5);
  TitleParts top = buildCupAndTitle(screen, results, cover, controllerObj);
  OnlineRankingLook* look = buildRanking(screen, results, cover, top);
  buildButtons(screen, results, rematch, controllerObj);
  results->InternetIssue = Ref<GameObject>(internetIssueBanner(screen, 1410));
  look->confetti = Ref<GameObject>(buildConfetti(screen));

  GameObject* dialogs = canvas(world, "DialogCanvas", 10);
  for (GameObject* d : {buildRematchInvitation(dialogs, rematch), buildInvitationSent(dialogs, rematch),
                        buildRejected(dialogs, rematch), buildNotEnoughCoins(dialogs, rematch)})
    d->setActive(false);
}

void addResultsMultiScene(SceneRegistry& registry) { registry.add(scene::kWinnersMulti, buildWinnersMultiScene); }

}  // namespace zx

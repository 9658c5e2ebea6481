// The scene "WinnersSinglePlayer": the game's icon and the balance at the top, the winner's cup and the
// title, a two-row ranking (the one ahead, then the other), the play-again or rematch button and the
// menu button; the rematch invitation and the not-enough-coins notice as dialogs; and the loading cover
// that hides the screen while the game-over advert is fetched.
#include "results/results_single_scene.h"

#include "ads/ads_demo.h"
#include "online/dummy_player.h"
#include "platform/app/app.h"
#include "platform/ui/builder.h"
#include "platform/ui/motion.h"
#include "results/results_view.h"
#include "results/results_widgets.h"
#include "rewards/video_reward.h"
#include "results/winners_single_player.h"
#include "shell/loading_bar.h"
#include "shell/scene_names.h"
#include "shell/screen_components.h"

namespace zx {

namespace {

using namespace ui;

// Raw pointers to the parts of one built row, which buildRanking wires to the controller and the
// layout. The field order must match the braces at the end of rankingRow: swapped Image or Text
// pointers would still compile.
struct Slot {
  GameObject* row;
  Image* back;
  Image* ring;
  GameObject* body;
  Image* avatar;
  Text* name;
  Text* score;
  Text* rank;
};

// One row of the ranking: the medal with its rank label, then its body: the avatar, the name and the score.
Slot rankingRow(GameObject* parent, const std::string& rowName, RectF where, int place_, const std::string& avatarName,
                const std::string& avatarPicture, const std::string& nameField, const std::string& nameText,
                const std::string& scoreField, const std::string& rankField, Color tint) {
  Image* row = decor(parent, rowName, tint);
  row->cornerRadius = 40;
  place(&row->gameObject(), where);
  GameObject* r = &row->gameObject();
  float h = where.h;
  Image* medal = picture(r, "Medal", "medal_" + std::to_string(place_));
  // The medal spans x 22 to 142 and the rank label 12 to 152, so both are centred on 82. The medal
  // ends 50 below the row's middle and the label starts at 52, whatever the row's height.
  place(&medal->gameObject(), {22, h * 0.5f - 70, 120, 120});
  Text* rank = label(r, rankField, place_ == 1 ? "1st" : "2nd", 30, theme::kTextMuted, true);
  place(&rank->gameObject(), {12, h * 0.5f + 52, 140, 40});
  // The switch sits on the row and not on the medal, so hiding the medal does not switch off the
  // component that has to bring it back.
  auto* hide = r->addComponent<HideWhenEmpty>();
  hide->source = Ref<Text>(rank);
  hide->target = Ref<GameObject>(&medal->gameObject());
  // Face, name and score hang under this node so that SingleResultsLayout can slide them together:
  // without a medal it moves the body left by 130, which brings the face from x 170 to 40. The
  // medal and the rank label stay outside it and do not move.
  GameObject* body = node(r, "Body");
  Image* disc = pillShape(body, "AvatarDisc", theme::kCard);
  disc->outlineColor = place_ == 1 ? theme::kGold : theme::kGrey;
  disc->outlineWidth = 8;
  disc->shadowColor = Color(20, 6, 48, 60);
  disc->shadowBlur = 14;
  disc->shadowOffset = {0, 6};
  // The face keeps 30 free above and below, and the texts start 30 to its right. In the 270 row
  // the disc is 210 wide, the texts begin at 410 and the name gets 932 - 410 - 20 = 502; in the
  // 226 row these are 166, 366 and 546.
  float d = h - 60;
  place(&disc->gameObject(), {170, 30, d, d});
  Image* avatar = picture(&disc->gameObject(), avatarName, avatarPicture);
  stretch(&avatar->gameObject(), 14, 14, 14, 14);
  float x = 170 + d + 30;
  Text* name = label(body, nameField, nameText, place_ == 1 ? 54.0f : 46.0f, theme::kTextDark, true);
  place(&name->gameObject(), {x, h * 0.5f - 78, where.w - x - 20, 80});
  name->halign = HAlign::Left;
  name->wrap = false;  // a long name gets smaller on its one line
  Text* score = label(body, scoreField, "", theme::kBodySize, theme::kTextMuted, true);
  // In the first row the score runs from 410 to 680, so it ends before the coin pill at 692.
  place(&score->gameObject(), {x, h * 0.5f + 8, 270, 64});
  score->halign = HAlign::Left;
  return {r, row, disc, body, avatar, name, score, rank};
}

}  // namespace

namespace {

// Top: the game that was played (its icon shown once the results are in), and the balance.
void buildTop(GameObject* screen, WinnersSinglePlayer* w, GameObject* cover) {
  w->gameIcons = buildGameIcons(screen);
  buildBalance(screen, "CoinCounter", "CoinsText", cover);
}

// The winner's cup on a turning glow (after a loss a silver medal takes its place), and the title.
void buildCupAndTitle(GameObject* screen, WinnersSinglePlayer* w, GameObject* cover, GameObject* controllerObj) {
  Image* cupGlow = picture(screen, "winIcon", "spark", Color(255, 230, 150, 150));
  GameObject* cup = &cupGlow->gameObject();
  place(cup, {290, 170, 500, 500});
  Image* cupPicture = picture(cup, "Cup", "winner_cup");
  stretch(&cupPicture->gameObject(), 70, 60, 70, 40);
  cupPicture->gameObject().addComponent<Bob>()->amplitude = 10;
  cup->addComponent<RotateObject>()->speed = 20;  // the glow turns; the cup is drawn upright by its own rotation
  w->winIcon = Ref<GameObject>(cup);
  w->winPicture = Ref<Image>(cupPicture);
  popIn(cup, cover, 0.0);

  Image* consolation = picture(screen, "ConsolationMedal", "medal_2");
  // SingleResultsLayout reads the 80 between the two tops (250 - 170) and the 300 by 340 size
  // once, then scales both with the cup. Moving either picture here changes that drop.
  place(&consolation->gameObject(), {390, 250, 300, 340});
  consolation->gameObject().addComponent<Bob>()->amplitude = 10;
  popIn(&consolation->gameObject(), cover, 0.0);
  consolation->gameObject().setActive(false);

  // The text has to start empty, since ConsolationBadge takes any text here as the sign that the
  // results are in and would show the medal too early if the cup is hidden.
  Text* title = label(screen, "winnerTitleText", "", 84, theme::kTextOnDark, true);
  place(&title->gameObject(), {40, 660, 1000, 120});
  title->shadowColor = theme::kTextShadow;
  w->winnerTitleText = Ref<Text>(title);
  popIn(&title->gameObject(), cover, 0.1);
  auto* badge = controllerObj->addComponent<ConsolationBadge>();
  badge->cup = Ref<GameObject>(cup);
  badge->title = Ref<Text>(title);
  badge->badge = Ref<GameObject>(&consolation->gameObject());
  // The layout is wired in two steps: the pictures and the title here, the board and the rows in
  // buildRanking, which finds it through w->layout. It moves nothing until arrange is called.
  auto* layout = controllerObj->addComponent<SingleResultsLayout>();
  layout->hero = Ref<GameObject>(cup);
  layout->consolation = Ref<GameObject>(&consolation->gameObject());
  layout->title = Ref<GameObject>(&title->gameObject());
  w->layout = Ref<SingleResultsLayout>(layout);
}

// The two-row ranking, with the coins paid beside the first row's score.
void buildRanking(GameObject* screen, WinnersSinglePlayer* w, GameObject* cover) {
  Image* board = card(screen, "Ranking");
  // The height is 24 + 270 + 16 + 226 + 24 = 560, and the second row starts at 24 + 270 + 16 =
  // 310. SingleResultsLayout resizes the card from its own cardPadding and rowGap but does not
  // move the rows, so these numbers must stay in step with those fields.
  place(&board->gameObject(), {50, 810, 980, 560});
  GameObject* b = &board->gameObject();
  popIn(b, cover, 0.2);
  Slot first = rankingRow(b, "Slot1", {24, 24, 932, 270}, 1, "Player_Image", w->Player_Sprite, "Winner1NameText",
                          "Computer", "Winner1ScoreText", "WinningText_1", Color::hex(0xFFF4D6));
  Slot second = rankingRow(b, "CPU_Panel", {24, 310, 932, 226}, 2, "CPU_Image", w->CPU_Sprite, "Winner2NameText",
                           "Computer", "Winner2ScoreText", "WinningText_2", theme::kCardTint);
  w->Player_Image = Ref<Image>(first.avatar);
  w->Winner1NameText = Ref<Text>(first.name);
  w->Winner1ScoreText = Ref<Text>(first.score);
  w->WinningText_1 = Ref<Text>(first.rank);
  w->CPU_Image = Ref<Image>(second.avatar);
  w->Winner2NameText = Ref<Text>(second.name);
  w->Winner2ScoreText = Ref<Text>(second.score);
  w->WinningText_2 = Ref<Text>(second.rank);
  w->CPU_Panel = Ref<GameObject>(second.row);
  // Without a layout this step is skipped, so buildCupAndTitle has to run first. The braces follow
  // the field order of SingleResultsLayout::Row; the last value is the row's height as placed, 270
  // or 226, from which the card's height is worked out.
  if (SingleResultsLayout* layout = w->layout.get()) {
    layout->board = Ref<GameObject>(b);
    const Slot* slots[2] = {&first, &second};
    for (int i = 0; i < 2; ++i)
      layout->rows[i] = {Ref<Image>(slots[i]->back), Ref<Image>(slots[i]->ring), Ref<GameObject>(slots[i]->body),
                         Ref<Text>(slots[i]->name), slots[i]->row->transform().rect.sizeDelta.y};
  }
  // The pill belongs to the row and not to its body, so it keeps its place at the right when the
  // body slides left.
  Image* coins = pillShape(first.row, "WinningCoinsText_1", theme::kGold);
  coins->gradientBottom = theme::kGoldDark;
  coins->shadowColor = Color(120, 70, 0, 90);
  coins->shadowBlur = 12;
  coins->shadowOffset = {0, 6};
  place(&coins->gameObject(), {692, 140, 220, 92});
  Image* coin = picture(&coins->gameObject(), "Coin", "coin");
  place(&coin->gameObject(), {8, 8, 76, 76});
  Text* amount = label(&coins->gameObject(), "Amount", "0", 48, theme::kTextOnDark, true);
  place(&amount->gameObject(), {84, 6, 124, 80});
  amount->shadowColor = theme::kTextShadow;
  w->WinningCoinsText_1 = Ref<GameObject>(&coins->gameObject());
  popIn(&coins->gameObject(), cover, 0.7);
  coins->gameObject().setActive(false);
}

// Play again (or, after a dummy game, the rematch) and the menu.
void buildButtons(GameObject* screen, WinnersSinglePlayer* w, GameObject* cover) {
  // The handlers keep the raw controller pointer, so the controller must live as long as these
  // buttons.
  Button* replay = onClick(button(screen, "ReplayBtn", "Play again", ButtonStyle::green(), "glyph_refresh"),
                           [w] { w->OnPlayAgainButtonClicked(); });
  place(&replay->gameObject(), {110, 1430, 860, 160});
  w->ReplayBtn = Ref<GameObject>(&replay->gameObject());
  Button* rematch = onClick(button(screen, "ReMatchBtn", "Rematch", ButtonStyle::pink(), "glyph_friends"),
                            [w] { w->LoadRematchPanel(); });
  // This is the same rectangle as the replay button's, so only one of the two should be active at
  // a time; the rematch starts hidden.
  place(&rematch->gameObject(), {110, 1430, 860, 160});
  w->ReMatchBtn = Ref<GameObject>(&rematch->gameObject());
  rematch->gameObject().setActive(false);
  Button* menu = onClick(button(screen, "ClickMemuButton", "Menu", ButtonStyle::purple(), "glyph_home"),
                         [w] { w->ClickMemuButton(); });
  place(&menu->gameObject(), {110, 1630, 860, 160});
  GameObject* buttons[] = {&replay->gameObject(), &rematch->gameObject(), &menu->gameObject()};
  for (int i = 0; i < 3; ++i) {
    // The integer division gives 0, 0 and 1: the two buttons that share a place get the delay 0.35
    // and the menu 0.45.
    popIn(buttons[i], cover, 0.35 + 0.1 * (i / 2));
    keepToBottom(buttons[i]);
  }
}

// The invitation to a rematch against the dummy seen in the game (its picture and name shown again).
void buildRematchInvitation(GameObject* dialogs, WinnersSinglePlayer* w, GameObject* controllerObj) {
  Image* invite = dialog(dialogs, "RematchInvitationPanel", 860, "Rematch?");
  GameObject* inv = &invite->gameObject();
  Image* disc = pillShape(inv, "AvatarDisc", theme::kCardTint);
  disc->outlineColor = theme::kPink;
  disc->outlineWidth = 8;
  place(&disc->gameObject(), {340, 140, 220, 220});
  Image* dummyPic = picture(&disc->gameObject(), "DummyPicture", w->CPU_Sprite);
  stretch(&dummyPic->gameObject(), 16, 16, 16, 16);
  Text* dummyName = label(inv, "DummyName", "Computer", theme::kHeadingSize, theme::kTextDark, true);
  place(&dummyName->gameObject(), {60, 370, 780, 80});
  // The amounts are fixed words: a change to the fee or the prize has to be made here too, and the
  // 500 also in the not-enough-coins notice.
  Text* msg = label(inv, "Message", "Play another round against them? It costs 500 coins, and a win pays 1000.",
                    theme::kBodySize, theme::kTextMuted);
  place(&msg->gameObject(), {60, 460, 780, 150});
  Button* yes = onClick(button(inv, "RematchDummy", "Let's go!", ButtonStyle::green(), "glyph_check"),
                        [w] { w->RematchDummy(); });
  place(&yes->gameObject(), {60, 660, 480, 140});
  // The dialog's card sits inside a panel, and it is the panel that is shown and hidden. The
  // closing handler therefore captures the parent, the same object the controller gets as
  // RematchInvitationPanel.
  GameObject* invitePanel = inv->parent();
  ButtonStyle small = ButtonStyle::grey();
  small.fontSize = theme::kBodySize;
  Button* no = onClick(button(inv, "CloseRematchInvitationPanel", "Not now", small),
                       [invitePanel] { invitePanel->setActive(false); });
  place(&no->gameObject(), {570, 660, 270, 140});
  w->RematchInvitationPanel = Ref<GameObject>(invitePanel);
  invitePanel->setActive(false);
  // Added to the controller's object, outside the panel, so hiding the panel does not switch this
  // component off.
  auto* details = controllerObj->addComponent<ShowDummyPlayerDetails>();
  details->icon = Ref<Image>(dummyPic);
  details->name = Ref<Text>(dummyName);
}

// The notice that the balance cannot pay a rematch's fee.
void buildNotEnoughCoins(GameObject* dialogs, WinnersSinglePlayer* w) {
  Image* broke = dialog(dialogs, "NotEnoughCoinsPanel", 640, "Not enough coins");
  GameObject* br = &broke->gameObject();
  Image* coinStack = picture(br, "Coin", "coin");
  place(&coinStack->gameObject(), {370, 140, 160, 160});
  Text* brokeMsg = label(br, "Message", "A rematch costs 500 coins. Spin the daily wheel on the menu to win more!",
                         theme::kBodySize, theme::kTextMuted);
  place(&brokeMsg->gameObject(), {60, 310, 780, 140});
  // As with the invitation, the parent is what opens and closes; the OK button only hides it.
  GameObject* brokePanel = br->parent();
  Button* ok = onClick(button(br, "CloseNotEnoughCoinsPanel", "OK", ButtonStyle::green()),
                       [brokePanel] { brokePanel->setActive(false); });
  place(&ok->gameObject(), {250, 470, 400, 130});
  w->NotEnoughCoinsPanel = Ref<GameObject>(brokePanel);
  brokePanel->setActive(false);
}

}  // namespace

// Makes the controller and the cover before the visible parts, because the builders store their
// objects in the controller's fields and tie their entrances to the cover. buildTop must come
// before the video button, which looks up CoinCounter by name. The dialogs get a canvas of their
// own, created with 10 against the screen's 0.
void buildWinnersSingleScene(App& app) {
  World& world = app.world();
  world.create("QuitOnEscapeOrBack")->addComponent<QuitOnEscapeOrBack>();
  world.create("AdsDemo")->addComponent<AdsDemo>();
  Ads_ForGameOver* ads = world.create("Ads_ForGameOver")->addComponent<Ads_ForGameOver>();
  GameObject* controllerObj = world.create("WinnersSinglePlayer");
  auto* w = controllerObj->addComponent<WinnersSinglePlayer>();
  GameObject* cover = buildCover(app, ads);

  GameObject* root = canvas(world, "Canvas", 0);
  GameObject* screen = node(root, "SafeArea");
  screen->addComponent<SafeArea>();
  buildTop(screen, w, cover);
  // Coins for a video, between the game's icon and the balance.
  popIn(buildWatchVideoButton(screen, ads, {210, 45, 440, 130}, screen->find("CoinCounter")), cover, 0.5);
  buildCupAndTitle(screen, w, cover, controllerObj);
  buildRanking(screen, w, cover);
  buildButtons(screen, w, cover);
  w->Confetti = Ref<GameObject>(buildConfetti(screen));

  GameObject* dialogs = canvas(world, "DialogCanvas", 10);
  buildRematchInvitation(dialogs, w, controllerObj);
  buildNotEnoughCoins(dialogs, w);
}

// Hands over the function itself, so registering builds nothing yet.
void addResultsScenes(SceneRegistry& registry) { registry.add(scene::kWinnersSingle, buildWinnersSingleScene); }

}  // namespace zx

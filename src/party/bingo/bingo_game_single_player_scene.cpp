// The scene "BingoGameSinglePlayer": the player's card, the computer's caller and the rules pop-up.
#include "online/dummy_player.h"
#include "party/bingo/bingo_module.h"
#include "party/bingo/bingo_board.h"
#include "party/bingo/bingo_game_single_player.h"
#include "party/bingo/bingo_rules.h"
#include "party/bingo/bingo_scenes.h"
#include "platform/app/app.h"
#include "platform/ui/builder.h"
#include "platform/ui/motion.h"
#include "shell/leave_game.h"
#include "shell/scene_names.h"
#include "shell/screen_components.h"
#include "shell/user_name.h"

namespace zx {

namespace {

using namespace ui;

// The way out, the game's name, the score and the rules. Returns the leave button.
GameObject* buildTopBar(GameObject* screen, BingoGameSinglePlayer* game) {
  GameObject* bar = node(screen, "TopBar");
  place(bar, {40, 30, 1000, 120});
  keepToTop(bar);
  // Gets no click handler here, unlike the info button below: it is returned so that the scene can
  // hand it to buildLeaveDialog().
  Button* home = iconButton(bar, "OpenLeaveDialog", "glyph_home");
  place(&home->gameObject(), {0, 5, 110, 110});
  Image* icon = picture(bar, "Icon", "icon_bingo");
  place(&icon->gameObject(), {126, 0, 120, 120});
  icon->gameObject().addComponent<Bob>()->amplitude = 5;
  Text* title = label(bar, "Title", "Bingo", theme::kTitleSize, theme::kTextOnDark, true);
  place(&title->gameObject(), {258, 0, 232, 120});
  // Keeps the title on one line within its 232 units; it ends at 258 + 232 = 490, just short of
  // the score pill at 500.
  title->wrap = false;
  title->halign = HAlign::Left;
  title->shadowColor = theme::kTextShadow;

  Image* pill = pillShape(bar, "ScorePill", theme::kShade);
  // Runs from 500 to 850, which leaves the right end of the bar to the info button at 890 to 990.
  place(&pill->gameObject(), {500, 12, 350, 96});
  Text* caption = label(&pill->gameObject(), "Caption", "Score", theme::kSmallSize, Color(255, 255, 255, 200), true);
  place(&caption->gameObject(), {34, 0, 130, 96});
  caption->halign = HAlign::Left;
  Text* score = label(&pill->gameObject(), "scoreText", "0", theme::kHeadingSize, theme::kGold, true);
  place(&score->gameObject(), {150, 0, 170, 96});
  score->halign = HAlign::Right;
  score->shadowColor = theme::kTextShadow;
  game->scoreText = Ref<Text>(score);

  Button* info = onClick(iconButton(bar, "OpenRuleInfoPopUpPanel", "glyph_info", Color(255, 255, 255, 60)),
                         [game] { game->OpenRuleInfoPopUpPanel(); });
  place(&info->gameObject(), {890, 10, 100, 100});
  return &home->gameObject();
}

// The player against the computer, or against the opponent standing in for an online match.
void buildPlayers(App& app, GameObject* screen) {
  // The strip is laid out as a mirror image about x = 500: each disc is 12 units from its end (888
  // + 100 = 988 of 1000), and the names take 128 to 448 and 552 to 872.
  Image* strip = pillShape(screen, "Players", Color(255, 255, 255, 38));
  place(&strip->gameObject(), {40, 170, 1000, 120});
  keepToTop(&strip->gameObject());
  GameObject* s = &strip->gameObject();

  Image* meDisc = pillShape(s, "PlayerDisc", Color(255, 255, 255, 235));
  place(&meDisc->gameObject(), {12, 10, 100, 100});
  Image* me = picture(&meDisc->gameObject(), "PlayerAvatar", "avatar_guest");
  stretch(&me->gameObject(), 6, 6, 6, 6);
  Text* myName = label(s, "PlayerLabel", displayName(app), theme::kBodySize, theme::kTextOnDark, true);
  place(&myName->gameObject(), {128, 0, 320, 120});
  myName->halign = HAlign::Left;
  myName->wrap = false;
  myName->shadowColor = theme::kTextShadow;

  Image* vs = pillShape(s, "Versus", theme::kGold);
  vs->gradientBottom = theme::kGoldDark;
  // Centred at 445 + 55 = 500. It overlaps each name's box by 3 units, which does not show as the
  // names are aligned outwards, unless a name fills its whole box.
  place(&vs->gameObject(), {445, 22, 110, 76});
  Text* vsText = label(&vs->gameObject(), "Text", "VS", 40, theme::kTextDark, true);
  stretch(&vsText->gameObject());

  // "Computer" and the robot picture are the starting values; both widgets are handed to
  // SetDummyPlayer below, for a game that stands in for an online match.
  Text* theirName = label(s, "playerName", "Computer", theme::kBodySize, theme::kTextOnDark, true);
  place(&theirName->gameObject(), {552, 0, 320, 120});
  theirName->halign = HAlign::Right;
  theirName->wrap = false;
  theirName->shadowColor = theme::kTextShadow;
  Image* themDisc = pillShape(s, "OpponentDisc", theme::kPurple);
  themDisc->gradientBottom = theme::kPurpleDark;
  place(&themDisc->gameObject(), {888, 10, 100, 100});
  Image* them = picture(&themDisc->gameObject(), "playerIcon", "glyph_robot");
  stretch(&them->gameObject(), 6, 6, 6, 6);

  SetDummyPlayer* dummy = s->addComponent<SetDummyPlayer>();
  dummy->playerIcon = Ref<Image>(them);
  dummy->playerName = Ref<Text>(theirName);
}

// Builds the rules pop-up, hidden. The object the game shows and hides is the scrim, not the card,
// so the dimming and everything on the card come and go together.
void buildRules(GameObject* screen, BingoGameSinglePlayer* game) {
  // Wider than the builder's dialogs, and titled below its header rather than at its top.
  Image* sc = scrim(screen, "RuleInfoPopUpPanel");
  Image* c = card(&sc->gameObject(), "Card");
  // The height has to match the parts inside: the white sheet starts at 290 and is 950 high, which
  // gives 1240.
  anchorAt(&c->gameObject(), {0.5f, 0.5f}, {920, 1240});
  c->gameObject().addComponent<Appear>();
  GameObject* panel = &sc->gameObject();
  GameObject* o = &c->gameObject();
  // A coloured header with the game's icon; the white sheet below overlaps it with rounded corners. The
  // band reaches down behind the sheet far enough that its own rounded bottom corners stay hidden.
  Image* band = decor(o, "Header", bingo::kAccent);
  band->gradientBottom = theme::kPinkDark;
  band->cornerRadius = theme::kCardRadius;
  place(&band->gameObject(), {0, 0, 920, 290 + 2 * theme::kCardRadius});
  // Four column balls bob around the icon.
  struct Spot {
    int column;
    float x, y;
  };
  // Column 2 is left out to make room for the icon at 330 to 590. The balls stand symmetrically on
  // the 920 wide card: the outer ones are 40 units from the edges, the inner ones 170.
  for (Spot spot : {Spot{0, 40, 60}, Spot{1, 170, 160}, Spot{3, 650, 160}, Spot{4, 780, 60}}) {
    Image* ball = bingoLetterBall(&band->gameObject(), std::string("Ball") + bingo::kLetters[spot.column],
                                  spot.column, 44, 22);
    place(&ball->gameObject(), {spot.x, spot.y, 100, 100});
    // Gives each ball its own phase, 0, 0.2, 0.6 and 0.8, so that they do not bob in step.
    ball->gameObject().addComponent<Bob>()->phase = spot.column * 0.2f;
  }
  Image* icon = picture(&band->gameObject(), "Icon", "icon_bingo");
  place(&icon->gameObject(), {330, 20, 260, 260});
  icon->gameObject().addComponent<Bob>()->amplitude = 6;
  // Created after the band because it has to cover the band's lower end; the title and the rules
  // follow for the same reason.
  Image* sheet = decor(o, "Sheet", theme::kCard);
  sheet->cornerRadius = theme::kCardRadius;
  place(&sheet->gameObject(), {0, 290, 920, 950});
  Text* title = label(o, "Title", "How to play", theme::kTitleSize, theme::kTextDark, true);
  place(&title->gameObject(), {40, 320, 840, 100});

  struct Rule {
    const char* text;
  };
  // The figures are plain text. The 20 and the 3.5 repeat kTotalCalls and kCallSeconds, and the
  // points repeat the card's scoring, so a change to those has to be made here as well.
  const Rule rules[] = {
      {"The computer calls 20 numbers, one every 3.5 seconds."},
      {"Tap a called number on your card to cross it off: +10 points."},
      {"Complete a row, column or diagonal: +100 points, and the game ends!"},
      {"The star in the middle is free. Missed a number? Tap it later."},
  };
  float y = 440;
  // The bound is the length of rules, and a rule takes 150 units: they start at 440, 590, 740 and
  // 890. The last ends at 1030, above the button at 1060, so a fifth rule needs a taller card and
  // sheet.
  for (int i = 0; i < 4; ++i) {
    Image* bullet = picture(o, "Bullet" + std::to_string(i + 1), bingoColumnBall(i));
    // The 20 centres the 100 unit ball on the 140 unit height of its text.
    place(&bullet->gameObject(), {50, y + 20, 100, 100});
    Text* n = label(&bullet->gameObject(), "Text", std::to_string(i + 1), 40, theme::kTextDark, true);
    stretch(&n->gameObject(), 20, 20, 20, 20);
    Text* t = label(o, "Rule" + std::to_string(i + 1), rules[i].text, 38, theme::kTextDark);
    place(&t->gameObject(), {175, y, 705, 140});
    t->halign = HAlign::Left;
    y += 150;
  }
  Button* ok = onClick(button(o, "CloseRuleInfoPopUpPanel", "Got it!", ButtonStyle::green(), "glyph_check"),
                       [game] { game->CloseRuleInfoPopUpPanel(); });
  place(&ok->gameObject(), {210, 1060, 500, 140});
  panel->setActive(false);
  game->RuleInfoPopUpPanel = Ref<GameObject>(panel);
}

void buildNotEnoughCoins(GameObject* screen, BingoGameSinglePlayer* game) {
  Image* c = dialog(screen, "NotenoughcoinsPanel", 700, "Not enough coins");
  // dialog() returns the card, while the object to show and hide is its parent, so the parent is
  // what the game gets.
  GameObject* panel = c->gameObject().parent();
  GameObject* o = &c->gameObject();
  Image* coin = picture(o, "Coin", "coin");
  place(&coin->gameObject(), {370, 150, 160, 160});
  coin->gameObject().addComponent<Bob>()->amplitude = 6;
  // The price is written out here, while start() compares the balance with
  // PlayerFabManager::kEntryFee; the two have to be changed together.
  Text* msg = label(o, "Message", "An online game costs 500 coins. Spin the daily wheel to win more!",
                    theme::kBodySize, theme::kTextMuted);
  place(&msg->gameObject(), {60, 330, 780, 150});
  // The leave button is part of bingoUI, which start() leaves hidden when the fee cannot be paid,
  // so this panel needs its own way back to the menu.
  Button* back = onClick(button(o, "ClickOnMenuButton", "Back to menu", ButtonStyle::purple(), "glyph_home"),
                         [game] { game->ClickOnMenuButton(); });
  place(&back->gameObject(), {170, 520, 560, 130});
  panel->setActive(false);
  game->NotenoughcoinsPanel = Ref<GameObject>(panel);
}

}  // namespace

// Builds the whole scene hidden and leaves it to the game's start() to decide what appears. The
// game component comes first, as the builders store their widgets in it and the button handlers
// capture its pointer.
void buildBingoGameSinglePlayerScene(App& app) {
  World& world = app.world();
  BingoGameSinglePlayer* game = world.create("BingoGameSinglePlayer")->addComponent<BingoGameSinglePlayer>();

  GameObject* root = canvas(world, "bingoCanvas", 0);
  game->bingoCanvas = Ref<GameObject>(root);
  Image* backdrop = decor(root, "Backdrop", theme::kBackdropTop);
  backdrop->gradientBottom = theme::kBackdropBottom;
  coverWindow(&backdrop->gameObject());
  GameObject* safe = node(root, "SafeArea");
  safe->addComponent<SafeArea>();

  GameObject* ui = node(safe, "bingoUI");
  game->bingoUI = Ref<GameObject>(ui);
  GameObject* home = buildTopBar(ui, game);
  buildPlayers(app, ui);
  // The rows follow from the top: bar 30 to 150, players 170 to 290, caller 310 to 790, card 820
  // to 1880. The call total comes from the game class, so the panel and the calling routine agree
  // on it.
  BingoCallerParts caller = buildCallerPanel(ui, {40, 310, 1000, 480}, BingoGameSinglePlayer::kTotalCalls);
  game->randomShowNum = Ref<Text>(caller.randomShowNum);
  game->callerView = Ref<BingoCallerView>(caller.view);
  BingoCardParts card = buildBingoCard(ui, {40, 820, 1000, 1060});
  // Appends in the order the card builder made the cells, so positions in the game's list match
  // card.cells.
  for (Button* b : card.cells) game->allMatrixButton.push_back(Ref<Button>(b));
  game->cardView = Ref<BingoCardView>(card.view);
  card.view->bannerOver = Ref<GameObject>(caller.panel);
  // Only the playing area is switched off here; start() turns it on once the fee is settled.
  ui->setActive(false);

  // Both panels hang under the safe area, beside bingoUI and not inside it. The not-enough-coins
  // panel has to be visible while bingoUI is still off, and as a child of bingoUI it would stay
  // hidden.
  buildRules(safe, game);
  buildNotEnoughCoins(safe, game);
  GameObject* dialogs = canvas(world, "DialogCanvas", 10);
  // Takes the home button returned by buildTopBar(), so the top bar has to exist by now.
  buildLeaveDialog(dialogs, &game->gameObject(), home, "The numbers you crossed off will not count.",
                   leaveAgainstTheDummy(app));
  // Switched off last, with the tree complete. start() turns it on in both of its outcomes, for
  // the game and for the not-enough-coins panel.
  root->setActive(false);
}


}  // namespace zx

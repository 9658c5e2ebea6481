// The scene "BingoGameMultiPlayer": the way out, the game's title and the player's points; the players'
// cards (face, name, points, who calls, who finished); the caller with the master's calls; and the
// player's own card.
#include "online/departure_screens.h"
#include "online/player_seats.h"
#include "party/bingo/bingo_board.h"
#include "party/bingo/bingo_game_multi_player.h"
#include "party/bingo/bingo_module.h"
#include "party/bingo/bingo_scenes.h"
#include "platform/app/app.h"
#include "platform/ui/builder.h"
#include "platform/ui/motion.h"
#include "shell/screen_components.h"

namespace zx {

namespace {

using namespace ui;

// Fills the strip above the seats. The leave button only opens the dialog; the room is left from
// the dialog's own button, so a stray tap does not cost the player the game.
void buildHeader(GameObject* screen, BingoGameMultiPlayer* game, GameObject* leaveDialog) {
  GameObject* bar = node(screen, "TopBar");
  place(bar, {40, 14, 1000, 96});
  Button* leave = onClick(iconButton(bar, "OpenLeaveDialog", "glyph_home"), [leaveDialog] { leaveDialog->setActive(true); });
  place(&leave->gameObject(), {0, 0, 96, 96});
  Image* icon = picture(bar, "Icon", "icon_bingo");
  place(&icon->gameObject(), {120, 0, 96, 96});
  icon->gameObject().addComponent<Bob>()->amplitude = 4;
  Text* title = label(bar, "Title", "Bingo", theme::kTitleSize - 8, theme::kTextOnDark, true);
  place(&title->gameObject(), {230, 0, 300, 96});
  title->halign = HAlign::Left;
  title->shadowColor = theme::kTextShadow;

  Image* pill = pillShape(bar, "ScorePill", theme::kShade);
  // The pill ends at 640 + 360 = 1000, the bar's right edge. The points are right-aligned, so
  // longer scores grow left towards the caption and keep their 30 units of margin.
  place(&pill->gameObject(), {640, 6, 360, 84});
  Text* caption = label(&pill->gameObject(), "Caption", "Score", theme::kSmallSize, Color(255, 255, 255, 200), true);
  place(&caption->gameObject(), {34, 0, 130, 84});
  caption->halign = HAlign::Left;
  Text* score = label(&pill->gameObject(), "scoreText", "0", theme::kHeadingSize, theme::kGold, true);
  place(&score->gameObject(), {150, 0, 180, 84});
  score->halign = HAlign::Right;
  score->shadowColor = theme::kTextShadow;
  game->scoreText = Ref<Text>(score);
}

// Needs four seats from the builder, since indexes 0 to 3 are read unchecked. Seat 0 hands over
// just its name label; the game keeps a panel for seats 1 to 3 only.
void buildSeats(GameObject* screen, BingoGameMultiPlayer* game) {
  PlayerSeats* seats = buildPlayerSeats(screen, {40, 122, 1000, 236}, bingo::kAccent);
  game->seats = Ref<PlayerSeats>(seats);
  game->Player1 = seats->seats[1].panel;
  game->Player2 = seats->seats[2].panel;
  game->Player3 = seats->seats[3].panel;
  game->Player_text = seats->seats[0].name;
  game->Player1_text = seats->seats[1].name;
  game->Player2_text = seats->seats[2].name;
  game->Player3_text = seats->seats[3].name;
}

}  // namespace

// Creates the game component first, because the button handlers and the parts built below hold its
// pointer.
void buildBingoGameMultiPlayerScene(App& app) {
  World& world = app.world();
  auto* game = world.create("BingoGameMultiPlayer")->addComponent<BingoGameMultiPlayer>();

  GameObject* root = canvas(world, "bingoCanvas", 0);
  game->bingoCanvas = Ref<GameObject>(root);
  Image* backdrop = decor(root, "Backdrop", theme::kBackdropTop);
  backdrop->gradientBottom = theme::kBackdropBottom;
  GameObject* safe = node(root, "SafeArea");
  safe->addComponent<SafeArea>();
  // A canvas of its own, outside root, so hiding bingoCanvas leaves the dialog alone. It is built
  // before the header, whose leave button captures it.
  GameObject* dialogs = canvas(world, "DialogCanvas", 10);
  GameObject* leaveDialog = buildLeaveGameDialog(dialogs, "Leave this game?", [game] { game->OnLeaveGameClicked(); });
  game->LeaveDialog = Ref<GameObject>(leaveDialog);

  GameObject* ui = node(safe, "bingoUI");
  game->bingoUI = Ref<GameObject>(ui);
  buildHeader(ui, game, leaveDialog);
  buildSeats(ui, game);
  // The rows are 12 units apart: header 14 to 110, seats 122 to 358, caller 370 to 850, card 862
  // to 1906. A change to one height means moving the rows below it.
  BingoCallerParts caller = buildCallerPanel(ui, {40, 370, 1000, 480}, BingoGameMultiPlayer::kTotalCalls);
  game->randomShowNum = Ref<Text>(caller.randomShowNum);
  game->callerView = Ref<BingoCallerView>(caller.view);
  BingoCardParts card = buildBingoCard(ui, {40, 862, 1000, 1044});
  // Keeps the builder's cell order, so an index into allMatrixButton is also an index into
  // card.cells.
  for (Button* b : card.cells) game->allMatrixButton.push_back(Ref<Button>(b));
  game->cardView = Ref<BingoCardView>(card.view);
  // A child of the safe area rather than of bingoUI, so it does not depend on bingoUI being
  // active.
  game->InternetIssue = Ref<GameObject>(internetIssueBanner(safe, 1240));
  game->departures = addPlayerDepartures(app, game);
  ui->setActive(false);
  root->setActive(false);
}

}  // namespace zx

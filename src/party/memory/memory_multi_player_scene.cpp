// The scene "MemoryGameMultiPlayer": a header with the way out and the game's title, the players' cards
// (face, name, points, whose turn), the turn line, and the board of thirty cards with the dealing
// notice over it until the deal is agreed.
#include "party/memory/memory_multi_player_scene.h"

#include "online/departure_screens.h"
#include "online/player_seats.h"
#include "party/memory/memory_board.h"
#include "party/memory/memory_game_multi_player.h"
#include "party/memory/memory_module.h"
#include "party/memory/memory_rules.h"
#include "platform/app/app.h"
#include "platform/ui/builder.h"
#include "platform/ui/motion.h"
#include "shell/screen_components.h"

namespace zx {

namespace {

using namespace ui;

// The home button only opens leaveDialog; leaving itself happens through the dialog's own button.
// The pointer is captured by the click handler, so the dialog must be built before the header.
void buildHeader(GameObject* screen, GameObject* leaveDialog) {
  Button* leave = onClick(iconButton(screen, "OpenLeaveDialog", "glyph_home"), [leaveDialog] { leaveDialog->setActive(true); });
  place(&leave->gameObject(), {40, 30, 110, 110});
  Image* icon = picture(screen, "Icon", "icon_memory");
  place(&icon->gameObject(), {330, 22, 126, 126});
  icon->gameObject().addComponent<Bob>()->amplitude = 5;
  Text* title = label(screen, "Title", "Memory", theme::kTitleSize, theme::kTextOnDark, true);
  // The icon ends at 330 + 126 = 456, and the left-aligned title starts 10 units after it.
  place(&title->gameObject(), {466, 30, 400, 110});
  title->halign = HAlign::Left;
  title->shadowColor = theme::kTextShadow;
}

// Whose turn it is, on a pill that turns pink with a prompt when it is the player's own.
void buildTurnLine(GameObject* screen, MemoryGameMultiPlayer* game) {
  Image* pill = pillShape(screen, "TurnPill", theme::kShade);
  place(&pill->gameObject(), {90, 424, 900, 76});
  Text* turn = label(&pill->gameObject(), "CurrentTurnText", "", 38, theme::kTextOnDark, true);
  stretch(&turn->gameObject(), 30, 0, 30, 0);
  turn->wrap = false;
  game->CurrentTurnText = Ref<Text>(turn);
  game->TurnPill = Ref<GameObject>(&pill->gameObject());

  Image* mine = pillShape(screen, "YourTurnBanner", theme::kPink);
  mine->gradientBottom = theme::kPinkDark;
  mine->shadowColor = theme::kSoftShadow;
  mine->shadowBlur = 14;
  // The same rectangle as TurnPill, so the banner takes exactly its place when it is shown. Move
  // or resize the two together.
  place(&mine->gameObject(), {90, 424, 900, 76});
  mine->gameObject().addComponent<Appear>();
  Image* hand = picture(&mine->gameObject(), "Icon", "glyph_star", theme::kGold);
  place(&hand->gameObject(), {26, 12, 52, 52});
  Text* prompt = label(&mine->gameObject(), "Text", "Your turn! Pick two cards", 40, theme::kTextOnDark, true);
  // The star ends at 26 + 52 = 78, so a left inset of 90 keeps the prompt 12 units clear of it.
  stretch(&prompt->gameObject(), 90, 0, 30, 0);
  prompt->wrap = false;
  prompt->shadowColor = theme::kTextShadow;
  game->YourTurnBanner = Ref<GameObject>(&mine->gameObject());
  // Hidden at first: no one is on turn until the deal is agreed.
  mine->gameObject().setActive(false);
}

// Over the board until everyone plays on one deal: the master's cards are on their way.
void buildDealingPanel(GameObject* screen, MemoryGameMultiPlayer* game) {
  Image* c = card(screen, "DealingPanel");
  // Centred across the board: 140 + 800 / 2 and the board's 28 + 1024 / 2 both give 540.
  place(&c->gameObject(), {140, 900, 800, 420});
  c->gameObject().addComponent<Appear>();
  Image* back = picture(&c->gameObject(), "Card", memory::kCardBack);
  place(&back->gameObject(), {330, 40, 140, 164});
  back->gameObject().addComponent<Bob>()->amplitude = 8;
  Image* spinner = picture(&c->gameObject(), "Spinner", "spark", Color(255, 200, 90, 200));
  // Spinner and card share one centre in the panel: 300 + 100 and 330 + 70 give x 400, 22 + 100
  // and 40 + 82 give y 122. Changing the size of one means moving its corner as well.
  place(&spinner->gameObject(), {300, 22, 200, 200});
  spinner->gameObject().addComponent<RotateObject>()->speed = 120;
  Text* title = label(&c->gameObject(), "DealingText", "Dealing the cards…", theme::kHeadingSize, theme::kTextDark, true);
  place(&title->gameObject(), {30, 230, 740, 80});
  title->wrap = false;
  game->DealingText = Ref<Text>(title);
  Text* hint = label(&c->gameObject(), "Hint", "Everyone plays the same board. Find the most pairs!", theme::kSmallSize,
                     theme::kTextMuted);
  place(&hint->gameObject(), {40, 310, 720, 90});
  game->DealingPanel = Ref<GameObject>(&c->gameObject());
}

// The last pair: the player's points while the results screen is on its way.
void buildAllPairsPanel(GameObject* dialogs, MemoryGameMultiPlayer* game) {
  Image* done = dialog(dialogs, "AllPairsPanel", 600, "All pairs found!");
  GameObject* o = &done->gameObject();
  // The dialog helper has already made the title; it is moved down to 170, where the trophy ends
  // (40 + 130).
  place(o->require("Title"), {40, 170, 800, 90});
  Image* trophy = picture(o, "Trophy", "glyph_trophy", theme::kGold);
  place(&trophy->gameObject(), {390, 40, 140, 130});
  Text* heading = label(o, "ScoreLabel", "Your points", theme::kBodySize, theme::kTextMuted, true);
  place(&heading->gameObject(), {40, 270, 840, 60});
  Text* points = label(o, "finalScoreText", "0", 110, theme::kPurple, true);
  place(&points->gameObject(), {40, 320, 840, 140});
  Text* hint = label(o, "Hint", "Off to the results…", theme::kSmallSize, theme::kTextMuted);
  place(&hint->gameObject(), {40, 480, 840, 60});
  // The "0" above is a placeholder; the game writes the player's points through this ref.
  game->finalScoreText = Ref<Text>(points);
  // The dialog helper returns the inner box. Its parent is what gets shown and hidden, so that
  // whatever surrounds the box goes with it.
  game->AllPairsPanel = Ref<GameObject>(o->parent());
  o->parent()->setActive(false);
}

}  // namespace

void buildMemoryMultiPlayerScene(App& app) {
  World& world = app.world();
  // Made before any of the screen, because the builders below store their refs in it and the leave
  // dialog's callback captures it.
  auto* game = world.create("MemoryGameMultiPlayer")->addComponent<MemoryGameMultiPlayer>();
  game->bgImg = memory::kCardBack;
  // The order of this pool matters online: a letter c of the deal is read as entry c - 'a', so
  // every device needs the same faces in the same order.
  game->memory = memory::facePool();

  GameObject* main = canvas(world, "Canvas", 0);
  GameObject* screen = node(main, "SafeArea");
  screen->addComponent<SafeArea>();
  // Dialogs have a canvas of their own and so are not held inside the SafeArea node.
  GameObject* dialogs = canvas(world, "DialogCanvas", 10);
  GameObject* leaveDialog = buildLeaveGameDialog(dialogs, "Leave this game?", [game] { game->OnLeaveGameClicked(); });
  game->LeaveDialog = Ref<GameObject>(leaveDialog);

  buildHeader(screen, leaveDialog);
  // The bands follow each other down the screen: seats from 166 to 402, turn line from 424 to 500,
  // board from 520 to 1860. A change of one height moves the others.
  PlayerSeats* seats = buildPlayerSeats(screen, {40, 166, 1000, 236}, memory::kAccent);
  game->seats = Ref<PlayerSeats>(seats);
  // These refs point at the same panels and name texts as seats does. The index is the place on
  // screen, not an actor number.
  game->Player = seats->seats[0].panel;
  game->Player1 = seats->seats[1].panel;
  game->Player2 = seats->seats[2].panel;
  game->Player3 = seats->seats[3].panel;
  game->Player_text = seats->seats[0].name;
  game->Player1_text = seats->seats[1].name;
  game->Player2_text = seats->seats[2].name;
  game->Player3_text = seats->seats[3].name;
  buildTurnLine(screen, game);

  // The board is added before the effects layer, the dealing panel and the connection banner,
  // which belong over the cards.
  buildMemoryBoard(screen, {28, 520, 1024, 1340});
  game->effects = Ref<GameObject>(node(screen, "effects"));
  buildDealingPanel(screen, game);
  game->InternetIssue = Ref<GameObject>(internetIssueBanner(screen, 1240));
  buildAllPairsPanel(dialogs, game);
  // The game is passed as the DepartureListener, which is how it hears of players leaving and of a
  // lost connection. It keeps a plain pointer in return, not a Ref.
  game->departures = addPlayerDepartures(app, game);
}

}  // namespace zx

// The scene "Tic tac toe Game twoplayers": the two players' cards at the top (the one to move glows and
// carries a turn tag), the line that says whose turn it is and later how the game ended, and the big
// board whose cells take the local player's taps.
#include "party/tictactoe/tictactoe_two_players_scene.h"

#include <string>

#include "online/departure_screens.h"
#include "online/online_view.h"
#include "party/tictactoe/tictactoe_art.h"
#include "party/tictactoe/tictactoe_rules.h"
#include "party/tictactoe/tictactoe_scene_parts.h"
#include "party/tictactoe/tictactoe_turn_look.h"
#include "party/tictactoe/tictactoe_two_players.h"
#include "platform/app/app.h"
#include "platform/ui/builder.h"
#include "platform/ui/motion.h"
#include "shell/screen_components.h"

namespace zx {

namespace {

using namespace ui;
using tictactoe::kBoardSide;
using tictactoe::kCellSide;

// Leaves equal margins left and right of the board on a layout 1080 units wide; the cells, marks
// and lines are placed relative to the board, so moving it means changing only these two values.
constexpr float kBoardX = (1080 - kBoardSide) / 2, kBoardY = 700;

// The home callback keeps a bare pointer to the controller, so the controller must exist before
// this runs and must live as long as the button can be tapped.
void buildTopBar(GameObject* screen, TicTacToegametwoplayers* game) {
  tictactoe::titleBar(screen, [game] { game->HomeButtonclicked(); });
  Image* chip = pillShape(screen, "OnlineChip", theme::kShade);
  place(&chip->gameObject(), {790, 78, 250, 66});
  Image* globe = picture(&chip->gameObject(), "Icon", "glyph_globe");
  place(&globe->gameObject(), {14, 9, 48, 48});
  Text* online = label(&chip->gameObject(), "Text", "ONLINE", 34, theme::kGold, true);
  place(&online->gameObject(), {66, 0, 170, 66});
}

// A "YOUR TURN" / "THEIR TURN" tag on the top edge of a card.
GameObject* turnTag(Image* card, const std::string& text, Color colour) {
  Image* tag = pillShape(&card->gameObject(), "TurnTag", colour);
  tag->gradientBottom = lerp(colour, Color(0, 0, 0), 0.22f);
  tag->shadowColor = theme::kSoftShadow;
  tag->shadowBlur = 12;
  // The card is 420 wide, so 110 + 200 / 2 = 210 puts the tag on its middle. Running from -34 to
  // 26, the tag straddles the card's top edge.
  place(&tag->gameObject(), {110, -34, 200, 60});
  Text* t = label(&tag->gameObject(), "Text", text, 28, theme::kTextOnDark, true);
  stretch(&t->gameObject());
  tag->gameObject().addComponent<Bob>()->amplitude = 3;
  // Both tags start hidden, so neither card claims the turn before a turn is known.
  tag->gameObject().setActive(false);
  return &tag->gameObject();
}

// Lays out two cards of 420 with a gap of 30 (105 to 525, 555 to 975), which leaves 105 on both
// sides, and hands their parts to the controller and to the turn look. The marks given here are
// only starting pictures: who plays crosses is settled when the game starts, and the controller
// holds both images.
void buildPlayers(GameObject* screen, TicTacToegametwoplayers* game) {
  tictactoe::PlayerCard you = tictactoe::playerCard(screen, "LocalPlayerCard", {105, 240, 420, 220}, "mark_x", "");
  // Both cards come from the same helper, so their name and mark objects are renamed after the
  // controller's fields, which tells the two cards' parts apart by object name.
  you.name->gameObject().setName("LocalPlayerNameText");
  you.mark->gameObject().setName("LocalPlayerElementImage");
  game->LocalPlayerNameText = Ref<Text>(you.name);
  game->LocalPlayerElementImage = Ref<Image>(you.mark);

  tictactoe::PlayerCard them = tictactoe::playerCard(screen, "RemotePlayerCard", {555, 240, 420, 220}, "mark_o", "");
  them.name->gameObject().setName("RemotePlayerNameText");
  them.mark->gameObject().setName("RemotePlayerElementImage");
  game->RemotePlayerNameText = Ref<Text>(them.name);
  game->RemotePlayerElementImage = Ref<Image>(them.mark);
  auto* face = them.card->gameObject().addComponent<AvatarOf>();
  face->name = Ref<Text>(them.name);
  face->avatar = Ref<Image>(them.avatar);

  auto* look = screen->addComponent<TicTacToeTurnLook>();
  look->game = Ref<TicTacToegametwoplayers>(game);
  look->localCard = Ref<Image>(you.card);
  look->remoteCard = Ref<Image>(them.card);
  // The side text is found by its object name, so the card helper has to keep a Text called "Side"
  // on each card.
  look->localSide = Ref<Text>(you.card->gameObject().require<Text>("Side"));
  look->remoteSide = Ref<Text>(them.card->gameObject().require<Text>("Side"));
  look->localTag = Ref<GameObject>(turnTag(you.card, "YOUR TURN", theme::kGreen));
  look->remoteTag = Ref<GameObject>(turnTag(them.card, "THEIR TURN", theme::kPurple));

  Image* pill = pillShape(screen, "Status", theme::kShade.withAlpha(110));
  // Spans 520 to 630, which leaves 70 units free above the board at 700.
  place(&pill->gameObject(), {140, 520, 800, 110});
  Text* t = label(&pill->gameObject(), "turntxt", "", 50, theme::kTextOnDark, true);
  stretch(&t->gameObject(), 24, 0, 24, 0);
  t->shadowColor = theme::kTextShadow;
  // Keeps the sentence on one line, as the pill has height for a single line of this size.
  t->wrap = false;
  game->turntxt = Ref<Text>(t);
}

// Fills the controller's arrays so that one index means the same cell in clickbutton,
// CrossPictures and CirclePictures, and the same line in both win-line arrays. The controller
// addresses cells by this number, also in the moves it sends, so the numbering must stay equal on
// both devices.
void buildBoard(GameObject* screen, TicTacToegametwoplayers* game) {
  GameObject* board = tictactoe::boardFrame(screen, {kBoardX, kBoardY, kBoardSide, kBoardSide});
  GameObject* cells = node(board, "Cells");
  for (int i = 0; i < ttt::kCells; ++i) {
    // Fully transparent: the image is there to give the button an area to be tapped, while the
    // marks are separate pictures.
    Image* face = image(cells, "clickbutton[" + std::to_string(i) + "]", Color(255, 255, 255, 0));
    // Cells are numbered row by row from the top left: cell 5 has column 5 % 3 = 2 and row 5 / 3 =
    // 1, the right end of the middle row.
    place(&face->gameObject(), {(i % 3) * kCellSide, (i / 3) * kCellSide, kCellSide, kCellSide});
    Button* b = face->gameObject().addComponent<Button>();
    b->disabledTint = Color(255, 255, 255, 255);  // a used cell looks like any other
    // The index is captured by value, so each button goes on reporting its own cell after the loop
    // has ended.
    b->onClick.subscribe([game, i] { game->clickedbutton(i); });
    game->clickbutton[size_t(i)] = Ref<Button>(b);
  }
  GameObject* marks = node(board, "Marks");
  // Each cell gets a picture of both marks in advance, so a move needs no new objects, whichever
  // side makes it.
  for (int i = 0; i < ttt::kCells; ++i) {
    std::string n = "[" + std::to_string(i) + "]";
    game->CrossPictures[size_t(i)] = Ref<Image>(tictactoe::markPicture(marks, "CrossPictures" + n, "mark_x", i));
    game->CirclePictures[size_t(i)] = Ref<Image>(tictactoe::markPicture(marks, "CirclePictures" + n, "mark_o", i));
  }
  GameObject* lines = node(board, "Lines");
  // Eight lines can win: three rows, three columns and two diagonals. Each exists once per side,
  // and k must stand for the same line here as in the code that picks the one to show.
  for (int k = 0; k < 8; ++k) {
    std::string n = "[" + std::to_string(k) + "]";
    game->Corss_winLine[size_t(k)] = Ref<Image>(tictactoe::winLine(lines, "Corss_winLine" + n, kCrossWinLinePicture, k));
    game->Circle_winLine[size_t(k)] = Ref<Image>(tictactoe::winLine(lines, "Circle_winLine" + n, kCircleWinLinePicture, k));
  }
  Text* hint = label(screen, "CurrentTurnText", "", 40, Color(255, 255, 255, 200), true);
  place(&hint->gameObject(), {kBoardX, kBoardY + kBoardSide + 70, kBoardSide, 70});
  game->CurrentTurnText = Ref<Text>(hint);
}

}  // namespace

// The controller is created first because the builders below store its pointer in callbacks and
// fill its references. The departures component is attached last, when the controller's screen
// parts are in place.
void buildTicTacToeTwoPlayersScene(App& app) {
  World& world = app.world();
  world.create("QuitOnEscapeOrBack")->addComponent<QuitOnEscapeOrBack>();
  GameObject* controllerObj = world.create("TicTacToegametwoplayers");
  auto* game = controllerObj->addComponent<TicTacToegametwoplayers>();

  GameObject* root = canvas(world, "Canvas", 0);
  GameObject* screen = node(root, "SafeArea");
  screen->addComponent<SafeArea>();
  buildTopBar(screen, game);
  buildPlayers(screen, game);
  buildBoard(screen, game);
  // While the other player is away, the banner takes the place of the line that says whose turn it is.
  game->departures = addPlayerDepartures(app, game, {.waitingBannerTop = 510});
}

}  // namespace zx

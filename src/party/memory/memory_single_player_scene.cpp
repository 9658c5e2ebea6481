// The scene "MemoryGameSinglePlayer": a header with the way home and the game's title, the player (and a
// stand-in opponent in a dummy game), the score, pairs and misses, and the board of thirty cards.
#include "party/memory/memory_single_player_scene.h"

#include "online/dummy_player.h"
#include "party/memory/memory_board.h"
#include "party/memory/memory_game_single_player.h"
#include "party/memory/memory_rules.h"
#include "party/memory/score_management.h"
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

// A pill of translucent white with a round picture and a name, for the players above the board.
GameObject* playerChip(GameObject* parent, const std::string& name, RectF where, const std::string& sprite,
                       const std::string& who, const std::string& pictureName, const std::string& labelName) {
  Image* chip = pillShape(parent, name, Color(255, 255, 255, 46));
  place(&chip->gameObject(), where);
  Image* disc = pillShape(&chip->gameObject(), "AvatarDisc", Color(255, 255, 255, 235));
  place(&disc->gameObject(), {8, 8, where.h - 16, where.h - 16});
  Image* pic = picture(&disc->gameObject(), pictureName, sprite);
  stretch(&pic->gameObject(), 4, 4, 4, 4);
  Text* t = label(&chip->gameObject(), labelName, who, theme::kBodySize, theme::kTextOnDark, true);
  place(&t->gameObject(), {where.h + 10, 0, where.w - where.h - 30, where.h});
  t->halign = HAlign::Left;
  t->wrap = false;
  t->shadowColor = theme::kTextShadow;
  return &chip->gameObject();
}

// One column of the score card: a small heading over a big value.
Text* stat(GameObject* card, const std::string& heading, const std::string& valueName, float x, Color valueColor) {
  Text* h = label(card, heading, heading, 30, theme::kTextMuted, true);
  place(&h->gameObject(), {x, 22, 320, 40});
  Text* v = label(card, valueName, "0", 78, valueColor, true);
  place(&v->gameObject(), {x, 60, 320, 92});
  return v;
}

// The app's dialog, a little narrower, its title lowered to leave room for a picture above it.
Image* dialogCard(GameObject* parent, const std::string& name, float height, const std::string& title) {
  Image* c = dialog(parent, name, height, title);
  c->gameObject().transform().rect.sizeDelta.x = 880;
  place(c->gameObject().require("Title"), {40, 150, 800, 90});
  return c;
}

}  // namespace

void buildMemorySinglePlayerScene(App& app) {
  World& world = app.world();
  MemoryGameSinglePlayer* game = world.create("MemoryGameSinglePlayer")->addComponent<MemoryGameSinglePlayer>();
  game->bgImg = memory::kCardBack;
  game->memory = memory::facePool();

  GameObject* main = canvas(world, "Canvas", 0);
  GameObject* screen = node(main, "SafeArea");
  screen->addComponent<SafeArea>();

  // Header: home on the left, the game's icon and name in the middle.
  Button* home = iconButton(screen, "OpenLeaveDialog", "glyph_home");
  place(&home->gameObject(), {40, 44, 120, 120});
  Image* icon = picture(screen, "Icon", "icon_memory");
  place(&icon->gameObject(), {330, 36, 136, 136});
  icon->gameObject().addComponent<Bob>()->amplitude = 5;
  Text* title = label(screen, "Title", "Memory", theme::kTitleSize, theme::kTextOnDark, true);
  place(&title->gameObject(), {476, 44, 400, 120});
  title->halign = HAlign::Left;
  title->shadowColor = theme::kTextShadow;
  for (GameObject* o : {&home->gameObject(), &icon->gameObject(), &title->gameObject()}) keepToTop(o);

  // Who plays: the player alone, or beside the opponent a dummy game stands in for; the row centres
  // whichever it holds.
  GameObject* players = node(screen, "Players");
  place(players, {40, 196, 1000, 112});
  keepToTop(players);
  GridLayout* row = players->addComponent<GridLayout>();
  row->cellSize = {470, 112};
  row->spacing = {60, 0};
  playerChip(players, "PlayerCard", {0, 0, 470, 112}, "avatar_guest", displayName(app), "Avatar", "PlayerName");
  GameObject* dummy =
      playerChip(players, "dummyPlayerCard", {0, 0, 470, 112}, "avatar_0", "", "playerIcon", "playerName");
  Image* versus = pillShape(dummy, "Versus", theme::kGold);
  versus->gradientBottom = theme::kGoldDark;
  place(&versus->gameObject(), {-64, 22, 68, 68});  // in the gap between the two chips
  Text* vs = label(&versus->gameObject(), "Text", "VS", 28, theme::kTextDark, true);
  stretch(&vs->gameObject());
  SetDummyPlayer* setDummy = dummy->addComponent<SetDummyPlayer>();
  setDummy->playerIcon = Ref<Image>(dummy->require<Image>("AvatarDisc/playerIcon"));
  setDummy->playerName = Ref<Text>(dummy->require<Text>("playerName"));
  game->dummyPlayerCard = Ref<GameObject>(dummy);

  // Score, pairs and misses.
  Image* stats = card(screen, "ScoreCard");
  place(&stats->gameObject(), {40, 334, 1000, 200});
  keepToTop(&stats->gameObject());
  GameObject* sc = &stats->gameObject();
  Text* scoreValue = stat(sc, "SCORE", "score", 13, theme::kPurple);
  scoreValue->gameObject().addComponent<ScoreManagement>()->score = Ref<Text>(scoreValue);
  game->pairsText = Ref<Text>(stat(sc, "PAIRS", "pairsText", 340, Color::hex(0x12A7D6)));
  game->missesText = Ref<Text>(stat(sc, "MISSES", "missesText", 667, theme::kPink));
  Text* next = label(sc, "nextPairText", "", 28, theme::kTextMuted);
  place(&next->gameObject(), {667, 150, 320, 40});
  game->nextPairText = Ref<Text>(next);
  for (float x : {340.0f, 667.0f}) {
    Image* rule = decor(sc, "Divider", Color::hex(0xE6DDF7));
    place(&rule->gameObject(), {x - 4, 36, 4, 128});
  }

  // The board of thirty cards, with a layer above it for the effects of found pairs.
  buildMemoryBoard(screen, {28, 560, 1024, 1340});
  GameObject* effects = node(screen, "effects");
  game->effects = Ref<GameObject>(effects);

  // The last pair: a short word of praise while the results screen is on its way.
  GameObject* dialogs = canvas(world, "DialogCanvas", 10);
  Image* done = dialogCard(dialogs, "AllPairsPanel", 660, "All pairs found!");
  if (GameObject* title = done->gameObject().require("Title")) title->transform().rect.anchoredPosition.y = 200;
  Image* trophy = picture(&done->gameObject(), "Trophy", "glyph_trophy", theme::kGold);
  place(&trophy->gameObject(), {330, 30, 220, 170});
  trophy->gameObject().addComponent<Bob>()->amplitude = 8;
  Text* scoreHeading = label(&done->gameObject(), "ScoreLabel", "Score", theme::kBodySize, theme::kTextMuted, true);
  place(&scoreHeading->gameObject(), {40, 300, 800, 60});
  Text* finalScore = label(&done->gameObject(), "finalScoreText", "0", 120, theme::kPurple, true);
  place(&finalScore->gameObject(), {40, 350, 800, 150});
  Text* onTheWay = label(&done->gameObject(), "Hint", "Off to the results…", theme::kSmallSize, theme::kTextMuted);
  place(&onTheWay->gameObject(), {40, 530, 800, 60});
  game->finalScoreText = Ref<Text>(finalScore);
  game->AllPairsPanel = Ref<GameObject>(done->gameObject().parent());
  done->gameObject().parent()->setActive(false);

  // Leaving a game in progress asks first: its score would be lost (and a coin match's fee).
  GameObject* homeObj = &home->gameObject();
  LeaveGame::Hooks hooks{[&app] { return dummyOpponent(app).active(); }, [game] { game->OnHomeButtonClicked(); }};
  LeaveGame* leave = buildLeaveDialog(dialogs, &game->gameObject(), homeObj,
                                      "The cards you found so far will not count.", std::move(hooks));
  game->LeaveDialog = leave->LeaveDialog;
}


}  // namespace zx

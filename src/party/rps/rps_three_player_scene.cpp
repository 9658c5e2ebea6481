// The scene "RPSGameThreePlayer": the two opponents' cards side by side at the top, each with their face,
// name, points and turn markers; the turn's clock; the arena where both opponents' hands reach in from
// the top corners (each with a tag that says whether they have picked) and the player's from the bottom,
// all revealed together under the coloured result banner; the player's strip and the three hand buttons.
#include "party/rps/rps_three_player_scene.h"

#include "online/departure_screens.h"
#include "online/online_view.h"
#include "party/rps/rps_online_scene_parts.h"
#include "party/rps/rps_online_view.h"
#include "party/rps/rps_three_player.h"
#include "party/rps/rps_view.h"
#include "party/rps/rps_widgets.h"
#include "platform/app/app.h"
#include "platform/ui/builder.h"
#include "shell/screen_components.h"

namespace zx {

namespace {

using namespace ui;

constexpr float kCardWidth = 500, kCardHeight = 216;

// An opponent's card: face, name, points and the row of turn markers.
void buildOpponentCard(GameObject* screen, RPSGameThreePlayer* game, int index, float x) {
  RpsOpponent& o = game->opponent(index);
  std::string n = std::to_string(index + 1);
  Image* c = decor(screen, "Opponent" + n + "Card", Color(255, 255, 255, 38));
  c->cornerRadius = 44;
  place(&c->gameObject(), {x, 30, kCardWidth, kCardHeight});
  GameObject* card = &c->gameObject();
  Image* disc = pillShape(card, "AvatarDisc", Color(255, 255, 255, 230));
  place(&disc->gameObject(), {16, 16, 116, 116});
  Image* avatar = picture(&disc->gameObject(), "Opponent" + n + "Avatar", "avatar_4");
  stretch(&avatar->gameObject(), 9, 9, 9, 9);
  Text* caption = label(card, "Caption", "OPPONENT", 26, Color(255, 255, 255, 190), true);
  place(&caption->gameObject(), {150, 24, 330, 36});
  caption->halign = HAlign::Left;
  Text* name = label(card, "RemotePlayer" + n + "NameText", "", 46, theme::kTextOnDark, true);
  place(&name->gameObject(), {150, 58, 336, 66});
  name->halign = HAlign::Left;
  name->wrap = false;
  name->shadowColor = theme::kTextShadow;
  o.nameText = Ref<Text>(name);
  o.rounds = Ref<GameObject>(roundIndicator(card, "Remote_" + n + "_Player_Rounds", {22, 152, 250, 42}));
  o.scoreText = Ref<Text>(scorePill(card, "RemotePlayer" + n + "ScoreText", {300, 138, 180, 66}, 38));
  auto* face = card->addComponent<AvatarOf>();
  face->name = Ref<Text>(name);
  face->avatar = Ref<Image>(avatar);
  auto* look = card->addComponent<OpponentCardLook>();
  look->game = Ref<RpsOnlineGame>(game);
  look->opponent = index;
  look->caption = Ref<Text>(caption);
}

// One opponent's hand, reaching in from their corner of the arena.
void buildOpponentHand(GameObject* arena, RPSGameThreePlayer* game, int index, Vec2 anchor, float rotation) {
  std::string n = std::to_string(index + 1);
  const float hand = kHandSize * 0.66f;
  Image* img = picture(arena, "remote" + n + "SelectionImage", "hand_rock");
  anchorAt(&img->gameObject(), anchor, {hand, hand});
  img->rotation = rotation;
  img->gameObject().addComponent<HandEntrance>()->from = {index == 0 ? -120.0f : 120.0f, -180};
  game->opponent(index).selectionImage = Ref<Image>(img);
  buildOpponentStatus(arena, game, index, {anchor.x, 0.435f}, rotation);
}

GameObject* buildArena(GameObject* screen, RPSGameThreePlayer* game) {
  GameObject* arena = arenaFloor(screen, {40, 396, 1000, 930});
  buildOpponentHand(arena, game, 0, {0.27f, 0.2f}, 156);
  buildOpponentHand(arena, game, 1, {0.73f, 0.2f}, 204);
  buildLocalHand(arena, game, kHandSize * 0.78f);
  vsBadge(arena, 124, 54);
  return arena;
}

}  // namespace

void buildRpsThreePlayerScene(App& app) {
  World& world = app.world();
  world.create("QuitOnEscapeOrBack")->addComponent<QuitOnEscapeOrBack>();
  GameObject* controllerObj = world.create("RPSGameThreePlayer");
  auto* game = controllerObj->addComponent<RPSGameThreePlayer>();

  GameObject* root = canvas(world, "Canvas", 0);
  GameObject* screen = node(root, "SafeArea");
  screen->addComponent<SafeArea>();
  buildOpponentCard(screen, game, 0, 30);
  buildOpponentCard(screen, game, 1, 550);
  buildTurnClock(screen, game, 268);
  GameObject* arena = buildArena(screen, game);
  buildPickPrompt(arena, game);
  game->WinOrLossImage = Ref<GameObject>(buildTurnResult(arena, game, "WinOrLossImage"));
  game->InternetIssue = Ref<GameObject>(internetIssueBanner(screen, 1240));
  buildPlayerStrip(screen, game);
  buildHandButtons(screen, game);
  game->departures = addPlayerDepartures(app, game);
}

}  // namespace zx

// The scene "RPSGameTwoPlayer": the opponent's strip with their points and turn markers, the turn's clock,
// the arena where the opponent's hand flickers while they think (a tag says whether they have picked)
// and both picks are revealed together under a coloured result banner, the player's strip, and the
// three hand buttons in one group.
#include "party/rps/rps_two_player_scene.h"

#include "online/departure_screens.h"
#include "online/online_view.h"
#include "party/rps/rps_online_scene_parts.h"
#include "party/rps/rps_two_player.h"
#include "party/rps/rps_view.h"
#include "party/rps/rps_widgets.h"
#include "platform/app/app.h"
#include "platform/ui/builder.h"
#include "shell/screen_components.h"

namespace zx {

namespace {

using namespace ui;

// The opponent, with the face their name gets on every online screen.
void buildOpponentStrip(GameObject* screen, RPSGameTwoPlayer* game) {
  Strip other = playerStrip(screen, "OpponentStrip", 36, "OpponentAvatar", "avatar_4", "RemotePlayerNameText", "",
                            "OPPONENT");
  game->RemotePlayerNameText = Ref<Text>(other.name);
  game->RemotePlayerScoreText = Ref<Text>(scorePill(other.object, "RemotePlayerScoreText", {818, 30, 188, 90}));
  game->RemotePlayer_Rounds = Ref<GameObject>(roundIndicator(other.object, "RemotePlayer_Rounds", {552, 51, 256, 48}));
  auto* face = other.object->addComponent<AvatarOf>();
  face->name = Ref<Text>(other.name);
  face->avatar = Ref<Image>(other.avatar);
}

// Who plays whom.
void buildPlayersLine(GameObject* screen, RPSGameTwoPlayer* game) {
  Image* namesPill = pillShape(screen, "Players", theme::kShade.withAlpha(110));
  place(&namesPill->gameObject(), {90, 198, 900, 62});
  Text* me = label(&namesPill->gameObject(), "PlayerName", "", theme::kSmallSize, Color(255, 255, 255, 230), true);
  place(&me->gameObject(), {20, 0, 370, 62});
  me->halign = HAlign::Right;
  me->wrap = false;
  Text* vs = label(&namesPill->gameObject(), "Vs", "VS", theme::kSmallSize, theme::kGold, true);
  place(&vs->gameObject(), {400, 0, 100, 62});
  Text* them = label(&namesPill->gameObject(), "OpponentName", "", theme::kSmallSize, Color(255, 255, 255, 230), true);
  place(&them->gameObject(), {510, 0, 370, 62});
  them->halign = HAlign::Left;
  them->wrap = false;
  game->PlayerName = Ref<Text>(me);
  game->OpponentName = Ref<Text>(them);
}

// The arena: the opponent's hand reaches down from the top, the player's up from the bottom.
GameObject* buildArena(GameObject* screen, RPSGameTwoPlayer* game) {
  GameObject* arena = arenaFloor(screen, {40, 396, 1000, 930});
  const float hand = kHandSize * 0.82f;
  Image* remote = picture(arena, "remoteSelectionImage", "hand_rock");
  anchorAt(&remote->gameObject(), {0.5f, 0.215f}, {hand, hand});
  remote->rotation = 180;
  remote->gameObject().addComponent<HandEntrance>()->from = {0, -200};
  game->remoteSelectionImage = Ref<Image>(remote);
  buildLocalHand(arena, game, hand);
  vsBadge(arena, 124, 54);
  return arena;
}

}  // namespace

void buildRpsTwoPlayerScene(App& app) {
  World& world = app.world();
  world.create("QuitOnEscapeOrBack")->addComponent<QuitOnEscapeOrBack>();
  GameObject* controllerObj = world.create("RPSGameTwoPlayer");
  auto* game = controllerObj->addComponent<RPSGameTwoPlayer>();

  GameObject* root = canvas(world, "Canvas", 0);
  GameObject* screen = node(root, "SafeArea");
  screen->addComponent<SafeArea>();
  buildOpponentStrip(screen, game);
  buildPlayersLine(screen, game);
  buildTurnClock(screen, game, 268);
  GameObject* arena = buildArena(screen, game);
  buildOpponentStatus(arena, game, 0, {0.83f, 0.1f}, 180);
  buildPickPrompt(arena, game);
  game->WinOrLoss = Ref<GameObject>(buildTurnResult(arena, game, "WinOrLoss"));
  game->InternetIssue = Ref<GameObject>(internetIssueBanner(screen, 1240));
  buildPlayerStrip(screen, game);
  buildHandButtons(screen, game);
  game->departures = addPlayerDepartures(app, game);
}

}  // namespace zx

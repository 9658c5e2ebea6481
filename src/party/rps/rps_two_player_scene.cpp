// The scene "RPSGameTwoPlayer": the opponent's strip with their points and turn markers, the turn's clock,
// the arena where the opponent's hand flickers while they think (a tag says whether they have picked)
// and both picks are revealed together under a coloured result banner, the player's strip, and the
// three hand buttons in one group.
#include "party/rps/rps_two_player_scene.h"

#include "party/rps/rps_art.h"
#include "online/departure_screens.h"
#include "online/online_view.h"
#include "party/rps/rps_two_player.h"
#include "party/rps/rps_two_player_view.h"
#include "party/rps/rps_view.h"
#include "party/rps/rps_widgets.h"
#include "platform/app/app.h"
#include "platform/ui/builder.h"
#include "platform/ui/motion.h"
#include "shell/scene_names.h"
#include "shell/screen_components.h"

namespace zx {

namespace {

using namespace ui;

// A pill with a star and a score label, on a player's strip.
Text* scorePill(GameObject* strip, const std::string& labelName) {
  Image* pill = pillShape(strip, labelName + "Pill", theme::kShade);
  place(&pill->gameObject(), {818, 30, 188, 90});
  Image* star = picture(&pill->gameObject(), "Star", "glyph_star", theme::kGold);
  place(&star->gameObject(), {14, 19, 52, 52});
  Text* score = label(&pill->gameObject(), labelName, "0", 44, theme::kGold, true);
  place(&score->gameObject(), {66, 8, 110, 74});
  score->wrap = false;
  return score;
}

// The opponent, with the face their name gets on every online screen.
void buildOpponentStrip(GameObject* screen, RPSGameTwoPlayer* game) {
  Strip other = playerStrip(screen, "OpponentStrip", 36, "OpponentAvatar", "avatar_4", "RemotePlayerNameText", "",
                            "OPPONENT");
  game->RemotePlayerNameText = Ref<Text>(other.name);
  game->RemotePlayerScoreText = Ref<Text>(scorePill(other.object, "RemotePlayerScoreText"));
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

// The turn and its clock.
void buildTurnClock(GameObject* screen, RPSGameTwoPlayer* game) {
  Text* turnCaption = label(screen, "TurnCaption", "TURN", 30, Color(255, 255, 255, 190), true);
  place(&turnCaption->gameObject(), {44, 276, 100, 56});
  turnCaption->halign = HAlign::Left;
  Text* turn = label(screen, "TurnText", "0", theme::kHeadingSize, theme::kTextOnDark, true);
  place(&turn->gameObject(), {140, 268, 60, 70});
  turn->shadowColor = theme::kTextShadow;
  game->TurnText = Ref<Text>(turn);
  Text* ofTurns = label(screen, "TurnOf", "/ 5", 34, Color(255, 255, 255, 170), true);
  place(&ofTurns->gameObject(), {200, 276, 90, 56});
  ofTurns->halign = HAlign::Left;
  Text* time = label(screen, "TimeText", "20.0 SECONDS", theme::kBodySize, theme::kGold, true);
  placeCentred(&time->gameObject(), {600, 270, 440, 66});
  time->halign = HAlign::Right;
  time->shadowColor = theme::kTextShadow;
  game->TimeText = Ref<Text>(time);
  Image* track = pillShape(screen, "TimerTrack", theme::kShade);
  track->outlineColor = Color(255, 255, 255, 60);
  track->outlineWidth = 3;
  place(&track->gameObject(), {40, 344, 1000, 32});
  Image* fill = pillShape(&track->gameObject(), "TimerFillImage", theme::kGreen);
  fill->gradientBottom = theme::kGreenDark;
  // The controller sets the right anchor: the bar fills from the left as the turn's time runs out.
  auto& fl = fill->gameObject().transform().rect;
  fl.anchorMin = {0, 0};
  fl.anchorMax = {0, 1};
  fl.sizeDelta = {0, 0};
  game->TimerFillImage = Ref<Image>(fill);
  auto* clock = track->gameObject().addComponent<TurnClockLook>();
  clock->fill = Ref<Image>(fill);
  clock->time = Ref<Text>(time);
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
  Image* local = picture(arena, "localSelectionImage", "hand_rock");
  anchorAt(&local->gameObject(), {0.5f, 0.79f}, {hand, hand});
  local->gameObject().addComponent<HandEntrance>()->from = {0, 220};
  game->localSelectionImage = Ref<Image>(local);
  vsBadge(arena, 124, 54);
  return arena;
}

// What the opponent is doing, beside their hand.
void buildOpponentStatus(GameObject* arena, RPSGameTwoPlayer* game) {
  Image* tag = pillShape(arena, "OpponentStatus", theme::kPurple);
  tag->gradientBottom = theme::kPurpleDark;
  tag->shadowColor = theme::kSoftShadow;
  tag->shadowBlur = 14;
  anchorAt(&tag->gameObject(), {0.83f, 0.1f}, {300, 76});
  Text* tagText = label(&tag->gameObject(), "Text", "", 34, theme::kTextOnDark, true);
  place(&tagText->gameObject(), {34, 0, 240, 76});
  tagText->halign = HAlign::Left;
  tagText->wrap = false;
  auto* status = arena->addComponent<OpponentStatus>();
  status->game = Ref<RPSGameTwoPlayer>(game);
  status->tag = Ref<Image>(tag);
  status->text = Ref<Text>(tagText);
}

// The prompt in the player's half while a pick is awaited.
void buildPickPrompt(GameObject* arena, RPSGameTwoPlayer* game) {
  Text* prompt = label(arena, "PickPrompt", "Pick a hand!", theme::kTitleSize, theme::kTextOnDark, true);
  anchorAt(&prompt->gameObject(), {0.5f, 0.79f}, {900, 120});
  prompt->shadowColor = theme::kTextShadow;
  prompt->gameObject().setActive(false);
  auto* pickPrompt = arena->addComponent<PickPrompt>();
  pickPrompt->game = Ref<RPSGameTwoPlayer>(game);
  pickPrompt->prompt = Ref<GameObject>(&prompt->gameObject());
}

// The turn result across the middle, between the two hands: its first child is the result text on a
// ribbon in the result's colour; a badge and a line say more.
void buildTurnResult(GameObject* arena, RPSGameTwoPlayer* game) {
  Image* panel = card(arena, "WinOrLoss");
  GameObject* p = &panel->gameObject();
  anchorAt(p, {0.5f, 0.5f}, {820, 240});
  p->addComponent<Appear>();
  auto [band, resultText] = resultRibbon(p, {20, 20, 780, 140}, theme::kPurple);
  band->gradientBottom = theme::kPurpleDark;
  Text* line = label(p, "ResultLine", "", theme::kSmallSize, theme::kTextMuted, true);
  place(&line->gameObject(), {20, 166, 780, 60});
  Image* resultBadge = picture(p, "ResultBadge", "result_draw");
  place(&resultBadge->gameObject(), {-70, -60, 170, 170});
  resultBadge->gameObject().addComponent<Bob>()->amplitude = 5;
  auto* look = p->addComponent<TurnResultLook>();
  look->game = Ref<RPSGameTwoPlayer>(game);
  look->band = Ref<Image>(band);
  look->badge = Ref<Image>(resultBadge);
  look->line = Ref<Text>(line);
  game->WinOrLoss = Ref<GameObject>(p);
  p->setActive(false);
}

// The player.
void buildPlayerStrip(GameObject* screen, RPSGameTwoPlayer* game) {
  Strip mine = playerStrip(screen, "PlayerStrip", 1345, "YourAvatar", "avatar_guest", "MyPlayerNameText", "", "YOU");
  game->MyPlayerNameText = Ref<Text>(mine.name);
  game->MyPlayerScoreText = Ref<Text>(scorePill(mine.object, "MyPlayerScoreText"));
  game->LocalPlayer_Rounds = Ref<GameObject>(roundIndicator(mine.object, "LocalPlayer_Rounds", {552, 51, 256, 48}));
}

// The three hand buttons, children 0 to 2 of one group that opens and closes them together. The chosen
// one gets a tick.
void buildHandButtons(GameObject* screen, RPSGameTwoPlayer* game) {
  GameObject* group = node(screen, "ButtonCanvasGroup");
  game->ButtonCanvasGroup = Ref<CanvasGroup>(group->addComponent<CanvasGroup>());
  auto [rock, paper, scissors] = handButtons(group, {"OnClickRock", "OnClickPaper", "OnClickScissors"});
  rock->onClick.subscribe([game] { game->OnClickRock(); });
  paper->onClick.subscribe([game] { game->OnClickPaper(); });
  scissors->onClick.subscribe([game] { game->OnClickScissors(); });
  game->Rock_Button_Image = Ref<Image>(rock->gameObject().getComponent<Image>());
  game->Paper_Button_Image = Ref<Image>(paper->gameObject().getComponent<Image>());
  game->Scissor_Button_Image = Ref<Image>(scissors->gameObject().getComponent<Image>());
  game->Pink_button_Sprite = kRpsTilePink;
  game->purple_button_Sprite = kRpsTilePurple;
  for (Button* b : {rock, paper, scissors}) {
    Image* mark = pillShape(&b->gameObject(), "Picked", theme::kGreen);
    mark->gradientBottom = theme::kGreenDark;
    mark->outlineColor = theme::kCard;
    mark->outlineWidth = 6;
    place(&mark->gameObject(), {kHandButtonWidth - 88, -18, 96, 96});
    Image* tick = picture(&mark->gameObject(), "Icon", "glyph_check");
    stretch(&tick->gameObject(), 22, 22, 22, 22);
    mark->gameObject().setActive(false);
    auto* picked = b->gameObject().addComponent<PickedMark>();
    picked->face = Ref<Image>(b->gameObject().getComponent<Image>());
    picked->chosenSprite = kRpsTilePink;
    picked->mark = Ref<GameObject>(&mark->gameObject());
  }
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
  buildTurnClock(screen, game);
  GameObject* arena = buildArena(screen, game);
  buildOpponentStatus(arena, game);
  buildPickPrompt(arena, game);
  buildTurnResult(arena, game);
  game->InternetIssue = Ref<GameObject>(internetIssueBanner(screen, 1240));
  buildPlayerStrip(screen, game);
  buildHandButtons(screen, game);
  game->departures = addPlayerDepartures(app, game);
}

}  // namespace zx

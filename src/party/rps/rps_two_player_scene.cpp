// The scene "RPSGameTwoPlayer": the opponent's strip with their points and turn markers, the turn's clock,
// the arena where the opponent's hand flickers while they think and both picks are revealed together,
// the player's strip, and the three hand buttons in one group.
#include "party/rps/rps_two_player_scene.h"

#include "party/rps/rps_art.h"
#include "party/rps/rps_two_player.h"
#include "party/rps/rps_widgets.h"
#include "platform/core/app.h"
#include "platform/ui/builder.h"
#include "platform/ui/motion.h"
#include "shell/scene_names.h"
#include "shell/screen_components.h"

namespace zx {

namespace {

using namespace ui;

// A pill with a star and a score label, on a player's strip.
Text* scorePill(GameObject* strip, const std::string& labelName) {
  Image* pill = image(strip, labelName + "Pill", Color(20, 8, 60, 120));
  pill->cornerRadius = theme::kPillRadius;
  pill->raycastTarget = false;
  place(&pill->gameObject(), {860, 30, 146, 90});
  Image* star = picture(&pill->gameObject(), "Star", "glyph_star", theme::kGold);
  place(&star->gameObject(), {8, 17, 56, 56});
  Text* score = label(&pill->gameObject(), labelName, "0", 40, theme::kGold, true);
  place(&score->gameObject(), {60, 8, 80, 74});
  return score;
}

// The no-internet banner of the game screens.
GameObject* internetBanner(GameObject* parent) {
  Image* banner = image(parent, "InternetIssue", theme::kRed);
  banner->gradientBottom = theme::kRedDark;
  banner->cornerRadius = theme::kPillRadius;
  banner->raycastTarget = false;
  place(&banner->gameObject(), {140, 1240, 800, 100});
  Image* wifi = picture(&banner->gameObject(), "Icon", "glyph_wifi_off");
  place(&wifi->gameObject(), {30, 12, 76, 76});
  Text* t = label(&banner->gameObject(), "Text", "No internet connection", theme::kBodySize, theme::kTextOnDark, true);
  place(&t->gameObject(), {120, 0, 650, 100});
  banner->gameObject().setActive(false);
  return &banner->gameObject();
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

  // The opponent.
  Strip other = playerStrip(screen, "OpponentStrip", 36, "OpponentAvatar", "avatar_4", "RemotePlayerNameText", "",
                            "OPPONENT");
  game->RemotePlayerNameText = Ref<Text>(other.name);
  game->RemotePlayerScoreText = Ref<Text>(scorePill(other.object, "RemotePlayerScoreText"));
  game->RemotePlayer_Rounds = Ref<GameObject>(roundIndicator(other.object, "RemotePlayer_Rounds", {540, 51, 290, 48}));

  // Who plays whom, the turn and its clock.
  Text* me = label(screen, "PlayerName", "", theme::kSmallSize, Color(255, 255, 255, 220), true);
  place(&me->gameObject(), {40, 200, 420, 50});
  me->halign = HAlign::Right;
  Text* vs = label(screen, "Vs", "vs", theme::kSmallSize, theme::kGold, true);
  place(&vs->gameObject(), {470, 200, 140, 50});
  Text* them = label(screen, "OpponentName", "", theme::kSmallSize, Color(255, 255, 255, 220), true);
  place(&them->gameObject(), {620, 200, 420, 50});
  them->halign = HAlign::Left;
  game->PlayerName = Ref<Text>(me);
  game->OpponentName = Ref<Text>(them);
  Text* turnCaption = label(screen, "TurnCaption", "TURN", 28, Color(255, 255, 255, 190), true);
  place(&turnCaption->gameObject(), {40, 258, 120, 40});
  Text* turn = label(screen, "TurnText", "0", theme::kHeadingSize, theme::kTextOnDark, true);
  place(&turn->gameObject(), {160, 248, 80, 60});
  game->TurnText = Ref<Text>(turn);
  Text* time = label(screen, "TimeText", "20.0 SECONDS", theme::kBodySize, theme::kGold, true);
  place(&time->gameObject(), {640, 250, 400, 60});
  time->halign = HAlign::Right;
  time->shadowColor = theme::kTextShadow;
  game->TimeText = Ref<Text>(time);
  Image* track = image(screen, "TimerTrack", Color(255, 255, 255, 50));
  track->cornerRadius = theme::kPillRadius;
  track->raycastTarget = false;
  place(&track->gameObject(), {40, 318, 1000, 28});
  Image* fill = image(&track->gameObject(), "TimerFillImage", theme::kGold);
  fill->gradientBottom = theme::kRed;
  fill->cornerRadius = theme::kPillRadius;
  fill->raycastTarget = false;
  auto& fl = fill->gameObject().transform().rect;
  fl.anchorMin = {0, 0};
  fl.anchorMax = {0, 1};
  fl.sizeDelta = {0, 0};
  game->TimerFillImage = Ref<Image>(fill);

  // The arena.
  Image* arenaFloor = picture(screen, "Arena", kRpsArena);
  arenaFloor->preserveAspect = false;
  place(&arenaFloor->gameObject(), {40, 370, 1000, 950});
  GameObject* arena = &arenaFloor->gameObject();
  Image* remote = picture(arena, "remoteSelectionImage", "hand_rock");
  anchorAt(&remote->gameObject(), {0.5f, 0.25f}, {kHandSize * 0.9f, kHandSize * 0.9f});
  remote->rotation = 180;  // the opponent reaches down from the top
  game->remoteSelectionImage = Ref<Image>(remote);
  Image* local = picture(arena, "localSelectionImage", "hand_rock");
  anchorAt(&local->gameObject(), {0.5f, 0.76f}, {kHandSize * 0.9f, kHandSize * 0.9f});
  game->localSelectionImage = Ref<Image>(local);
  Image* badge = image(arena, "VsBadge", theme::kGold);
  badge->gradientBottom = theme::kGoldDark;
  badge->cornerRadius = theme::kPillRadius;
  badge->raycastTarget = false;
  anchorAt(&badge->gameObject(), {0.5f, 0.5f}, {120, 120});
  Text* vsText = label(&badge->gameObject(), "Text", "VS", 52, theme::kTextOnDark, true);
  vsText->shadowColor = theme::kTextShadow;
  badge->gameObject().addComponent<Bob>()->amplitude = 6;

  // The turn result: its first child is the result text on a ribbon.
  Image* panel = card(arena, "WinOrLoss");
  GameObject* p = &panel->gameObject();
  anchorAt(p, {0.5f, 0.5f}, {760, 300});
  p->addComponent<Appear>();
  GameObject* ribbon = node(p, "ResultText");
  stretch(ribbon, 24, 24, 24, 24);
  Image* band = ribbon->addComponent<Image>();
  band->color = theme::kPurple;
  band->gradientBottom = theme::kPurpleDark;
  band->cornerRadius = 40;
  band->raycastTarget = false;
  Text* resultText = ribbon->addComponent<Text>();
  resultText->fontSize = 96;
  resultText->bold = true;
  resultText->color = theme::kTextOnDark;
  resultText->shadowColor = theme::kTextShadow;
  game->WinOrLoss = Ref<GameObject>(p);
  p->setActive(false);

  game->InternetIssue = Ref<GameObject>(internetBanner(screen));

  // The player.
  Strip mine = playerStrip(screen, "PlayerStrip", 1345, "YourAvatar", "avatar_guest", "MyPlayerNameText", "", "YOU");
  game->MyPlayerNameText = Ref<Text>(mine.name);
  game->MyPlayerScoreText = Ref<Text>(scorePill(mine.object, "MyPlayerScoreText"));
  game->LocalPlayer_Rounds = Ref<GameObject>(roundIndicator(mine.object, "LocalPlayer_Rounds", {540, 51, 290, 48}));

  // The three hand buttons, children 0 to 2 of one group that opens and closes them together.
  GameObject* group = node(screen, "ButtonCanvasGroup");
  game->ButtonCanvasGroup = Ref<CanvasGroup>(group->addComponent<CanvasGroup>());
  const float w = 316, h = 330, gap = 26, x0 = (1080 - 3 * w - 2 * gap) / 2, y = 1540;
  Button* rock = handButton(group, "OnClickRock", "Rock", "hand_rock", {x0, y, w, h});
  Button* paper = handButton(group, "OnClickPaper", "Paper", "hand_paper", {x0 + w + gap, y, w, h});
  Button* scissors = handButton(group, "OnClickScissors", "Scissors", "hand_scissors", {x0 + 2 * (w + gap), y, w, h});
  rock->onClick.subscribe([game] { game->OnClickRock(); });
  paper->onClick.subscribe([game] { game->OnClickPaper(); });
  scissors->onClick.subscribe([game] { game->OnClickScissors(); });
  game->Rock_Button_Image = Ref<Image>(rock->gameObject().getComponent<Image>());
  game->Paper_Button_Image = Ref<Image>(paper->gameObject().getComponent<Image>());
  game->Scissor_Button_Image = Ref<Image>(scissors->gameObject().getComponent<Image>());
  game->Pink_button_Sprite = kRpsTilePink;
  game->purple_button_Sprite = kRpsTilePurple;
}

void addRpsTwoPlayerScene(SceneRegistry& registry) { registry.add(scene::kRpsTwo, buildRpsTwoPlayerScene); }

}  // namespace zx

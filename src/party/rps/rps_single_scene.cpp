// The scene "RPSGameSinglePlayer": the opponent's strip at the top, the arena where both hands are
// thrown (the computer's from above, mirrored, the player's from below), the player's strip, and the
// three hand buttons.
#include "party/rps/rps_single_scene.h"

#include "online/dummy_player.h"
#include "party/rps/animation_controller.h"
#include "party/rps/input_controller.h"
#include "party/rps/rps_art.h"
#include "party/rps/rps_game_single_player.h"
#include "party/rps/rps_view.h"
#include "party/rps/rps_widgets.h"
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

// A side's points: a star and the number on a dark pill at `x` of its strip; returns the number's label.
Text* scorePill(GameObject* strip, const std::string& name, const std::string& labelName, float x) {
  // Here the pill has a fixed size of 160 by 90, and the star's offset of 17 centres its 56 units
  // in that height.
  Image* pill = pillShape(strip, name, theme::kShade);
  place(&pill->gameObject(), {x, 30, 160, 90});
  Image* star = picture(&pill->gameObject(), "Star", "glyph_star", theme::kGold);
  place(&star->gameObject(), {10, 17, 56, 56});
  Text* points = label(&pill->gameObject(), labelName, "0", 44, theme::kGold, true);
  place(&points->gameObject(), {64, 8, 84, 74});
  points->wrap = false;
  return points;
}

}  // namespace

// Creates the controllers first, because the widgets made afterwards are stored in their fields as
// they are built. The screen follows from top to bottom, and the leave dialog comes last on a
// canvas of its own.
void buildRpsSingleScene(App& app) {
  World& world = app.world();
  GameObject* controllerObj = world.create("RPSGameSinglePlayer");
  auto* game = controllerObj->addComponent<RPSGameSinglePlayer>();
  auto* animation = controllerObj->addComponent<AnimationController>();
  auto* input = controllerObj->addComponent<InputController>();
  // The three controllers share one object but find each other through these Refs: input reaches
  // both the game and the animation, and the game reaches the animation.
  game->animationController = Ref<AnimationController>(animation);
  input->animationController = Ref<AnimationController>(animation);
  input->gameplayController = Ref<RPSGameSinglePlayer>(game);

  GameObject* root = canvas(world, "Canvas", 0);
  GameObject* screen = node(root, "SafeArea");
  screen->addComponent<SafeArea>();

  // The way out, and the opponent beside it: the computer, or the dummy standing in for an online player.
  Button* home = iconButton(screen, "OpenLeaveDialog", "glyph_home");
  place(&home->gameObject(), {30, 51, 120, 120});
  keepToTop(&home->gameObject());
  Strip cpu = playerStrip(screen, "OpponentStrip", 36, "playerIcon", "glyph_robot", "playerName", "Computer",
                          "OPPONENT");
  // Replaces the position playerStrip chose: the home button ends at 150, so the strip starts at
  // 170 and is narrowed to 880.
  place(cpu.object, {170, 36, 880, 150});
  keepToTop(cpu.object);
  // The name is kept short and on one line, since the markers take 420 to 690 of this strip and
  // the score pill 702 to 862.
  if (GameObject* n = cpu.name ? &cpu.name->gameObject() : nullptr) n->transform().rect.sizeDelta.x = 250;
  cpu.name->wrap = false;
  // Receives the strip's own avatar and name label, so whoever stands in as opponent appears in
  // the strip without further widgets.
  auto* dummy = controllerObj->addComponent<SetDummyPlayer>();
  dummy->playerIcon = Ref<Image>(cpu.avatar);
  dummy->playerName = Ref<Text>(cpu.name);
  game->CPURoundIndicator = Ref<GameObject>(roundIndicator(cpu.object, "CPURoundIndicator", {420, 53, 270, 44}));
  game->cpuScoreTxt = Ref<Text>(scorePill(cpu.object, "CPUScore", "cpuScoreTxt", 702));

  Text* round = label(screen, "RoundText", "Round 1 of 5", theme::kBodySize, theme::kTextOnDark, true);
  place(&round->gameObject(), {240, 200, 600, 64});
  round->shadowColor = theme::kTextShadow;
  keepToTop(&round->gameObject());

  // The arena.
  GameObject* arena = arenaFloor(screen, {40, 280, 1000, 1040});
  // Each side's hands get a parent of their own, so that the animation controller can be handed a
  // whole side as one object.
  GameObject* cpuHands = node(arena, "CPUHands");
  GameObject* playerHands = node(arena, "PlayerHands");
  // All six hands are built up front, three a side. The last argument is true for the computer's
  // hands and false for the player's.
  game->CPU_rock = Ref<GameObject>(thrownHand(cpuHands, "CPU_rock", "hand_rock", true));
  game->CPU_paper = Ref<GameObject>(thrownHand(cpuHands, "CPU_paper", "hand_paper", true));
  game->CPU_scissors = Ref<GameObject>(thrownHand(cpuHands, "CPU_scissors", "hand_scissors", true));
  game->Player_rock = Ref<GameObject>(thrownHand(playerHands, "Player_rock", "hand_rock", false));
  game->Player_paper = Ref<GameObject>(thrownHand(playerHands, "Player_paper", "hand_paper", false));
  game->Player_scissors = Ref<GameObject>(thrownHand(playerHands, "Player_scissors", "hand_scissors", false));
  vsBadge(arena, 130, 56);

  // The field names do not tell the sides apart clearly: playerChoiceHandlerAnimation takes the
  // player's hands and choiceAnimation the computer's.
  animation->playerChoiceHandlerAnimation = Ref<GameObject>(playerHands);
  animation->choiceAnimation = Ref<GameObject>(cpuHands);

  Text* prompt = label(arena, "PickPrompt", "Pick a hand!", theme::kTitleSize, theme::kTextOnDark, true);
  // Three quarters of the way down, in the player's half of the arena.
  anchorAt(&prompt->gameObject(), {0.5f, 0.75f}, {900, 120});
  prompt->shadowColor = theme::kTextShadow;

  // The turn result: its first child is the result text; the recap shows both picks.
  Image* panel = card(arena, "ResultPanel");
  GameObject* p = &panel->gameObject();
  anchorAt(p, {0.5f, 0.5f}, {800, 620});
  p->addComponent<Appear>();
  // The result text sits on a coloured ribbon drawn by the same object, below the text.
  auto [band, resultText] = resultRibbon(p, {24, 24, 752, 170}, theme::kGold);
  Image* resultPicture = picture(p, "WinOrLossImage", "result_draw");
  // The recap is symmetric about the middle of the 800 wide panel: the player's pick covers 70 to
  // 270, the result picture 290 to 510 and the computer's pick 530 to 730.
  place(&resultPicture->gameObject(), {290, 200, 220, 220});
  game->WinOrLossImage = Ref<Image>(resultPicture);
  Image* playerPick = picture(p, "PlayerPick", "");
  place(&playerPick->gameObject(), {70, 250, 200, 200});
  Image* cpuPick = picture(p, "CPUPick", "");
  place(&cpuPick->gameObject(), {530, 250, 200, 200});
  Text* you = label(p, "PlayerPickCaption", "You", theme::kSmallSize, theme::kTextMuted, true);
  place(&you->gameObject(), {70, 460, 200, 50});
  Text* them = label(p, "CPUPickCaption", "Them", theme::kSmallSize, theme::kTextMuted, true);
  place(&them->gameObject(), {530, 460, 200, 50});
  Text* next = label(p, "NextHint", "Next round is coming…", theme::kSmallSize, theme::kTextMuted);
  place(&next->gameObject(), {40, 530, 720, 60});
  // TurnRecap gets both pick pictures, the ribbon and the result text. It also gets the opponent's
  // name label from the strip and the "Them" caption under their pick, so the two can be kept in
  // agreement.
  auto* recap = p->addComponent<TurnRecap>();
  recap->game = Ref<RPSGameSinglePlayer>(game);
  recap->playerPick = Ref<Image>(playerPick);
  recap->cpuPick = Ref<Image>(cpuPick);
  recap->band = Ref<Image>(band);
  recap->resultText = Ref<Text>(resultText);
  recap->opponentName = Ref<Text>(cpu.name);
  recap->opponentCaption = Ref<Text>(them);
  // The game holds the panel before it is switched off, and this Ref is how it can bring it back.
  game->ResultPanel = Ref<GameObject>(p);
  p->setActive(false);

  // The player, with the rounds and points won so far, as the computer's are shown.
  Strip me = playerStrip(screen, "PlayerStrip", 1345, "YourAvatar", "avatar_guest", "YourName", displayName(app), "YOU");
  keepToBottom(me.object);
  me.name->wrap = false;
  if (GameObject* n = &me.name->gameObject()) n->transform().rect.sizeDelta.x = 380;
  // The markers end at 822, twenty units before the score pill at 842. They have the same size as
  // the computer's, so the two strips read alike.
  game->PlayerRoundIndicator = Ref<GameObject>(roundIndicator(me.object, "PlayerRoundIndicator", {552, 53, 270, 44}));
  game->playerScoreTxt = Ref<Text>(scorePill(me.object, "PlayerScore", "playerScoreTxt", 842));

  // The three hand buttons.
  auto [rock, paper, scissors] = handButtons(screen, {"Rock", "Paper", "Scissors"});
  // Tied to the bottom like the player's strip, while the home button, the opponent's strip and
  // the round text are kept to the top.
  for (Button* b : {rock, paper, scissors}) keepToBottom(&b->gameObject());
  game->RockButton = Ref<Button>(rock);
  game->PaperButton = Ref<Button>(paper);
  game->ScissorButton = Ref<Button>(scissors);
  game->Pink_Button_Sprite = kRpsTilePink;
  game->Purple_Button_Sprite = kRpsTilePurple;
  // One handler serves all three buttons and is not told which was pressed. It holds a plain
  // pointer, so the input controller must live as long as the buttons.
  for (Button* b : {rock, paper, scissors}) b->onClick.subscribe([input] { input->GetChoice(); });

  // The view sits on the controller's object, not on the prompt, so hiding the prompt does not
  // switch off the component that holds it.
  auto* view = controllerObj->addComponent<RpsArenaView>();
  view->game = Ref<RPSGameSinglePlayer>(game);
  view->roundText = Ref<Text>(round);
  view->pickPrompt = Ref<GameObject>(&prompt->gameObject());

  // The dialog canvas is given order 10 against 0 for the main one, so that the dialog lies over
  // the game.
  GameObject* dialogs = canvas(world, "DialogCanvas", 10);
  // The home button is passed in as the control that opens the dialog, along with the controller's
  // object and the way of leaving that suits a game against the dummy.
  buildLeaveDialog(dialogs, controllerObj, &home->gameObject(), "The rounds played so far will not count.",
                   leaveAgainstTheDummy(app));
}


}  // namespace zx

#include "party/rps/rps_game_single_player.h"

#include "online/dummy_player.h"
#include "party/rps/animation_controller.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "services/analytics_manager.h"
#include "shell/audio_manager.h"
#include "shell/player_profile.h"
#include "shell/scene_names.h"

namespace zx {

namespace {
void playSound(App& app, const std::string& name) {
  if (auto* a = AudioManager::instance(app)) a->Play(name);
}

bool shown(const Ref<GameObject>& o) { return o && o->activeSelf(); }
}  // namespace

void RPSGameSinglePlayer::start() {
  app().prefs().setInt("PlayedRPS", 1);
  TurnsCompleted = 0;
  TotalTurns = 5;
  EnableRPSButtons(true);
  if (dummyOpponent(app()).active())
    if (auto* profile = PlayerFabManager::instance(app())) profile->deductEntryFreeCoins();
  logAnalyticsEvent(app(), "RPS_SinglePlayer");
}

Ref<GameObject>& RPSGameSinglePlayer::playerHand(GameChoices c) {
  return c == GameChoices::ROCK ? Player_rock : c == GameChoices::PAPER ? Player_paper : Player_scissors;
}

Ref<GameObject>& RPSGameSinglePlayer::cpuHand(GameChoices c) {
  return c == GameChoices::ROCK ? CPU_rock : c == GameChoices::PAPER ? CPU_paper : CPU_scissors;
}

void RPSGameSinglePlayer::SetChoices(GameChoices gameChoices) {
  playSound(app(), "RPSTap");
  if (gameChoices == GameChoices::ROCK || gameChoices == GameChoices::PAPER || gameChoices == GameChoices::SCISSORS) {
    player_Choice = gameChoices;
    Ref<ui::Button>& button = gameChoices == GameChoices::ROCK    ? RockButton
                              : gameChoices == GameChoices::PAPER ? PaperButton
                                                                  : ScissorButton;
    if (button)
      if (auto* face = button->gameObject().getComponent<ui::Image>()) face->sprite = Pink_Button_Sprite;
    show(playerHand(gameChoices), true);
  }
  SetOpponentChoice();
  DetermineWinner();
  // The hands just thrown (always the computer's, the player's too for a real pick) are put down again.
  startRoutine(ActiveandDeactiveRock_Paper_Scissors());
}

void RPSGameSinglePlayer::SetOpponentChoice() {
  opponent_Choice = choiceFromDraw(app().random().range(0, 3));
  show(cpuHand(opponent_Choice), true);
}

void RPSGameSinglePlayer::setResultText(const std::string& text) {
  if (!ResultPanel || ResultPanel->childCount() == 0) return;
  if (auto* t = ResultPanel->child(0)->getComponent<ui::Text>()) t->text = text;
}

void RPSGameSinglePlayer::DetermineWinner() {
  auto picture = [this](const std::string& sprite) {
    if (WinOrLossImage) WinOrLossImage->sprite = sprite;
  };
  switch (judgeTurn(player_Choice, opponent_Choice)) {
    case TurnOutcome::Draw:
      picture(SpriteDraw);
      setResultText("Draw");
      break;
    case TurnOutcome::PlayerWins:
      picture(SpriteWin);
      setResultText("You Win");
      score += kPointsPerTurn;
      break;
    case TurnOutcome::OpponentWins:
      picture(SpriteLose);
      setResultText("You Lose");
      cpuScore += kPointsPerTurn;
      if (cpuScoreTxt) cpuScoreTxt->text = std::to_string(cpuScore);
      break;
    case TurnOutcome::None:
      return;  // no pick yet: no result and no new turn
  }
  startRoutine(DisplayWinnerAndRestart());
}

void RPSGameSinglePlayer::EnableRPSButtons(bool Choice) {
  for (auto* b : {&RockButton, &PaperButton, &ScissorButton}) {
    if (!*b) continue;
    (*b)->interactable = Choice;
    if (Choice)
      if (auto* face = (*b)->gameObject().getComponent<ui::Image>()) face->sprite = Purple_Button_Sprite;
  }
}

Routine RPSGameSinglePlayer::DisplayWinnerAndRestart() {
  EnableRPSButtons(false);
  co_await waitSeconds(2);
  const std::string shownPicture = WinOrLossImage ? WinOrLossImage->sprite : "";
  if (shownPicture == SpriteDraw) playSound(app(), "RPSDraw");
  else if (shownPicture == SpriteWin) playSound(app(), "RPSWin");
  else if (shownPicture == SpriteLose) playSound(app(), "RPSLoose");
  show(ResultPanel, true);
  co_await waitSeconds(2);
  EnableRPSButtons(true);
  show(ResultPanel, false);
  if (animationController) animationController->ResetAnimations();
  ++TurnsCompleted;
  logLine("TurnsCompleted" + std::to_string(TurnsCompleted));
  Ref<GameObject>* rows[] = {&PlayerRoundIndicator, &CPURoundIndicator};
  for (Ref<GameObject>* row : rows)
    if (*row)
      if (GameObject* marker = (*row)->child(size_t(Indicatornumber)))
        if (auto* img = marker->getComponent<ui::Image>()) img->sprite = RoundComplete_Sprite;
  ++Indicatornumber;
  if (TurnsCompleted >= TotalTurns) {
    Prefs& prefs = app().prefs();
    prefs.setInt("RPSPlayerScore", score);
    prefs.setInt("RPSCPUScore", cpuScore);
    logLine("Player Score : " + std::to_string(score));
    logLine("CPU Score : " + std::to_string(cpuScore));
    app().scenes().load(scene::kWinnersSingle);
  }
}

Routine RPSGameSinglePlayer::ActiveandDeactiveRock_Paper_Scissors() {
  // Each hand that is up stays for half a second and is then put down, player's hands first.
  Ref<GameObject>* hands[] = {&Player_rock, &Player_paper, &Player_scissors, &CPU_rock, &CPU_paper, &CPU_scissors};
  for (Ref<GameObject>* h : hands) {
    if (!shown(*h)) continue;
    co_await waitSeconds(0.5);
    show(*h, false);
  }
}

}  // namespace zx

/*
 * Runs a match against the computer, driven by the player's taps and a pair of timed routines. A
 * pick enters through SetChoices, which raises both hands and scores the turn within the same
 * call; DisplayWinnerAndRestart then reveals the result and either reopens the buttons or stores
 * the scores and loads the results scene. Picks and scores are kept in members that the routine
 * reads again after its waits, so no new pick may land before it has finished with them.
 */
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

// Anything but rock or paper falls through to scissors, NONE included, so SetChoices checks for a
// real hand before calling this.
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
}

void RPSGameSinglePlayer::SetOpponentChoice() {
  opponent_Choice = choiceFromDraw(app().random().range(0, 3));
  show(cpuHand(opponent_Choice), true);
}

void RPSGameSinglePlayer::setResultText(const std::string& text) {
  // The label is the panel's first child; without a panel or a child the text is dropped and the
  // turn carries on.
  if (!ResultPanel || ResultPanel->childCount() == 0) return;
  if (auto* t = ResultPanel->child(0)->getComponent<ui::Text>()) t->text = text;
}

// Points and score labels change at once, while the picture and text are prepared on a panel that
// DisplayWinnerAndRestart shows later. A third win, for example, takes score from 200 to 300 here.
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
      if (playerScoreTxt) playerScoreTxt->text = std::to_string(score);
      break;
    case TurnOutcome::OpponentWins:
      picture(SpriteLose);
      setResultText("You Lose");
      cpuScore += kPointsPerTurn;
      if (cpuScoreTxt) cpuScoreTxt->text = std::to_string(cpuScore);
      break;
    case TurnOutcome::None:
      // No pick yet: no result and no new turn; the computer's hand is put down again.
      startRoutine(ActiveandDeactiveRock_Paper_Scissors());
      return;
  }
  startRoutine(DisplayWinnerAndRestart());
}

// Enabling also puts the purple face back on all three buttons. Disabling leaves the faces alone,
// so the picked button stays pink while its result is shown.
void RPSGameSinglePlayer::EnableRPSButtons(bool Choice) {
  for (auto* b : {&RockButton, &PaperButton, &ScissorButton}) {
    if (!*b) continue;
    (*b)->interactable = Choice;
    if (Choice)
      if (auto* face = (*b)->gameObject().getComponent<ui::Image>()) face->sprite = Purple_Button_Sprite;
  }
}

Routine RPSGameSinglePlayer::DisplayWinnerAndRestart() {
  // Locked for the whole reveal, because player_Choice is judged a second time further down and
  // must still hold this turn's pick.
  EnableRPSButtons(false);
  co_await waitSeconds(2);
  // The sprite set by DetermineWinner doubles as the record of the outcome, so the three result
  // sprite names must differ for the right sound to play.
  const std::string shownPicture = WinOrLossImage ? WinOrLossImage->sprite : "";
  if (shownPicture == SpriteDraw) playSound(app(), "RPSDraw");
  else if (shownPicture == SpriteWin) playSound(app(), "RPSWin");
  else if (shownPicture == SpriteLose) playSound(app(), "RPSLoose");
  show(ResultPanel, true);
  // The two hands stay in the arena until the result card comes over them, then are put down.
  startRoutine(ActiveandDeactiveRock_Paper_Scissors());
  // With one hand up on each side, they go down about 0.5 s and 1 s into this wait, which leaves
  // the arena empty before the buttons reopen.
  co_await waitSeconds(2);
  EnableRPSButtons(true);
  show(ResultPanel, false);
  if (animationController) animationController->ResetAnimations();
  ++TurnsCompleted;
  logLine("TurnsCompleted" + std::to_string(TurnsCompleted));
  // Each side's row counts the rounds it has won: the turn's winner gets its next marker.
  const TurnOutcome outcome = judgeTurn(player_Choice, opponent_Choice);
  // Dividing the points by the points per turn gives the rounds won: 300 / 100 = 3 fills the third
  // marker. A draw fills none but still counts as a completed turn.
  if (outcome == TurnOutcome::PlayerWins) markRoundWon(PlayerRoundIndicator, score / kPointsPerTurn);
  if (outcome == TurnOutcome::OpponentWins) markRoundWon(CPURoundIndicator, cpuScore / kPointsPerTurn);
  ++Indicatornumber;
  if (TurnsCompleted >= TotalTurns) {
    // Stored before the scene load, since the results are read back from these two keys by the
    // singlePlayerResult callback in rps_module.cpp.
    Prefs& prefs = app().prefs();
    prefs.setInt("RPSPlayerScore", score);
    prefs.setInt("RPSCPUScore", cpuScore);
    logLine("Player Score : " + std::to_string(score));
    logLine("CPU Score : " + std::to_string(cpuScore));
    app().scenes().load(scene::kWinnersSingle);
  }
}

void RPSGameSinglePlayer::markRoundWon(const Ref<GameObject>& row, int roundsWon) {
  // roundsWon counts from 1 and children from 0; zero has to stop here, or the subtraction below
  // would wrap to a huge index.
  if (!row || roundsWon <= 0) return;
  if (GameObject* marker = row->child(size_t(roundsWon - 1)))
    if (auto* img = marker->getComponent<ui::Image>()) img->sprite = RoundComplete_Sprite;
}

Routine RPSGameSinglePlayer::ActiveandDeactiveRock_Paper_Scissors() {
  // Each hand that is up stays for half a second and is then put down, player's hands first.
  Ref<GameObject>* hands[] = {&Player_rock, &Player_paper, &Player_scissors, &CPU_rock, &CPU_paper, &CPU_scissors};
  for (Ref<GameObject>* h : hands) {
    // Checked only when this hand's place in the order comes, and a lowered hand costs no wait, so
    // the usual two take 1 s rather than 3 s for six.
    if (!shown(*h)) continue;
    co_await waitSeconds(0.5);
    show(*h, false);
  }
}

}  // namespace zx

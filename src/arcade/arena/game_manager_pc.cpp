/*
 * Moves the arena from player selection through the countdown to play and then to the win panel. A
 * player-count button calls SelectionPlayer, which hands joysticks to balls and starts Goanim;
 * Goanim sets Play when its last step ends, and EnemyManager later calls ShowWinner. gameState is
 * the shared switch that the balls and the chaser cycle read.
 */
#include "arcade/arena/game_manager_pc.h"

#include <algorithm>
#include <string>

#include "arcade/arena/enemy_manager.h"
#include "arcade/arena/joystick.h"
#include "arcade/arena/player_movement.h"
#include "platform/app/app.h"
#include "platform/audio/audio.h"
#include "platform/core/single_instance.h"
#include "platform/ui/text.h"
#include "shell/scene_names.h"

namespace zx::arena {

GameManager_PC* GameManager_PC::instance(App& app) { return instanceOf<GameManager_PC>(app).get(); }

void GameManager_PC::awake() { claimSingleInstance(this, false); }

void GameManager_PC::start() {
  gameState = GameState_PC::PlayerSelection;
  show(SelectionPanel, true);
  show(PlayPanel, false);
  show(WinPanel, false);
}

void GameManager_PC::SelectionPlayer(int players) {
  // The state does not change here: it stays PlayerSelection through the countdown, so the balls
  // stand still until Goanim ends.
  if (gameState != GameState_PC::PlayerSelection) return;
  app().audio().play("AllButtonClick", 0.8f);
  show(PlayPanel, true);
  show(SelectionPanel, false);
  show(WinPanel, false);
  EnemyManager* em = EnemyManager::instance(app());
  humanPlayers = 0;
  for (int i = 0; i < players; ++i) {
    GameObject* stick = ControlParent ? ControlParent->child(size_t(i)) : nullptr;
    PlayerMovement* ball = em ? em->ball(i) : nullptr;
    // Ball i is paired with joystick i, and the first missing one ends the pairing. Balls beyond
    // that point keep the whoisState they had, and humanPlayers counts the pairs really made.
    if (!stick || !ball) break;
    stick->setActive(true);
    ball->whoisState = WhoisState::Player;
    ball->myJoystick = Ref<Joystick>(stick->getComponent<Joystick>());
    ball->playerNumber = i + 1;
    ++humanPlayers;
  }
  if (auto* countdown = world().findComponent<Goanim>(true)) countdown->Begin();
}

void GameManager_PC::ShowWinner(const std::string& name, Color color, int humanIndex) {
  gameState = GameState_PC::Win;
  show(PlayPanel, true);
  show(WinPanel, true);
  show(SelectionPanel, false);
  if (WhoisWinTxt) {
    WhoisWinTxt->text = name;
    WhoisWinTxt->color = color;
  }
  if (winDetail)
    winDetail->text = humanIndex > 0 ? "Player " + std::to_string(humanIndex) + " is the last ball rolling!"
                                     : "A computer ball is the last one rolling.";
  app().audio().play(humanIndex > 0 ? "Victory" : "GameOver", 0.8f);
}

void GameManager_PC::RestartGame() { app().scenes().load(scene::kArena); }

void GameManager_PC::GoToMenu() { app().scenes().load(scene::kMainMenu); }

void Selection_PC::SelectionPlayer() {
  if (GameManager_PC* gm = GameManager_PC::instance(app())) gm->SelectionPlayer(index);
}

void Goanim::Begin() {
  gameObject().setActive(true);
  startRoutine(run());
}

Routine Goanim::run() {
  // Four texts at 0.7 s each put the start of play about 2.8 s after Begin() with the default
  // step.
  for (const char* text : {"3", "2", "1", "GO!"}) {
    if (label) label->text = text;
    shownAt_ = core().time().time();
    app().audio().play(text[0] == 'G' ? "ArenaGo" : "Countdown", 0.8f);
    co_await waitSeconds(step);
  }
  AfterComplateAnim();
}

void Goanim::update() {
  // Each number pops in large and settles.
  if (shownAt_ < 0) return;
  double t = std::min(1.0, (core().time().time() - shownAt_) / 0.3);
  // Eases from 1.6 down to 1 over 0.3 s, fastest at first: halfway, t = 0.5 gives 1.6 - 0.6 * 0.75
  // = 1.15.
  float s = float(1.6 - 0.6 * (1 - (1 - t) * (1 - t)));
  transform().localScale = {s, s, 1};
}

void Goanim::AfterComplateAnim() {
  if (GameManager_PC* gm = GameManager_PC::instance(app())) gm->gameState = GameState_PC::Play;
  gameObject().setActive(false);
}

}  // namespace zx::arena

#pragma once
// The arena's state and panels: choosing the number of players, the play screen with its joysticks and
// the start countdown, and the win panel naming the last ball, with the restart and the way home.
#include <string>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx::ui {
class Text;
}

namespace zx::arena {

enum class GameState_PC { PlayerSelection = 0, Play = 1, Win = 2 };

class GameManager_PC : public Component {
 public:
  static GameManager_PC* instance(App& app);

  GameState_PC gameState = GameState_PC::PlayerSelection;
  Ref<GameObject> ControlParent;  // its children are the joysticks, one per human player, in player order
  Ref<ui::Text> WhoisWinTxt;
  Ref<ui::Text> winDetail;        // who steered the winner
  Ref<GameObject> SelectionPanel, PlayPanel, WinPanel;
  int humanPlayers = 0;

  void awake() override;
  void start() override;

  // Shows the play screen (`players` joysticks, those balls steered by hand) and starts the countdown.
  void SelectionPlayer(int players);
  // Announces the last ball: its name in its colour.
  void ShowWinner(const std::string& name, Color color, int humanIndex);
  void RestartGame();
  void GoToMenu();
};

// One player-count button.
class Selection_PC : public Component {
 public:
  int index = 1;
  void SelectionPlayer();
};

// The start countdown ("3", "2", "1", "GO!") on the play screen; at its end the game is played.
class Goanim : public Component {
 public:
  Ref<ui::Text> label;
  double step = 0.7;
  void Begin();
  void AfterComplateAnim();
  void update() override;

 private:
  Routine run();
  double shownAt_ = -1;
};

}  // namespace zx::arena

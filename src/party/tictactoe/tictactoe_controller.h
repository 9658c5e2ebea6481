#pragma once
// The board of tic-tac-toe against the computer. Two layers run side by side:
// - the text game: nine cell buttons whose mark texts hold "X", "O", " " or nothing, the turns, the
//   computer's depth-scored search and the text line check, which tell the side panel how a game ended;
// - the picture layer: the big cross and circle pictures laid over the cells and the winning-line
//   pictures, which set the outcome flags the results screen reads and load it 0.8 s after the end.
// A circle placed by the computer shows as "O" at once; the picture layer then takes the cell over (its
// text becomes a single space) and shows the circle half a second later; the search and the text line
// check go on counting that cell as a circle.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/signal.h"

namespace zx {

namespace ui {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace ui

struct TicTacToeSingleOutcome;

class TicTacToeController : public Component {
 public:
  bool p1Ai = false;         // crosses are played by the computer
  bool p2Ai = true;          // circles are played by the computer
  bool useShortcuts = true;  // opening shortcuts of the search
  bool visualizeAI = false;  // show the search step by step
  float algorithmStepDuration = 1;  // seconds per displayed search step
  std::vector<Ref<ui::Button>> buttons;  // the 9 cells, row-major
  Signal<int> onGameOverDelegate;        // 0: crosses won, 1: circles won, -1: draw
  bool turn = true;                      // true: crosses to move
  int fieldsLeft = 9;
  bool isGameOver = true;
  int recursionScore = 0;
  int optimalScoreButtonIndex = -1;
  std::array<Ref<ui::Image>, 9> X_Pictures;
  std::array<Ref<ui::Image>, 9> O_Pictures;
  std::array<Ref<ui::Image>, 8> X_WinLines;  // by picture line
  std::array<Ref<ui::Image>, 8> O_WinLines;
  int ClickButtonCounter = 0;
  Ref<ui::CanvasGroup> canvasRaycaster;  // lets taps reach the board's screen, or blocks them all

  // The outcome flags (Player_Win, CPU_Win, Draw) of this app.
  TicTacToeSingleOutcome& outcome() const;

  void StartGame();
  void Reset();
  void OnButtonClick(ui::Button* cell);
  void SetCrossSprite(int buttonNumber);
  void Replay();
  void HomeButtonclicked();
  void SetDepthTestExample();
  // The switches for which sides the computer plays have changed: if the side to move is now the
  // computer's, it moves.
  void OnSidesChanged();
  bool computerToMove() const;

  // True while the computer is choosing its move (across frames when the search is shown step by step).
  bool isThinking() const { return thinking_; }
  // A cell's labels: the mark text, the depth label and the score label of the search display.
  ui::Text* markText(int cell) const;
  ui::Text* depthText(int cell) const;
  ui::Text* scoreText(int cell) const;

  void start() override;
  void update() override;

 private:
  int indexOf(const ui::Button* cell) const;
  uint16_t marksOf(bool crosses) const;
  void setAllInteractable(bool on);
  void Win(bool crosses);
  void GameOverDraw();
  void startComputerMove();
  void restoreTappableCells();
  Routine computerMove();
  void runSearch();
  Routine visualSearch(int depth);
  void hideSearchDisplay();
  // The picture layer.
  void showCrossPicture(int cell);
  void crossLineCheck();
  void pictureLineCheck(bool crosses);
  void lineCompleted(bool crosses);
  Routine circleScan();
  Routine WaitForCanvasRaycastCack();

  bool thinking_ = false;
  bool searchingOnCells_ = false;  // the step-by-step search has its trial marks on the cells
};

}  // namespace zx

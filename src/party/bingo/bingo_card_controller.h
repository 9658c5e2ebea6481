#pragma once
// What both bingo games do with the player's card: the column ranges, the deal, the tap action a cell
// gets once its number is called, marking (+10), the line check (+100 and the end of the game), and the
// score label. The scene's own controller adds how numbers are called and where the game goes at its end.
#include <string>
#include <vector>

#include "party/bingo/bingo_rules.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx {

namespace ui {
class Button;
class Text;
}  // namespace ui
class BingoCallerView;
class BingoCardView;

class BingoCardController : public Component {
 public:
  // The column ranges, filled in ascending order when the controller is made; each is emptied once
  // its column is dealt.
  std::vector<int> _b, _i, _n, _g, _o;
  std::vector<Ref<ui::Button>> allMatrixButton;  // the 24 cells, column by column
  std::vector<int> addNumToAllBtns;              // the card's numbers: entry i is cell i's
  Ref<ui::Text> randomShowNum;                   // the number just called
  std::string crossSprite = "bingo_cross";       // a cell showing it is marked
  std::vector<int> randomGeneratedNum;           // the numbers calls are drawn from
  Ref<ui::Text> scoreText;
  int score = 0;
  Ref<GameObject> bingoUI, bingoCanvas;
  // The screen's motion (optional).
  Ref<BingoCardView> cardView;
  Ref<BingoCallerView> callerView;

  BingoCardController();

  // A tap on a called cell: the sound, the cross, +10, then the line check. Does nothing for a cell
  // that is marked already, and nothing once the game has ended.
  void ClickOnMatrixBtn(int indexOfBtn);

  bool isMarked(int cell) const;
  bingo::Marks marks() const;
  // The cell holding `number`, or -1 when it is not on the card.
  int cellOfNumber(int number) const;
  bool gameEnded() const { return gameEnded_; }
  // Index into bingo::lines() of the line that ended the game, or -1.
  int winningLine() const { return winningLine_; }

 protected:
  // Deals the five columns in order and writes the numbers into the cells' labels. Each cell answers a
  // tap before its call with a word that it has not been called.
  void dealCard();
  // Shows a call in randomShowNum (and the caller panel); a number on the card gives its cell the tap
  // action. Returns the cell, or -1.
  int showCall(int number, int callsMade);
  void showScore();
  // Ends the game once, whether by a line or by the last call: from then on the card takes no marks,
  // so the score handed on is the score shown. Runs the scene's onGameOver.
  void endGame(bool byLine);
  virtual void onGameOver(bool byLine) = 0;

 private:
  // A tap on a cell whose number has not been called: the card says so (nothing is marked).
  void tapOnCell(int cell);

  bool gameEnded_ = false;
  int winningLine_ = -1;
  std::vector<bool> called_;  // by cell: its number has been called
};

}  // namespace zx

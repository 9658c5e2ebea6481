/*
 * Runs the player's card from the deal to the end of the game. dealCard comes first: it fills the
 * labels and gives each cell a handler for taps made too early; showCall then adds the marking
 * handler to a cell once its number is up. A mark is kept nowhere but in the cell's sprite, which
 * isMarked reads and marks gathers for the line check. endGame closes the card and passes control
 * to the scene's onGameOver.
 */
#include "party/bingo/bingo_card_controller.h"

#include <algorithm>

#include "party/bingo/bingo_board.h"
#include "platform/app/app.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/audio_manager.h"

namespace zx {

BingoCardController::BingoCardController() {
  _b = bingo::columnRange(0);
  _i = bingo::columnRange(1);
  _n = bingo::columnRange(2);
  _g = bingo::columnRange(3);
  _o = bingo::columnRange(4);
}

void BingoCardController::dealCard() {
  std::vector<int>* columns[] = {&_b, &_i, &_n, &_g, &_o};
  addNumToAllBtns.clear();
  for (int c = 0; c < bingo::kColumns; ++c) {
    std::vector<int> dealt = bingo::dealColumn(*columns[c], c, app().random());
    // Appending column by column is what makes entry i the number of cell i; cellOfNumber relies
    // on it.
    addNumToAllBtns.insert(addNumToAllBtns.end(), dealt.begin(), dealt.end());
  }
  for (size_t i = 0; i < allMatrixButton.size() && i < addNumToAllBtns.size(); ++i)
    if (allMatrixButton[i])
      if (auto* t = allMatrixButton[i]->gameObject().getComponentInChildren<ui::Text>(true))
        t->text = std::to_string(addNumToAllBtns[i]);
  called_.assign(allMatrixButton.size(), false);
  for (size_t i = 0; i < allMatrixButton.size(); ++i)
    if (allMatrixButton[i]) allMatrixButton[i]->onClick.subscribe([this, i] { tapOnCell(int(i)); });
}

void BingoCardController::tapOnCell(int cell) {
  if (gameEnded_ || cell < 0 || size_t(cell) >= called_.size() || called_[size_t(cell)]) return;
  if (cardView) cardView->showNotCalled(cell);
}

int BingoCardController::showCall(int number, int callsMade) {
  if (randomShowNum) randomShowNum->text = std::to_string(number);
  if (callerView) callerView->showCall(number, callsMade);
  if (auto* audio = AudioManager::instance(app())) audio->Play("BingoCall");
  int cell = cellOfNumber(number);
  if (cell >= 0 && size_t(cell) < allMatrixButton.size() && allMatrixButton[size_t(cell)]) {
    // The handler from dealCard stays subscribed; this flag makes tapOnCell silent, so a tap on a
    // called cell only marks it.
    if (size_t(cell) < called_.size()) called_[size_t(cell)] = true;
    allMatrixButton[size_t(cell)]->onClick.subscribe([this, cell] { ClickOnMatrixBtn(cell); });
  }
  return cell;
}

void BingoCardController::ClickOnMatrixBtn(int indexOfBtn) {
  if (gameEnded_ || indexOfBtn < 0 || size_t(indexOfBtn) >= allMatrixButton.size()) return;
  ui::Button* button = allMatrixButton[size_t(indexOfBtn)].get();
  if (!button || isMarked(indexOfBtn)) return;
  if (auto* audio = AudioManager::instance(app())) audio->Play("MemoryAlphabetTap");
  // The cross goes in before marks() is read below, so this cell counts towards its line.
  if (auto* img = button->gameObject().getComponent<ui::Image>()) img->sprite = crossSprite;
  button->interactable = false;
  score += bingo::kMarkPoints;
  showScore();
  if (cardView) cardView->showMarked(indexOfBtn, bingo::kMarkPoints);

  int line = bingo::firstCompleteLine(marks());
  if (line >= 0) {
    // The line's points are added before endGame, because onGameOver may pass the score on; a
    // winning tap is worth 10 + 100 = 110.
    score += bingo::kLinePoints;
    showScore();
    winningLine_ = line;
    if (cardView) cardView->showLine(bingo::lines()[size_t(line)].cells);
    endGame(true);
  }
}

bool BingoCardController::isMarked(int cell) const {
  if (cell < 0 || size_t(cell) >= allMatrixButton.size() || !allMatrixButton[size_t(cell)]) return false;
  auto* img = allMatrixButton[size_t(cell)]->gameObject().getComponent<ui::Image>();
  return img && img->sprite == crossSprite;
}

bingo::Marks BingoCardController::marks() const {
  bingo::Marks m;
  for (int i = 0; i < bingo::kCells; ++i) m.set(size_t(i), isMarked(i));
  return m;
}

int BingoCardController::cellOfNumber(int number) const {
  auto it = std::find(addNumToAllBtns.begin(), addNumToAllBtns.end(), number);
  return it == addNumToAllBtns.end() ? -1 : int(it - addNumToAllBtns.begin());
}

void BingoCardController::showScore() {
  if (scoreText) scoreText->text = std::to_string(score);
}

void BingoCardController::endGame(bool byLine) {
  if (gameEnded_) return;
  // Set before onGameOver runs, so that a call to endGame from there returns at once.
  gameEnded_ = true;
  for (auto& b : allMatrixButton)
    if (b) b->interactable = false;
  onGameOver(byLine);
}

}  // namespace zx

#pragma once
// Memory against the computer: thirty face-down cards hold fifteen pairs. The player turns two cards at
// a time; a pair that matches stays open and scores, a pair that does not is turned back. The computer
// makes no moves of its own; when the game stands in for an online match (the dummy opponent) it costs
// the entry fee. When all pairs are open the score goes to the results screen.
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx {

namespace ui {
class Button;
class Text;
}  // namespace ui
class MemoryCard;

class MemoryGameSinglePlayer : public Component {
 public:
  int score = 0;  // the running total floored at 0: what the results screen gets
  std::string bgImg;                 // the card back
  std::vector<std::string> memory;   // the pool of faces; the deal consumes it
  std::vector<std::string> gameMemory;  // the dealt board: entry i is the face of card i
  std::vector<Ref<ui::Button>> btns;    // entry i is the button named i
  bool firstGuess = false;
  bool secondGuess = false;
  int countGuess = 0;         // mismatched pairs so far
  int countCorrectGuess = 0;  // matched pairs so far
  int gameGuess = 0;          // pairs on the board
  int firstGuessIndex = 0;
  int secondGuessIndex = 0;
  std::string firstGuessMemory;
  std::string secontGuessMemory;

  // What the screen shows beside the board.
  Ref<ui::Text> pairsText, missesText, nextPairText;
  Ref<GameObject> dummyPlayerCard;  // the stand-in opponent, shown only in a dummy game
  Ref<GameObject> effects;          // the layer the pair effects rise on
  Ref<GameObject> LeaveDialog;
  Ref<GameObject> AllPairsPanel;
  Ref<ui::Text> finalScoreText;

  void start() override;

  // A click on card k (read from the clicked button's name).
  void PickCard(int k);
  // Back to the menu without a result; a dummy game ends with it.
  void OnHomeButtonClicked();

 private:
  Routine CheckMatch();
  Routine TurnBackSameCard(int k);
  Routine FinishGame();
  void CheckGameFinished();
  void OnCardClicked(const std::string& buttonName);
  void show(int k, const std::string& face);
  // The pairs, misses and next pair's worth beside the board, written whenever one of them changes.
  void showStats();
  MemoryCard* cardView(int k) const;
};

}  // namespace zx

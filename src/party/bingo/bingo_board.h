#pragma once
// The bingo screen pieces both bingo scenes build: the card (column letters over a 5 by 5 grid of 24
// number cells around the free centre) and the caller panel (the called ball, the call count, the time
// to the next call and the earlier calls), each with the view that animates it.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx {

namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
class BallRollIn;
class FloatAway;
class PopPulse;

// Colour of each column's balls and marks, B to O.
Color bingoColumnColor(int column);
// Picture of a ball in a column's colour ("bingo_ball_b" … "bingo_ball_o").
std::string bingoColumnBall(int column);
// A column's ball with its letter on it (child "Text", `inset` from the ball's edge), for the caller
// to place.
ui::Image* bingoLetterBall(GameObject* parent, const std::string& name, int column, float fontSize, float inset);
// The colour of a column's letter on its ball.
Color bingoLetterColor(int column);

// What the card shows beyond the numbers: a crossed cell punching up in its column's colour with
// "+10" floating off it, the cells of a finished line pulsing, and the banner that ends the game.
class BingoCardView : public Component {
 public:
  std::vector<Ref<ui::Image>> faces;    // behind each cell, in cell order
  std::vector<Ref<ui::Text>> numbers;   // each cell's number label
  std::vector<Ref<PopPulse>> pops;
  Ref<GameObject> pointsLabel;          // "+10"
  Ref<GameObject> notCalledLabel;       // "Not called yet"
  Ref<GameObject> banner;
  Ref<ui::Text> bannerTitle, bannerText;
  // Where the banner goes when the game ends: over this panel (the caller's, its work done), covering
  // it whole; without one, where it was built.
  Ref<GameObject> bannerOver;

  void showMarked(int cell, int points);
  // A tap on a number not called yet: the cell shakes and says so.
  void showNotCalled(int cell);
  void showLine(const std::vector<int>& cells);
  void showBanner(const std::string& title, const std::string& text);
};

struct BingoCardParts {
  GameObject* card = nullptr;
  BingoCardView* view = nullptr;
  std::vector<ui::Button*> cells;  // cell order: column by column, top to bottom
};
// The card in `where` of `parent`. Cells are named "allMatrixButton[i]"; each one's first label is its
// number; each starts without a tap action.
BingoCardParts buildBingoCard(GameObject* parent, RectF where);

// The caller panel's motion and texts; the number label itself is the controller's to write.
class BingoCallerView : public Component {
 public:
  Ref<ui::Image> ball;
  Ref<ui::Text> number, letter, callCount, nextCallCaption;
  Ref<GameObject> waitingMark;  // the "?" on the ball before the first call
  Ref<ui::Image> nextCallBar;
  std::vector<Ref<ui::Image>> earlierBalls;
  std::vector<Ref<ui::Text>> earlierNumbers;
  Ref<BallRollIn> roll;
  int totalCalls = 20;

  // A new call: the ball rolls in in the number's column colour, the previous call joins the earlier ones.
  void showCall(int calledNumber, int callsMade);
  // The bar fills over the time to the next call.
  void countDown(double seconds);
  // No more calls: the bar empties and the count reads `text`.
  void finish(const std::string& text);
  void update() override;

 private:
  std::vector<int> earlier_;
  int current_ = 0;
  double countFrom_ = -1, countSeconds_ = 0;
};

struct BingoCallerParts {
  GameObject* panel = nullptr;
  BingoCallerView* view = nullptr;
  ui::Text* randomShowNum = nullptr;
};
BingoCallerParts buildCallerPanel(GameObject* parent, RectF where, int totalCalls);

}  // namespace zx

#include "party/tictactoe/tictactoe_controller.h"

#include <climits>
#include <string>

#include "online/dummy_player.h"
#include "party/tictactoe/outcome_flags.h"
#include "party/tictactoe/tictactoe_rules.h"
#include "platform/app/app.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "services/analytics_manager.h"
#include "shell/audio_manager.h"
#include "shell/player_profile.h"
#include "shell/scene_names.h"

namespace zx {

namespace {

constexpr Color kMarkNormal{255, 255, 255, 255};
constexpr Color kMarkTrial{160, 150, 190, 255};  // a mark the search is only trying
constexpr Color kCrossLine = Color::hex(0x2FD37A);
constexpr Color kCircleLine = Color::hex(0xFF5A5F);

constexpr double kPictureDelay = 0.5;  // a circle's picture follows its text; taps pause after a cross
constexpr double kResultsDelay = 0.8;
constexpr double kComputerPace = 0.7;  // seconds between moves when the computer plays both sides

ui::Text* childText(const Ref<ui::Button>& cell, size_t index) {
  ui::Button* b = cell.get();
  if (!b) return nullptr;
  GameObject* o = b->gameObject().child(index);
  return o ? o->getComponent<ui::Text>() : nullptr;
}

bool shown(const Ref<ui::Image>& picture) { return picture && picture->gameObject().activeSelf(); }
void show(const Ref<ui::Image>& picture, bool on) {
  if (picture) picture->gameObject().setActive(on);
}

// The opening shortcut's corner, drawn from the app's generator (so seeded runs repeat).
struct AppCornerDraw : ttt::CornerDraw {
  explicit AppCornerDraw(App& a) : app(a) {}
  int draw() override { return app.random().range(0, 4); }
  App& app;
};

}  // namespace

TicTacToeSingleOutcome& TicTacToeController::outcome() const { return ticTacToeSingleOutcome(app()); }

ui::Text* TicTacToeController::markText(int cell) const {
  return cell >= 0 && size_t(cell) < buttons.size() ? childText(buttons[size_t(cell)], 0) : nullptr;
}
ui::Text* TicTacToeController::depthText(int cell) const {
  return cell >= 0 && size_t(cell) < buttons.size() ? childText(buttons[size_t(cell)], 1) : nullptr;
}
ui::Text* TicTacToeController::scoreText(int cell) const {
  return cell >= 0 && size_t(cell) < buttons.size() ? childText(buttons[size_t(cell)], 2) : nullptr;
}

int TicTacToeController::indexOf(const ui::Button* cell) const {
  for (size_t i = 0; i < buttons.size(); ++i)
    if (cell && buttons[i].get() == cell) return int(i);
  return -1;
}

// A circle whose picture has taken its cell over (" ") is still a circle.
uint16_t TicTacToeController::marksOf(bool crosses) const {
  uint16_t m = 0;
  for (int i = 0; i < ttt::kCells; ++i) {
    ui::Text* t = markText(i);
    if (!t) continue;
    const bool mine = crosses ? t->text == ttt::kCross : (t->text == ttt::kCircle || t->text == ttt::kTaken);
    if (mine) m |= ttt::bit(i);
  }
  return m;
}

void TicTacToeController::setAllInteractable(bool on) {
  for (auto& b : buttons)
    if (b) b->setInteractable(on);
}

// ---- scene start and the text game ----------------------------------------------------------------------

void TicTacToeController::start() {
  outcome() = TicTacToeSingleOutcome{};
  // A game that stands in for an online match (the dummy opponent) costs the entry fee.
  if (dummyOpponent(app()).active())
    if (PlayerFabManager* profile = PlayerFabManager::instance(app())) profile->deductEntryFreeCoins();
  logAnalyticsEvent(app(), "TTT_SinglePlayer");
}

void TicTacToeController::StartGame() {
  turn = true;
  Reset();
}

void TicTacToeController::Reset() {
  for (int i = 0; i < ttt::kCells; ++i) {
    if (ui::Text* t = markText(i)) {
      t->text.clear();
      t->color = kMarkNormal;
    }
  }
  setAllInteractable(true);
  fieldsLeft = 9;
  isGameOver = false;
  if (computerToMove()) startComputerMove();
}

void TicTacToeController::OnButtonClick(ui::Button* cell) {
  if (isGameOver) {
    Reset();
    return;
  }
  if (fieldsLeft <= 0) return;
  const int index = indexOf(cell);
  ui::Text* mark = markText(index);
  if (!mark || !mark->text.empty()) return;
  const bool crosses = turn;
  mark->text = std::string(crosses ? ttt::kCross : ttt::kCircle);
  --fieldsLeft;
  bool madeLine = false;
  if (fieldsLeft <= 6) {
    const int line = ttt::firstTextLine(marksOf(crosses));
    if (line >= 0) {
      madeLine = true;
      for (int c : ttt::kTextLines[size_t(line)])
        if (ui::Text* t = markText(c)) t->color = crosses ? kCrossLine : kCircleLine;
      Win(crosses);
    }
  }
  cell->setInteractable(false);
  if (!madeLine && fieldsLeft <= 0) GameOverDraw();
  turn = !turn;
  if (isGameOver || fieldsLeft <= 0) return;
  if (computerToMove()) startComputerMove();
}

void TicTacToeController::Win(bool crosses) {
  isGameOver = true;
  setAllInteractable(false);
  onGameOverDelegate.emit(crosses ? 0 : 1);
}

void TicTacToeController::GameOverDraw() {
  isGameOver = true;
  setAllInteractable(false);
  onGameOverDelegate.emit(-1);
}

void TicTacToeController::Replay() { app().scenes().load(app().scenes().activeScene()); }

void TicTacToeController::HomeButtonclicked() { app().scenes().load(scene::kMainMenuShort); }

void TicTacToeController::SetDepthTestExample() {
  // One search at a time: a second one would write its trial marks over the first one's.
  if (thinking_) return;
  static constexpr const char* kExample[ttt::kCells] = {"", "X", "", "", "", "X", "O", "O", "X"};
  // The example replaces whatever was on the board, pictures included, so both layers show the same.
  for (int i = 0; i < ttt::kCells; ++i) {
    show(X_Pictures[size_t(i)], false);
    show(O_Pictures[size_t(i)], false);
  }
  for (auto& l : X_WinLines) show(l, false);
  for (auto& l : O_WinLines) show(l, false);
  for (int i = 0; i < ttt::kCells; ++i) {
    if (ui::Text* t = markText(i)) {
      t->text = kExample[i];
      t->color = kMarkNormal;
    }
    if (auto& b = buttons[size_t(i)]) b->setInteractable(kExample[i][0] == '\0');
  }
  for (int i : {1, 5, 8}) showCrossPicture(i);
  isGameOver = false;
  turn = false;
  fieldsLeft = 4;
  startComputerMove();
}

// ---- the computer's move ---------------------------------------------------------------------------------

void TicTacToeController::startComputerMove() { startRoutine(computerMove()); }

bool TicTacToeController::computerToMove() const { return turn ? p1Ai : p2Ai; }

void TicTacToeController::OnSidesChanged() {
  // A switch turned on for the side to move hands that move to the computer; without this the board
  // would wait for a tap that the player is no longer meant to make.
  if (isGameOver || fieldsLeft <= 0 || thinking_ || !computerToMove()) return;
  startComputerMove();
}

void TicTacToeController::restoreTappableCells() {
  for (int i = 0; i < ttt::kCells; ++i)
    if (ui::Text* t = markText(i); t && buttons[size_t(i)]) buttons[size_t(i)]->setInteractable(t->text.empty());
}

Routine TicTacToeController::computerMove() {
  thinking_ = true;
  setAllInteractable(false);
  // When the computer plays both sides it pauses before each move, so the game can be watched.
  if (p1Ai && p2Ai) {
    co_await waitSeconds(kComputerPace);
    if (isGameOver || fieldsLeft <= 0 || !computerToMove()) {
      thinking_ = false;
      if (!isGameOver) restoreTappableCells();
      co_return;
    }
  }
  if (visualizeAI) {
    searchingOnCells_ = true;
    co_await visualSearch(1);
    searchingOnCells_ = false;
  } else {
    runSearch();
  }
  thinking_ = false;
  hideSearchDisplay();
  restoreTappableCells();
  const int cell = optimalScoreButtonIndex;
  if (cell < 0 || size_t(cell) >= buttons.size()) co_return;
  OnButtonClick(buttons[size_t(cell)].get());
  // The computer's crosses are drawn like the player's, so the picture layer sees every cross line.
  if (ui::Text* t = markText(cell); t && t->text == ttt::kCross) showCrossPicture(cell);
}

void TicTacToeController::runSearch() {
  std::array<std::string_view, ttt::kCells> texts{};
  for (int i = 0; i < ttt::kCells; ++i)
    if (ui::Text* t = markText(i)) texts[size_t(i)] = t->text;
  AppCornerDraw corners(app());
  ttt::SearchResult r = ttt::search(ttt::Position::fromTexts(texts), turn, fieldsLeft, 1, useShortcuts, &corners);
  if (!r.shortcut) recursionScore = r.score;
  optimalScoreButtonIndex = r.cell;
}

// The same search as ttt::search, run on the cells themselves with a pause at every step: each tried
// cell shows its depth and, once scored, its points, while its trial mark stays grey.
Routine TicTacToeController::visualSearch(int depth) {
  if (fieldsLeft <= 0) {
    recursionScore = 0;
    optimalScoreButtonIndex = -1;
    co_return;
  }
  if (useShortcuts && ttt::isOpening(fieldsLeft)) {
    ui::Text* centre = markText(4);
    AppCornerDraw corners(app());
    optimalScoreButtonIndex = ttt::openingCell(fieldsLeft, centre && centre->text.empty(), &corners);
    co_return;
  }
  const bool crosses = turn;
  int best = crosses ? INT_MIN : INT_MAX;
  int chosen = -1;
  for (int cell = 0; cell < ttt::kCells; ++cell) {
    ui::Text* mark = markText(cell);
    if (!mark || !mark->text.empty()) continue;
    if (algorithmStepDuration > 0) co_await waitSeconds(algorithmStepDuration);
    ui::Text* depthLabel = depthText(cell);
    ui::Text* scoreLabel = scoreText(cell);
    if (depthLabel) {
      depthLabel->text = "Depth: " + std::to_string(depth);
      depthLabel->gameObject().setActive(true);
    }
    mark->color = kMarkTrial;
    mark->text = std::string(crosses ? ttt::kCross : ttt::kCircle);
    --fieldsLeft;
    const bool line = ttt::hasLine(marksOf(crosses));
    int score = 0;
    if (line) {
      score = ttt::lineScore(crosses, depth);
    } else if (fieldsLeft > 0) {
      turn = !turn;
      co_await visualSearch(depth + 1);
      score = recursionScore;
      turn = !turn;
    }
    if (crosses ? score > best : score < best) {
      best = score;
      chosen = cell;
    }
    if (scoreLabel) {
      scoreLabel->text = std::to_string(score) + " Points";
      scoreLabel->gameObject().setActive(true);
    }
    co_await waitSeconds(algorithmStepDuration > 0 ? algorithmStepDuration : 0);
    mark->text.clear();
    ++fieldsLeft;
    if (depthLabel) depthLabel->gameObject().setActive(false);
    if (scoreLabel) scoreLabel->gameObject().setActive(false);
    if (line) break;
  }
  recursionScore = best;
  optimalScoreButtonIndex = chosen;
}

void TicTacToeController::hideSearchDisplay() {
  for (int i = 0; i < ttt::kCells; ++i) {
    if (ui::Text* t = depthText(i)) t->gameObject().setActive(false);
    if (ui::Text* t = scoreText(i)) t->gameObject().setActive(false);
    if (ui::Text* t = markText(i)) t->color = kMarkNormal;
  }
}

// ---- the picture layer -----------------------------------------------------------------------------------

void TicTacToeController::SetCrossSprite(int buttonNumber) {
  if (canvasRaycaster) canvasRaycaster->blocksRaycasts = false;
  startRoutine(WaitForCanvasRaycastCack());
  // Only a cell that now holds a cross gets the cross picture (a tap that placed a circle, when the
  // player plays circles, is drawn by the circle scan).
  ui::Text* mark = markText(buttonNumber);
  if (mark && mark->text == ttt::kCross)
    showCrossPicture(buttonNumber);
  else
    crossLineCheck();
}

Routine TicTacToeController::WaitForCanvasRaycastCack() {
  co_await waitSeconds(kPictureDelay);
  if (canvasRaycaster) canvasRaycaster->blocksRaycasts = true;
}

void TicTacToeController::showCrossPicture(int cell) {
  if (cell >= 0 && cell < ttt::kCells) show(X_Pictures[size_t(cell)], true);
  crossLineCheck();
}

// A line counts for the player when the player plays that side, for the computer when it does.
void TicTacToeController::lineCompleted(bool crosses) {
  const bool computerSide = crosses ? p1Ai : p2Ai;
  if (computerSide)
    outcome().CPU_Win = true;
  else
    outcome().Player_Win = true;
}

// Every line the shown pictures of one side complete gets its winning-line picture and counts for that side.
void TicTacToeController::pictureLineCheck(bool crosses) {
  const auto& pictures = crosses ? X_Pictures : O_Pictures;
  uint16_t cells = 0;
  for (int i = 0; i < ttt::kCells; ++i)
    if (shown(pictures[size_t(i)])) cells |= ttt::bit(i);
  const uint8_t lines = ttt::pictureLines(cells);
  for (size_t k = 0; k < ttt::kPictureLines.size(); ++k) {
    if (!(lines & (1u << k))) continue;
    show((crosses ? X_WinLines : O_WinLines)[k], true);
    lineCompleted(crosses);
  }
}

void TicTacToeController::crossLineCheck() {
  outcome().Draw = false;
  pictureLineCheck(true);
}

void TicTacToeController::update() {
  // While the search is shown step by step the board holds its trial marks: none of them is a real circle.
  if (!searchingOnCells_) startRoutine(circleScan());
  pictureLineCheck(false);
}

Routine TicTacToeController::circleScan() {
  for (int i = 0; i < ttt::kCells; ++i) {
    ui::Text* mark = markText(i);
    if (searchingOnCells_ || !mark || mark->text != ttt::kCircle) continue;
    mark->text = std::string(ttt::kTaken);
    co_await waitSeconds(kPictureDelay);
    show(O_Pictures[size_t(i)], true);
    // The line this circle completes is drawn with it, before the scan below asks whether the game is over.
    pictureLineCheck(false);
  }
  // While the computer is choosing its move every cell is untappable for a moment: that is no full
  // board, so the outcome waits until it has moved.
  if (thinking_) co_return;
  // The outcome is read from the pictures only once every placed circle is drawn: until then the scan
  // that is about to draw it decides (a line the text game has already seen leaves every cell untappable,
  // which must not pass for a full board).
  for (int i = 0; i < ttt::kCells; ++i) {
    ui::Text* mark = markText(i);
    const bool circle = mark && (mark->text == ttt::kCircle || mark->text == ttt::kTaken);
    if (circle && !shown(O_Pictures[size_t(i)])) co_return;
  }
  bool anyLine = false;
  for (size_t k = 0; k < 8; ++k) anyLine = anyLine || shown(X_WinLines[k]) || shown(O_WinLines[k]);
  if (anyLine) setAllInteractable(false);
  ClickButtonCounter = 0;
  for (auto& b : buttons)
    if (b && !b->interactable) ++ClickButtonCounter;
  TicTacToeSingleOutcome& f = outcome();
  if (ClickButtonCounter == ttt::kCells && !(f.Player_Win && f.CPU_Win))
    f.Draw = true;
  else
    ClickButtonCounter = 0;
  if (f.Player_Win || f.CPU_Win) f.Draw = false;
  if (!f.Player_Win && !f.CPU_Win && !f.Draw) co_return;
  co_await waitSeconds(kResultsDelay);
  app().scenes().load(scene::kWinnersSingle);
}

}  // namespace zx

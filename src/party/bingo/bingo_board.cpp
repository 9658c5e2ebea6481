/*
 * Builds the bingo card and the caller panel from generic UI parts and drives what changes on them
 * during a game. Each build function creates the objects, puts a view component on the panel's
 * root and gives that view references to the pieces it will change later. The card's three lists
 * run in cell order and are indexed together, as are the caller's earlier balls and their numbers.
 * For the bar, countDown only notes a start time, update turns it into a length frame by frame,
 * and finish stops that.
 */
#include "party/bingo/bingo_board.h"

#include <algorithm>

#include "party/bingo/bingo_motion.h"
#include "party/bingo/bingo_rules.h"
#include "platform/app/app.h"
#include "platform/ui/builder.h"
#include "platform/ui/layout.h"
#include "platform/ui/motion.h"

namespace zx {

using namespace ui;

namespace {
constexpr float kCell = 164, kGap = 10;
constexpr float kGrid = kCell * 5 + kGap * 4;  // 860
}  // namespace

Color bingoColumnColor(int column) {
  static constexpr Color colors[] = {Color::hex(0x3E7BFA), Color::hex(0xFF4F9A), Color::hex(0xFF9F1C),
                                     Color::hex(0x22C06B), Color::hex(0x8A4DFF)};
  // Clamped, so a column outside 0 to 4 gets the nearest end's colour instead of reading past the
  // array.
  return colors[std::clamp(column, 0, 4)];
}

std::string bingoColumnBall(int column) {
  static const char* names[] = {"bingo_ball_b", "bingo_ball_i", "bingo_ball_n", "bingo_ball_g", "bingo_ball_o"};
  return names[std::clamp(column, 0, 4)];
}

Color bingoLetterColor(int column) { return lerp(bingoColumnColor(column), Color(0, 0, 0), 0.25f); }

Image* bingoLetterBall(GameObject* parent, const std::string& name, int column, float fontSize, float inset) {
  Image* ball = picture(parent, name, bingoColumnBall(column));
  // The two lookups clamp for themselves, but kLetters is indexed directly and needs its own
  // clamp.
  Text* letter = label(&ball->gameObject(), "Text", std::string(1, bingo::kLetters[std::clamp(column, 0, 4)]),
                       fontSize, bingoLetterColor(column), true);
  stretch(&letter->gameObject(), inset, inset, inset, inset);
  return ball;
}

// ---- the card ---------------------------------------------------------------------------------------

void BingoCardView::showMarked(int cell, int points) {
  if (cell < 0 || cell >= int(faces.size())) return;
  // The column is looked up rather than divided out, since the free centre leaves the N column one
  // cell short: 14 / 5 would give column 2, but with cells 10 to 13 in N, cell 14 is the first of
  // column 3.
  int column = 0;
  for (int c = 0; c < bingo::kColumns; ++c)
    for (int cellAt : bingo::kColumnCells[size_t(c)])
      if (cellAt == cell) column = c;
  Color col = bingoColumnColor(column);
  if (auto& f = faces[size_t(cell)]) {
    f->color = lerp(col, Color(255, 255, 255), 0.15f);
    f->gradientBottom = lerp(col, Color(0, 0, 0), 0.18f);
    f->outlineColor = lerp(col, Color(0, 0, 0), 0.3f);
  }
  if (auto& n = numbers[size_t(cell)]) {
    n->color = theme::kTextOnDark;
    n->shadowColor = theme::kTextShadow;
  }
  if (auto& p = pops[size_t(cell)]) p->pop();
  if (pointsLabel && faces[size_t(cell)]) {
    // Both rectangles are in one space, so subtracting the parent's corner gives a place inside
    // the parent. The label reaches 20 past the cell on either side, which keeps it centred, and
    // starts 50 above its top.
    RectF at = rectOf(faces[size_t(cell)]->gameObject());
    RectF in = rectOf(*pointsLabel->parent());
    place(pointsLabel.get(), {at.x - in.x - 20, at.y - in.y - 50, at.w + 40, 90});
    if (auto* t = pointsLabel->getComponent<Text>()) t->text = "+" + std::to_string(points);
    if (auto* f = pointsLabel->getComponent<FloatAway>()) f->play();
  }
}

void BingoCardView::showLine(const std::vector<int>& cells) {
  for (int c : cells)
    if (c >= 0 && c < int(pops.size()) && pops[size_t(c)]) {
      if (auto& f = faces[size_t(c)]) {
        f->outlineColor = theme::kGold;
        f->outlineWidth = 9;
      }
      pops[size_t(c)]->amount = 0.08f;
      pops[size_t(c)]->seconds = 0.6;
      pops[size_t(c)]->pulseForever();
    }
}

void BingoCardView::showNotCalled(int cell) {
  if (cell < 0 || cell >= int(faces.size()) || !faces[size_t(cell)]) return;
  if (auto& p = pops[size_t(cell)]) p->popBy(-0.1f);
  if (notCalledLabel) {
    RectF at = rectOf(faces[size_t(cell)]->gameObject());
    RectF in = rectOf(*notCalledLabel->parent());
    // Centred over the cell, but kept 16 from the parent's edges. On a card 1000 wide the first
    // column's centre is at 152, so the label would start at -28 and is moved to 16; the last
    // column's would start at 668 and is moved to 624. The clamp needs a parent at least 392 wide,
    // or its limits cross.
    const float w = 360, x = std::clamp(at.x - in.x + at.w / 2 - w / 2, 16.0f, in.w - w - 16);
    place(notCalledLabel.get(), {x, at.y - in.y - 60, w, 70});
    if (auto* f = notCalledLabel->getComponent<FloatAway>()) f->play();
  }
}

void BingoCardView::showBanner(const std::string& title, const std::string& text) {
  if (bannerTitle) bannerTitle->text = title;
  if (bannerText) bannerText->text = text;
  // Without bannerOver the banner keeps the place and text layout the builder gave it.
  if (banner && bannerOver) {
    // Over the panel whole, so none of what it showed peeks out round the banner.
    RectF over = rectOf(*bannerOver);
    RectF in = rectOf(*banner->parent());
    place(banner.get(), {over.x - in.x, over.y - in.y, over.w, over.h});
    const float h = over.h;
    // The texts are set about the middle of the new height: with h = 480 the title takes 90 to 250
    // and the line below it 260 to 350.
    if (bannerTitle) place(&bannerTitle->gameObject(), {20, h * 0.5f - 150, over.w - 40, 160});
    if (bannerText) place(&bannerText->gameObject(), {20, h * 0.5f + 20, over.w - 40, 90});
  }
  if (banner) banner->setActive(true);
}

BingoCardParts buildBingoCard(GameObject* parent, RectF where) {
  BingoCardParts parts;
  Image* card = ui::card(parent, "BingoCard");
  place(&card->gameObject(), where);
  card->raycastTarget = false;
  GameObject* c = &card->gameObject();
  parts.card = c;
  BingoCardView* view = c->addComponent<BingoCardView>();
  parts.view = view;

  // Centres the grid: a card 1000 wide leaves 70 on each side. Below 860 the margin turns negative
  // and the grid spills over the card's edges.
  float left = (where.w - kGrid) / 2;
  // The column letters, each on a ball of its column's colour.
  for (int col = 0; col < bingo::kColumns; ++col) {
    float x = left + col * (kCell + kGap) + (kCell - 132) / 2;
    Image* ball = bingoLetterBall(c, std::string("Letter") + bingo::kLetters[col], col, 60, 30);
    place(&ball->gameObject(), {x, 24, 132, 132});
    Bob* bob = ball->gameObject().addComponent<Bob>();
    bob->amplitude = 4;
    bob->phase = col * 0.15f;
  }

  GameObject* grid = node(c, "Grid");
  place(grid, {left, 176, kGrid, kGrid});
  GridLayout* g = grid->addComponent<GridLayout>();
  g->cellSize = {kCell, kCell};
  g->spacing = {kGap, kGap};
  g->columns = bingo::kColumns;

  // Sized before the loop because the cells are stored by index, out of order: the top row visits
  // 0, 5, 10, 14 and 19.
  parts.cells.assign(bingo::kCells, nullptr);
  view->faces.resize(bingo::kCells);
  view->numbers.resize(bingo::kCells);
  view->pops.resize(bingo::kCells);
  // The grid fills row by row; cells are numbered column by column.
  for (int row = 0; row < bingo::kRows; ++row) {
    for (int col = 0; col < bingo::kColumns; ++col) {
      int cell = bingo::kColumnCells[size_t(col)][size_t(row)];
      Color colColor = bingoColumnColor(col);
      if (cell == bingo::kFreeCentre) {
        // The free centre has no button and no entry in the lists, yet it must still be a child of
        // the grid: the layout places children in order, and without one the cells after it would
        // move up a slot.
        Image* free = decor(grid, "FreeCentre", theme::kGold);
        free->gradientBottom = theme::kGoldDark;
        free->cornerRadius = 30;
        Image* star = picture(&free->gameObject(), "Star", "bingo_free");
        stretch(&star->gameObject(), 22, 12, 22, 42);
        Text* t = label(&free->gameObject(), "Text", "FREE", 30, theme::kTextOnDark, true);
        place(&t->gameObject(), {0, 118, kCell, 40});
        t->shadowColor = theme::kTextShadow;
        continue;
      }
      // A rim in the column's colour shows round the cell; a crossed cell fills with it.
      Image* face = decor(grid, "CellFace", lerp(colColor, Color(255, 255, 255), 0.5f));
      face->cornerRadius = 30;
      // Transparent until showMarked colours it; the width is already set, so a mark has only the
      // colour to change.
      face->outlineColor = Color(0, 0, 0, 0);
      face->outlineWidth = 4;
      PopPulse* pop = face->gameObject().addComponent<PopPulse>();

      // The bot finds a cell, its number and its cross by this name, so changing it means changing
      // playBingoBot as well.
      Image* look = image(&face->gameObject(), "allMatrixButton[" + std::to_string(cell) + "]", Color(255, 255, 255));
      // BingoCardController marks a cell by swapping this sprite and reads the mark back from it,
      // looking on the button's own object, so the image and the button have to stay together.
      look->sprite = "bingo_cell";
      Button* b = look->gameObject().addComponent<Button>();
      // A crossed cell no longer takes taps but keeps its colours.
      b->disabledTint = b->normalTint;
      Text* number = label(&look->gameObject(), "Number", "", 76, theme::kTextDark, true);
      stretch(&number->gameObject(), 8, 8, 8, 8);

      parts.cells[size_t(cell)] = b;
      view->faces[size_t(cell)] = Ref<Image>(face);
      view->numbers[size_t(cell)] = Ref<Text>(number);
      view->pops[size_t(cell)] = Ref<PopPulse>(pop);
    }
  }

  Text* points = label(c, "PointsPopup", "+10", 64, theme::kGold, true);
  points->shadowColor = Color(60, 20, 0, 160);
  points->shadowOffset = {0, 5};
  points->gameObject().addComponent<FloatAway>();
  points->gameObject().setActive(false);
  view->pointsLabel = Ref<GameObject>(&points->gameObject());
  Image* notCalled = pillShape(c, "NotCalledYet", theme::kShade.withAlpha(220));
  Text* notCalledText =
      label(&notCalled->gameObject(), "Text", "Not called yet", theme::kSmallSize, theme::kTextOnDark, true);
  stretch(&notCalledText->gameObject(), 16, 0, 16, 0);
  notCalled->gameObject().addComponent<FloatAway>()->rise = 60;
  notCalled->gameObject().setActive(false);
  view->notCalledLabel = Ref<GameObject>(&notCalled->gameObject());

  // The ribbon that ends the game, above the card (over the caller, whose work is done), so the
  // finished line stays in view.
  Image* banner = decor(c, "GameOverBanner", theme::kPink);
  banner->gradientBottom = theme::kPinkDark;
  banner->cornerRadius = 60;
  banner->shadowColor = theme::kCardShadow;
  banner->shadowBlur = 40;
  // Where the banner stays when no bannerOver is set: from 470 to 170 above the card's top edge.
  place(&banner->gameObject(), {20, -470, where.w - 40, 300});
  banner->gameObject().addComponent<Appear>()->duration = 0.3;
  Text* title = label(&banner->gameObject(), "Title", "", 110, theme::kTextOnDark, true);
  place(&title->gameObject(), {20, 30, where.w - 80, 140});
  title->shadowColor = theme::kTextShadow;
  Text* text = label(&banner->gameObject(), "Text", "", theme::kBodySize, Color(255, 255, 255, 235), true);
  place(&text->gameObject(), {20, 175, where.w - 80, 80});
  banner->gameObject().setActive(false);
  view->banner = Ref<GameObject>(&banner->gameObject());
  view->bannerTitle = Ref<Text>(title);
  view->bannerText = Ref<Text>(text);
  return parts;
}

// ---- the caller ---------------------------------------------------------------------------------------

void BingoCallerView::showCall(int calledNumber, int callsMade) {
  // Zero stands for no call yet. The old number has to move before current_ is overwritten; going
  // in at the front keeps the newest first, so after calls 7, 42 and 63 earlier_ holds 42, 7.
  if (current_ > 0) earlier_.insert(earlier_.begin(), current_);
  current_ = calledNumber;
  // The bot takes an active mark as the sign of a new game and forgets its numbers, so the mark
  // must be off from the first call on.
  if (waitingMark) waitingMark->setActive(false);
  int col = bingo::columnOf(calledNumber);
  if (ball) ball->sprite = bingoColumnBall(col);
  if (letter) {
    letter->text = bingo::letterOf(calledNumber);
    letter->color = bingoLetterColor(col);
  }
  if (callCount) callCount->text = "Call " + std::to_string(callsMade) + " of " + std::to_string(totalCalls);
  // earlier_ keeps the whole game's calls, but only as many as there are small balls are shown:
  // after 20 calls it holds 19 and the newest five are visible.
  for (size_t i = 0; i < earlierBalls.size(); ++i) {
    bool shown = i < earlier_.size();
    if (!earlierBalls[i]) continue;
    earlierBalls[i]->gameObject().setActive(shown);
    if (!shown) continue;
    earlierBalls[i]->sprite = bingoColumnBall(bingo::columnOf(earlier_[i]));
    if (earlierNumbers[i]) earlierNumbers[i]->text = std::to_string(earlier_[i]);
  }
  if (roll) roll->play();
}

void BingoCallerView::countDown(double seconds) {
  countFrom_ = app().time().time();
  countSeconds_ = seconds;
  if (nextCallCaption) nextCallCaption->text = "Next call";
}

void BingoCallerView::finish(const std::string& text) {
  // A negative start means no countdown is running. Without it update would fill the bar again on
  // the next frame.
  countFrom_ = -1;
  if (nextCallBar) nextCallBar->fill.amount = 0;
  if (nextCallCaption) nextCallCaption->text = "No more calls";
  if (callCount) callCount->text = text;
}

void BingoCallerView::update() {
  if (countFrom_ < 0 || !nextCallBar) return;
  // A time of zero or less counts as already over, which avoids dividing by zero. With 5 seconds
  // set, 2 seconds in give 0.4.
  double t = countSeconds_ > 0 ? (app().time().time() - countFrom_) / countSeconds_ : 1;
  // The clamp keeps the bar full when the next call comes late, as it can when this device waits
  // for another's number.
  nextCallBar->fill.amount = float(std::clamp(t, 0.0, 1.0));
}

BingoCallerParts buildCallerPanel(GameObject* parent, RectF where, int totalCalls) {
  BingoCallerParts parts;
  Image* panel = decor(parent, "CallerPanel", Color(255, 255, 255, 38));
  panel->cornerRadius = theme::kCardRadius;
  place(&panel->gameObject(), where);
  GameObject* p = &panel->gameObject();
  p->addComponent<RectMask>();
  parts.panel = p;
  BingoCallerView* view = p->addComponent<BingoCallerView>();
  view->totalCalls = totalCalls;
  parts.view = view;

  // The ball rests in a round tray.
  Image* tray = pillShape(p, "BallTray", Color(16, 6, 52, 110));
  place(&tray->gameObject(), {30, 30, 420, 420});
  Image* ball = picture(p, "CalledBall", "bingo_ball");
  place(&ball->gameObject(), {50, 50, 380, 380});
  Text* letter = label(&ball->gameObject(), "CallLetter", "", 46, theme::kTextMuted, true);
  place(&letter->gameObject(), {100, 102, 180, 54});
  Text* number = label(&ball->gameObject(), "randomShowNum", "", 118, theme::kTextDark, true);
  place(&number->gameObject(), {80, 140, 220, 132});
  Text* waiting = label(&ball->gameObject(), "WaitingMark", "?", 120, theme::kTextMuted, true);
  place(&waiting->gameObject(), {80, 124, 220, 132});
  view->waitingMark = Ref<GameObject>(&waiting->gameObject());
  BallRollIn* roll = ball->gameObject().addComponent<BallRollIn>();
  roll->radius = 190;
  roll->distance = -520;  // in from the panel's left edge, which clips it
  // The waiting mark is left out of the turning parts because showCall hides it before the roll
  // starts.
  roll->turning = {Ref<Graphic>(ball), Ref<Graphic>(letter), Ref<Graphic>(number)};
  view->ball = Ref<Image>(ball);
  view->letter = Ref<Text>(letter);
  view->number = Ref<Text>(number);
  view->roll = Ref<BallRollIn>(roll);
  parts.randomShowNum = number;

  float x = 480, w = where.w - x - 40;
  Text* count = label(p, "CallCount", "Get ready!", theme::kHeadingSize, theme::kTextOnDark, true);
  place(&count->gameObject(), {x, 40, w, 80});
  count->halign = HAlign::Left;
  count->shadowColor = theme::kTextShadow;
  view->callCount = Ref<Text>(count);

  Text* caption = label(p, "NextCallCaption", "First call coming", theme::kSmallSize, Color(255, 255, 255, 210), true);
  place(&caption->gameObject(), {x, 130, w, 50});
  caption->halign = HAlign::Left;
  view->nextCallCaption = Ref<Text>(caption);
  Image* track = pillShape(p, "NextCallTrack", Color(16, 6, 52, 110));
  place(&track->gameObject(), {x, 190, w, 40});
  Image* bar = pillShape(&track->gameObject(), "NextCallBar", theme::kGold);
  bar->gradientBottom = theme::kGoldDark;
  bar->fill = {FillMethod::Horizontal, 0, 0};
  stretch(&bar->gameObject(), 5, 5, 5, 5);
  view->nextCallBar = Ref<Image>(bar);

  Text* earlier = label(p, "EarlierCaption", "Earlier calls", theme::kSmallSize, Color(255, 255, 255, 210), true);
  place(&earlier->gameObject(), {x, 270, w, 50});
  earlier->halign = HAlign::Left;
  // With a panel 1000 wide, w is 480 and the gap 17.5. Below 930 the gap turns negative and the
  // balls overlap.
  float size = 82, gap = (w - 5 * size) / 4;
  for (int i = 0; i < 5; ++i) {
    Image* mini = picture(p, "EarlierCall" + std::to_string(i + 1), bingoColumnBall(0));
    place(&mini->gameObject(), {x + i * (size + gap), 335, size, size});
    Text* n = label(&mini->gameObject(), "Text", "", 32, theme::kTextDark, true);
    stretch(&n->gameObject(), 16, 16, 16, 16);
    // Older calls fade: the alphas run 255, 225, 195, 165, 135.
    mini->color = Color(255, 255, 255, i == 0 ? 255 : 255 - i * 30);
    mini->gameObject().setActive(false);
    view->earlierBalls.push_back(Ref<Image>(mini));
    view->earlierNumbers.push_back(Ref<Text>(n));
  }
  return parts;
}

}  // namespace zx

#pragma once
// The look of the results screen after an online game: the ranking card fitted to the players listed,
// each slot with the player's face, a medal for their place (tied players share it), a "YOU" tag and the
// coins as a gold pill; a line under the title saying what the player got; confetti over a win; and the
// opponent's face and name on the rematch dialogs. They only show what the controllers wrote; none of
// them changes the results.
#include <optional>
#include <vector>
#include <string>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx {

namespace ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace ui

// One ranking slot's parts (the slot itself keeps its children 0 name, 1 score, 2 coins).
struct RankingSlotParts {
  Ref<GameObject> row;
  Ref<ui::Text> name, score, coins;
  Ref<ui::Image> coinPill;  // drawn behind the coin label's text
  Ref<ui::Image> medal, avatar;
  Ref<GameObject> star;     // the points mark beside the score
  Ref<GameObject> youTag;
};

class OnlineRankingLook : public Component {
 public:
  RankingSlotParts slots[4];
  Ref<GameObject> board;        // the card holding the slots
  Ref<GameObject> waiting;      // "Waiting for the scores…" while nothing is listed
  Ref<GameObject> cover;        // the loading cover; the rows pop in once it is gone
  Ref<ui::Text> title, subtitle;
  Ref<GameObject> confetti;
  Ref<ui::Image> consolation;   // the medal shown after a loss: the local player's place
  float regionTop = 0, regionHeight = 0;  // where the board is placed: at the region's bottom, just above the buttons
  float rowHeight = 160, rowGap = 16, padding = 24;
  // The heading over the board (cup, title, outcome line), `headingSpan` tall from the top of the first
  // part: centred in the room between `spaceTop` and the board, so a short list leaves no gap above the
  // buttons but air under the top bar.
  std::vector<Ref<GameObject>> heading;
  float headingTop = 0, headingSpan = 0, spaceTop = 0;  // the heading's top as built, its height
  float nameTop = 12;  // the name label's top in a row with a score line
  void update() override;

 private:
  // What the look reads from the controllers' labels; it lays out and restyles only when that changes.
  struct Inputs {
    struct Slot {
      bool listed = false, scoreShown = false;
      std::string name, score, coins;
      bool operator==(const Slot&) const = default;
    };
    Slot slots[4];
    std::string title, nickname;
    bool covered = false;
    float topShift = 0, bottomShift = 0;  // where the window's edges put the top bar and the buttons
    bool operator==(const Inputs&) const = default;
  };
  Inputs read() const;
  void restyle();
  void layout(int listed);
  void styleSlot(RankingSlotParts& s, int rank, bool local);
  void popRows();
  void describeOutcome(int localSlot);
  std::vector<float> headingBase_;  // the heading parts' positions as built
  std::optional<Inputs> drawn_;
  int localRank_ = 0;
  double shownAt_[4] = {-1, -1, -1, -1};
  bool wasListed_[4] = {};
};

// The other player of a two-player room on a rematch dialog: their face and their name in `name`
// (`format` with "{}" standing for the name).
class OpponentOnDialog : public Component {
 public:
  Ref<ui::Image> avatar;
  Ref<ui::Text> name;
  std::string format = "{}";
  void update() override;
};

// A bar that empties over `seconds` from the moment its dialog is shown (the dialogs close by
// themselves after ten seconds).
class DrainBar : public Component {
 public:
  Ref<ui::Image> fill;
  double seconds = 10;
  void onEnable() override;
  void update() override;

 private:
  double shownAt_ = -1;
};

}  // namespace zx

#pragma once
// The players of an online party game at a glance: a row of cards above the game's board, one per
// player, each with the player's picture, name and score, a glowing rim on the player whose turn it is,
// a short status tag ("Answered", "Finished", "Away", "Left") and "YOU" on the local player's card.
//
// Seat 0 is the local player, the others follow in the room's circular order from the local player on
// (the next higher actor number, after the highest the lowest), as they sat when the game started: a
// player who leaves keeps their seat, greyed out, so nobody's card jumps to another place. The card
// objects carry the names the game controllers' fields give them: "Player", "Player1" … "Player3",
// with the name labels "Player_text" … "Player3_text".
//
// The game's controller decides what each seat shows (SeatView): the row asks it ten times a second
// (`source`; a player's name, points or turn need no more) or whenever the game hands views over, and
// only draws them, with a little motion: the turn rim breathes and a score that changes pops.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx {

namespace ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace ui

// The actors in the room's circular order seen from `local`: `local` first, then the next higher
// actor numbers, wrapping round to the lowest. `local` need not be among `actors` (it is put first).
std::vector<int> seatOrder(std::vector<int> actors, int local);

// What one seat shows.
struct SeatView {
  std::string name;
  int score = 0;
  bool onTurn = false;
  std::string status;  // the tag under the card; empty: none
  bool gone = false;   // left the game: the card fades
  bool local = false;
};

class PlayerSeats : public Component {
 public:
  static constexpr int kSeats = 4;
  struct Seat {
    Ref<GameObject> panel;
    Ref<ui::Image> card, avatar, rim;
    Ref<ui::Text> name, score, status;
    Ref<GameObject> statusTag, youTag;
    Ref<ui::CanvasGroup> group;
  };
  static constexpr double kRefreshSeconds = 0.1;
  std::vector<Seat> seats;
  RectF area;  // where the row lies in its parent: the seats shown share its width
  Color accent;
  std::function<std::vector<SeatView>()> source;  // what the seats show now

  // Shows the first views.size() seats (at most four) and hides the rest.
  void show(const std::vector<SeatView>& views);
  const std::vector<SeatView>& shown() const { return views_; }

  void update() override;

 private:
  void layout(int count);
  std::vector<SeatView> views_;
  std::vector<double> poppedAt_;
  int laidOut_ = -1;
  double refreshAt_ = -1;
};

// Builds the row at `where` in `parent` (the four cards, hidden until shown) and its component.
PlayerSeats* buildPlayerSeats(GameObject* parent, RectF where, Color accent);

}  // namespace zx

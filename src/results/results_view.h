#pragma once
// The celebration on the results screens: the balance counting up to what was paid, pieces of the screen
// popping in once the loading cover has lifted, falling confetti over a win, and medals that go with
// their rank label. They only show things; the controller decides what is shown.
#include <optional>
#include <random>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/ui/theme.h"
#include "results/single_player_decision.h"

namespace zx {

namespace ui {
class Image;
class Text;
}  // namespace ui

// Shows the coin balance on its label; when the balance grows it counts up to the new amount. While
// `holdWhileShown` (the loading cover) is up it holds the amount it started with, so the player sees
// the payout arrive.
class CoinCountUp : public Component {
 public:
  Ref<GameObject> holdWhileShown;
  double duration = 1.2;
  void start() override;
  void update() override;

 private:
  void write(int value);
  int shown_ = 0;
  int from_ = 0, to_ = 0;
  double startedAt_ = -1;
};

// Pops its object in (from transparent and small, with a springy overshoot) `delay` seconds after it
// is shown and `after` (the loading cover) is gone.
class DelayedPop : public Component {
 public:
  Ref<GameObject> after;
  double delay = 0;
  double duration = 0.35;
  void onEnable() override;
  void update() override;

 private:
  double startAt_ = -1;
  bool done_ = false;
};

// Confetti falling and fluttering across its rectangle for as long as it is shown.
class ConfettiRain : public Component {
 public:
  int pieces = 70;
  void onEnable() override;
  void update() override;

 private:
  struct Piece {
    GameObject* object;
    float x, y, speed, sway, phase, spin;
  };
  std::vector<Piece> pieces_;
  std::mt19937 random_{20261223u};
};

// After a loss, when the cup stays hidden: a consolation medal in its place once the screen has filled.
class ConsolationBadge : public Component {
 public:
  Ref<GameObject> cup;
  Ref<ui::Text> title;
  Ref<GameObject> badge;
  void update() override;
};

// Arranges the single-player results screen for what it shows: the winner's picture, the title and the
// ranking card as one block centred between the top bar and the buttons (where they are in the window:
// at its edges), the card as tall as its rows
// (one when the game was played alone), the names centred in their rows when there are no scores, a row
// without a place medal drawn without the medal's gap, and the first row lit only for a real first place.
class SingleResultsLayout : public Component {
 public:
  Ref<GameObject> hero, consolation, title, board;
  struct Row {
    Ref<ui::Image> back;       // the row's tinted background
    Ref<ui::Image> ring;       // the ring around the face
    Ref<GameObject> body;      // face, name and score, which move left when there is no medal
    Ref<ui::Text> name;
    float height = 0;
  };
  Row rows[2];
  // The design frame's band the block is centred in, and the pieces' heights.
  float regionTop = 190, regionBottom = 1395;
  float heroHeight = 500, titleHeight = 120, titleOverlap = 10, cardGap = 24;
  float maxHeroGrowth = 220;  // how much bigger the picture may grow with room to spare
  float cardPadding = 24, rowGap = 16;
  float medalWidth = 130;  // what a row's body moves left by without a medal
  Color leaderTint = Color::hex(0xFFF4D6), leaderRing = theme::kGold, plainTint = theme::kCardTint,
        plainRing = theme::kGrey;

  // Arranges for `d`, and again whenever the window changes shape.
  void arrange(const SinglePlayerDecision& d);
  void update() override;

 private:
  void apply();
  std::optional<SinglePlayerDecision> decision_;
  float topShift_ = 0, bottomShift_ = 0;
  bool based_ = false;  // the consolation medal's place and size as built, read once
  float consolationDrop_ = 0;
  Vec2 consolationSize_;
};

// Shows `target` (a medal) only while `source` (its rank label) has text.
class HideWhenEmpty : public Component {
 public:
  Ref<ui::Text> source;
  Ref<GameObject> target;
  void update() override;
};

}  // namespace zx

#pragma once
// The celebration on the results screens: the balance counting up to what was paid, pieces of the screen
// popping in once the loading cover has lifted, falling confetti over a win, and medals that go with
// their rank label. They only show things; the controller decides what is shown.
#include <random>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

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

// Shows `target` (a medal) only while `source` (its rank label) has text.
class HideWhenEmpty : public Component {
 public:
  Ref<ui::Text> source;
  Ref<GameObject> target;
  void update() override;
};

}  // namespace zx

// The results after a game against the computer as they are drawn, in windows of every shape: the
// backdrop and the dim layer reach every corner of the window (no black bars, no bright bands beside a
// dialog), the top bar and the buttons sit at the window's edges, and a draw shows no place medal.
#include <gtest/gtest.h>

#include <memory>

#include "party/tictactoe/outcome_flags.h"
#include "platform/prefs/prefs.h"
#include "platform/render/renderer.h"
#include "platform/ui/event_system.h"
#include "platform/ui/layout.h"
#include "shell/audio_manager.h"
#include "support/harness.h"

namespace zx {
namespace {

struct Px {
  int r, g, b;
  int brightness() const { return (r + g + b) / 3; }
};

// A drawn frame of the app's whole window.
class Picture {
 public:
  explicit Picture(test::Harness& h) : w_(h.app().screenWidth()), h_(h.app().screenHeight()) {
    auto r = makeOffscreenRenderer(w_, h_);
    h.app().ui().draw(*r);
    pixels_ = r->readPixels();
  }
  Px at(int x, int y) const {
    const uint8_t* p = &pixels_[(size_t(y) * w_ + x) * 4];
    return {p[0], p[1], p[2]};
  }
  std::vector<Px> corners() const { return {at(1, 1), at(w_ - 2, 1), at(1, h_ - 2), at(w_ - 2, h_ - 2)}; }
  // Pixels in a screen rectangle that look like a gold medal (bright yellow-orange).
  int goldIn(RectF r) const {
    int n = 0;
    for (int y = int(r.y); y < int(r.bottom()); ++y)
      for (int x = int(r.x); x < int(r.right()); ++x) {
        Px p = at(x, y);
        n += p.r > 200 && p.g > 140 && p.b < 90;
      }
    return n;
  }

 private:
  int w_, h_;
  std::vector<uint8_t> pixels_;
};

// The results of a rock-paper-scissors game that ended level, once the screen has filled in.
void openDrawResults(test::Harness& h) {
  CurrentAppScope scope(h.app());
  Prefs& prefs = h.app().prefs();
  prefs.setString("GameName", "RPS");
  prefs.setInt("RPSPlayerScore", 200);
  prefs.setInt("RPSCPUScore", 200);
  AudioManager::instance()->isCreateDummyOnlinePlayer = false;
  h.app().scenes().load("WinnersSinglePlayer");
  h.advance(5.0);  // filled after 2 s, under the loading cover that lifts after about 4 s
  ASSERT_FALSE(h.active("LoadingbarPanel"));
}

RectF onScreen(test::Harness& h, const std::string& name) {
  CurrentAppScope scope(h.app());
  GameObject* o = h.app().world().findActive(name);
  EXPECT_NE(o, nullptr) << name;
  return o ? h.app().ui().mapping().toScreen(ui::rectOf(*o)) : RectF{};
}

TEST(ResultsScreenshot, TheWholeWindowIsTheAppAndADrawShowsNoMedal) {
  struct Window {
    int w, h;
  };
  for (Window win : {Window{540, 960}, Window{720, 1600}, Window{1280, 720}}) {
    SCOPED_TRACE(std::to_string(win.w) + "x" + std::to_string(win.h));
    test::HarnessOptions o;
    o.screenWidth = win.w;
    o.screenHeight = win.h;
    test::Harness h(o);
    openDrawResults(h);
    EXPECT_EQ(h.text("winnerTitleText"), "Draw");

    Picture plain(h);
    // Every corner shows the backdrop's violet-to-blue, not black bars.
    for (Px c : plain.corners()) {
      EXPECT_GT(c.b, 90) << c.r << "," << c.g << "," << c.b;
      EXPECT_GT(c.b, c.g) << "a blue-violet backdrop";
    }
    // Level scores: no gold medal beside either row.
    RectF first = onScreen(h, "Slot1"), second = onScreen(h, "CPU_Panel");
    const float medalWidth = 150 * h.app().ui().mapping().scale;
    EXPECT_EQ(plain.goldIn({first.x, first.y, medalWidth, first.h}), 0);
    EXPECT_EQ(plain.goldIn({second.x, second.y, medalWidth, second.h}), 0);
    // The game's icon keeps to the top edge and the menu button to the bottom edge of the window.
    const float unit = h.app().ui().mapping().scale;
    EXPECT_NEAR(onScreen(h, "RPSGameIcon").y, 40 * unit, 8);  // it bobs a little
    EXPECT_NEAR(onScreen(h, "ClickMemuButton").bottom(), win.h - 130 * unit, 2);

    // A dialog dims the whole window: every corner darker than without it, none of them black.
    {
      CurrentAppScope scope(h.app());
      if (GameObject* invite = h.app().world().findAll("RematchInvitationPanel").front()) invite->setActive(true);
    }
    h.advance(0.5);
    Picture dimmed(h);
    std::vector<Px> before = plain.corners(), after = dimmed.corners();
    for (size_t i = 0; i < after.size(); ++i) {
      EXPECT_LT(after[i].brightness(), before[i].brightness() * 0.8) << "corner " << i << " is not dimmed";
      EXPECT_GT(after[i].brightness(), 5) << "corner " << i;
    }
  }
}

}  // namespace
}  // namespace zx

// Screen components: the safe area on a phone with a notch, the spinners, and what the escape key does.
#include <gtest/gtest.h>

#include "platform/app/app.h"
#include "platform/ui/layout.h"
#include "shell/escape_rule.h"
#include "shell/scene_names.h"
#include "shell/screen_components.h"
#include "support/harness.h"

namespace zx {
namespace {

TEST(SafeAreaFit, ContentEndsBelowTheNotchAndAboveTheHomeBar) {
  test::TempDir dir;
  AppOptions o;
  o.dataDir = dir.path();
  o.seed = 1;
  o.safeArea = RectI{0, 60, 540, 870};  // 60 px notch, 30 px home bar on a 540x960 screen
  auto app = createApp(o);
  CurrentAppScope scope(*app);
  GameObject* area = app->world().findActive("SafeArea");
  ASSERT_NE(area, nullptr);
  RectF r = ui::rectOf(*area);
  EXPECT_NEAR(r.y, 120, 0.01);      // 60 screen px = 120 reference px
  EXPECT_NEAR(r.bottom(), 1860, 0.01);
  auto* sa = area->getComponent<SafeArea>();
  EXPECT_NEAR(sa->minAnchor.y, 60.0f / 960.0f, 1e-6);
}

TEST(ScreenComponents, SpinnersTurn) {
  test::Harness h;
  CurrentAppScope scope(h.app());
  GameObject* o = h.app().world().create("Spinner");
  auto* r = o->addComponent<RotateObject>();
  r->speed = 50;
  auto* y = h.app().world().create("Turner")->addComponent<Rotate>();
  h.advance(1.0);
  EXPECT_NEAR(o->transform().localEulerAngles.z, 50, 1.01);  // whole physics steps of 0.02 s
  EXPECT_NEAR(y->transform().localEulerAngles.y, 100, 2);
}

TEST(EscapeRule, TheTopmostLayerFirstThenBackThenQuit) {
  struct Case {
    const char* why;
    std::vector<EscapeLayer> open;  // in draw order
    bool sceneHasBack;
    EscapeAction action;
    int layer;
  };
  const EscapeLayer closable{true}, stuck{false};
  const Case cases[] = {
      {"nothing open: quit", {}, false, EscapeAction::Quit, -1},
      {"nothing open in a game that asks before leaving: ask", {}, true, EscapeAction::Back, -1},
      {"one dialog: close it", {closable}, false, EscapeAction::CloseLayer, 0},
      {"a dialog over a panel: the dialog, on top", {closable, closable}, false, EscapeAction::CloseLayer, 1},
      {"a dialog over a game: the dialog, not the game's question", {closable}, true, EscapeAction::CloseLayer, 0},
      {"a layer without a way to close it keeps the key", {closable, stuck}, false, EscapeAction::Nothing, -1},
  };
  for (const Case& c : cases) {
    EscapeDecision d = decideEscape(c.open, c.sceneHasBack);
    EXPECT_EQ(d.action, c.action) << c.why;
    EXPECT_EQ(d.layer, c.layer) << c.why;
  }
}

TEST(EscapeRule, OnTheMenuAndInAGame) {
  auto escape = [](test::Harness& h) {
    h.ok({{"cmd", "key"}, {"key", "Escape"}, {"action", "tap"}});
    h.advance(0.1);
  };
  // The first start's rate-us panel, then the mode panel with the not-enough-coins notice over it, one
  // at a time.
  test::Harness h;
  ASSERT_TRUE(h.active("rateasObj"));
  escape(h);
  EXPECT_FALSE(h.active("rateasObj"));
  EXPECT_FALSE(h.app().quitRequested());
  h.ok({{"cmd", "setpref"}, {"key", "coin"}, {"type", "int"}, {"value", 100}});
  h.tap("SelectYourMood(1)");
  h.tap("OnQuizButtonClicked");
  h.tap("CallCoumputerGame");  // a coin match costs more than the balance
  ASSERT_TRUE(h.active("GamePlayMode"));
  ASSERT_TRUE(h.active("NotenoughcoinsPanel"));
  escape(h);
  EXPECT_FALSE(h.active("NotenoughcoinsPanel"));
  EXPECT_TRUE(h.active("GamePlayMode"));
  escape(h);
  EXPECT_FALSE(h.active("GamePlayMode"));
  EXPECT_TRUE(h.active("multiPlayerPanel"));
  // The party games' page goes back to the home screen; the wheel and the name dialog close like dialogs.
  escape(h);
  EXPECT_FALSE(h.active("multiPlayerPanel"));
  EXPECT_TRUE(h.active("homeScreen"));
  h.tap("OpenNameDialog");
  ASSERT_TRUE(h.active("NameDialog"));
  escape(h);
  EXPECT_FALSE(h.active("NameDialog"));
  h.tap("OpenspinnerObj");
  ASSERT_TRUE(h.active("spinnerObj"));
  escape(h);
  EXPECT_FALSE(h.active("spinnerObj"));
  EXPECT_FALSE(h.app().quitRequested());
  // With nothing open it quits, as the back key does on a phone.
  escape(h);
  EXPECT_TRUE(h.app().quitRequested());

  // In a game the key asks before leaving, and asked twice it closes the question again.
  test::Harness g;
  g.closeRatePanel();
  g.tap("SelectYourMood(1)");
  g.tap("OnRPSButtonClicked");
  g.tap("OnClickVsComputer");
  // While the loading screen is up the key does nothing at all.
  escape(g);
  EXPECT_FALSE(g.app().quitRequested());
  g.advance(4.2);
  ASSERT_EQ(g.scene(), scene::kRpsSingle);
  escape(g);
  EXPECT_TRUE(g.active("LeaveDialog"));
  escape(g);
  EXPECT_FALSE(g.active("LeaveDialog"));
  EXPECT_EQ(g.scene(), scene::kRpsSingle);
  EXPECT_FALSE(g.app().quitRequested());
}

}  // namespace
}  // namespace zx

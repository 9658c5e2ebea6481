// Screen components: the safe area on a phone with a notch, the quit key, the spinners.
#include <gtest/gtest.h>

#include "platform/app/app.h"
#include "platform/ui/layout.h"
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

TEST(ScreenComponents, EscapeQuitsAndSpinnersTurn) {
  test::Harness h;
  CurrentAppScope scope(h.app());
  GameObject* o = h.app().world().create("Spinner");
  auto* r = o->addComponent<RotateObject>();
  r->speed = 50;
  auto* y = h.app().world().create("Turner")->addComponent<Rotate>();
  h.advance(1.0);
  EXPECT_NEAR(o->transform().localEulerAngles.z, 50, 1.01);  // whole physics steps of 0.02 s
  EXPECT_NEAR(y->transform().localEulerAngles.y, 100, 2);
  EXPECT_FALSE(h.app().quitRequested());
  h.ok({{"cmd", "key"}, {"key", "Escape"}, {"action", "down"}});
  EXPECT_TRUE(h.app().quitRequested());
}

}  // namespace
}  // namespace zx

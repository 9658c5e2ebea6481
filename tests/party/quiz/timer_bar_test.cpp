// The countdown bar: ticks of 0.1 s, the fill from the ticks left, the end one tick after empty, and the
// colour that follows the fill.
#include <gtest/gtest.h>

#include "party/quiz/timer_bar_ui.h"
#include "platform/app/app.h"
#include "platform/ui/builder.h"

namespace zx {
namespace {

class TimerBarTest : public ::testing::Test {
 protected:
  TimerBarTest() : app(options(), scenes), scope(app) {
    GameObject* root = ui::canvas(app.world(), "Canvas");
    fill = ui::image(root, "Fill", Color());
    fill->fill = {FillMethod::Horizontal, 1, 0};
    bar = root->addComponent<TimerBarUI>();
    bar->filedBar = Ref<ui::Image>(fill);
    bar->fillImage = Ref<ui::Image>(fill);
    bar->duratioon = 100;
    bar->gradient.keys = {{0.0f, Color(255, 0, 0)}, {1.0f, Color(0, 255, 0)}};
  }
  static AppOptions options() {
    AppOptions o;
    o.dataDir = ":memory:";
    o.frameTime = 1.0 / 60;
    return o;
  }
  SceneRegistry scenes;
  App app;
  CurrentAppScope scope;
  ui::Image* fill;
  TimerBarUI* bar;
};

TEST_F(TimerBarTest, HundredTicksEmptyTheBarInTenSecondsAndEndOnTheNext) {
  app.frame(0);  // the scene starts: the bar counts down its own length, 100 ticks
  EXPECT_EQ(bar->remainingDuretion, 99);
  EXPECT_FLOAT_EQ(fill->fill.amount, 1.0f);
  app.advance(5.0);
  EXPECT_NEAR(fill->fill.amount, 0.5f, 0.011f);
  app.advance(4.95);
  EXPECT_NEAR(fill->fill.amount, 0.01f, 0.011f);
  EXPECT_FALSE(bar->isCurrentTimerEnded);
  app.advance(0.1);  // 10.05 s: the tick that empties the bar
  EXPECT_FLOAT_EQ(fill->fill.amount, 0.0f);
  EXPECT_FALSE(bar->isCurrentTimerEnded);
  EXPECT_EQ(fill->color, Color(255, 0, 0));
  app.advance(0.1);  // the 101st tick marks the end
  EXPECT_TRUE(bar->isCurrentTimerEnded);
  EXPECT_TRUE(app.debugLog().contains("End"));
}

TEST_F(TimerBarTest, ABeginningLongerThanTheBarStaysFullUntilItFits) {
  app.frame(0);
  bar->stopAllRoutines();
  bar->Begain(200);
  app.advance(9.0);
  EXPECT_FLOAT_EQ(fill->fill.amount, 1.0f);
  EXPECT_EQ(fill->color, Color(0, 255, 0));
  app.advance(6.0);
  EXPECT_NEAR(fill->fill.amount, 0.5f, 0.021f);
}

TEST_F(TimerBarTest, ABeginningReplacesTheCountdownAlreadyRunning) {
  app.frame(0);  // the scene's own countdown of 100 ticks is running
  app.advance(0.3);
  bar->beginSeconds(12);  // a bar as long as the 12 s it shows
  EXPECT_EQ(bar->duratioon, 120);
  app.advance(6.0);
  EXPECT_NEAR(fill->fill.amount, 0.5f, 0.011f) << "one tick a tenth of a second, not two";
  app.advance(5.95);
  EXPECT_NEAR(fill->fill.amount, 0.0f, 0.011f);
  EXPECT_FALSE(bar->isCurrentTimerEnded);
  app.advance(0.2);
  EXPECT_TRUE(bar->isCurrentTimerEnded);
}

}  // namespace
}  // namespace zx

// Jump up's rules: the rows of bars (directions, followers, leaving), when a held finger jumps, when the
// ball is lost, the camera that never goes down, and how the best score is read from the shared key.
#include <gtest/gtest.h>

#include "arcade/jumpup/jumpup_rules.h"

namespace zx::jumpup {
namespace {

// The count passed in is of rows already made: after 1 row the second gets the leftward range,
// after 10 the eleventh gets the rightward one. The numbers come from a default BarSettings, so
// changing a default means changing this table.
TEST(JumpUpRules, RowsAlternateStartingToTheRightAndStackAboveEachOther) {
  BarSettings s;
  struct Case {
    int lineNumber;
    // min is the lower number, not the slower speed: in a leftward row -2.5 is min and also the
    // fastest.
    float min, max;
  } cases[] = {{1, -2.5f, -1.5f}, {2, 1.5f, 2.5f}, {3, -2.5f, -1.5f}, {10, 1.5f, 2.5f}};
  for (const Case& c : cases) {
    SpeedRange r = nextRowSpeed(c.lineNumber, s);
    EXPECT_FLOAT_EQ(r.min, c.min) << "after " << c.lineNumber << " rows";
    EXPECT_FLOAT_EQ(r.max, c.max) << "after " << c.lineNumber << " rows";
  }
  EXPECT_FLOAT_EQ(nextRowY(0, s), 2.2f) << "rows are a bar's height plus the gap apart";
  // The spacing is added to the y passed in, so 4.4 + 2.2 = 6.6. The whole-game row test divides
  // by the same 2.2 to get a bar's row.
  EXPECT_FLOAT_EQ(nextRowY(4.4f, s), 6.6f);
}

TEST(JumpUpRules, AFollowerComesBehindOnceTheBarIsOnTheScreenAndABarLeavesPastItsEdge) {
  // Half the screen's width: the edges lie at -2.8 and 2.8.
  const float screen = 2.8f;
  struct Case {
    const char* why;
    // x is the bar's centre, and the sign of speed tells which edge it enters by. Going right at
    // -2.7 it is 0.1 inside the left edge, so the next bar is due.
    float x, speed;
    bool needsFollower;
  } follow[] = {
      {"moving right, still left of the screen", -3.0f, 2, false},
      {"moving right, onto the screen", -2.7f, 2, true},
      {"moving left, still right of the screen", 3.0f, -2, false},
      {"moving left, onto the screen", 2.7f, -2, true},
  };
  for (const Case& c : follow) EXPECT_EQ(needsFollower(c.x, c.speed, screen), c.needsFollower) << c.why;

  // Width 1 bar at x 0, follower 2 wide with a gap of 1.5: 1.5 + 0.5 + 1 behind it.
  EXPECT_FLOAT_EQ(followerX(0, 2, 1, 2, 1.5f), -3.0f) << "a right-moving row is fed from the left";
  // The distance runs between centres, so half of each width is added to the gap to leave 1.5
  // clear between the two ends. The speed's sign only picks the side.
  EXPECT_FLOAT_EQ(followerX(0, -2, 1, 2, 1.5f), 3.0f) << "a left-moving row is fed from the right";

  // A bar of width 1 is gone when its centre is past 2.8 + 0.5 = 3.3. The direction has to count
  // too, or a bar waiting outside its entry edge would be removed before it was seen.
  struct Leave {
    const char* why;
    float x, speed;
    bool gone;
  } leave[] = {
      {"right-moving, its left end still on screen", 3.2f, 2, false},
      {"right-moving, wholly past the right edge", 3.31f, 2, true},
      {"left-moving, wholly past the left edge", -3.31f, -2, true},
      {"left-moving, past the right edge is where it comes from", 3.5f, -2, false},
  };
  for (const Leave& c : leave) EXPECT_EQ(leftTheScreen(c.x, c.speed, 1, screen), c.gone) << c.why;

  // The bar's top is what counts against the view's bottom at 0 - 5. In the second check the
  // centre is right on that edge, yet the bar still shows.
  EXPECT_TRUE(belowTheView(-5.2f, 0.2f, 0, 5)) << "wholly below the view";
  EXPECT_FALSE(belowTheView(-5.0f, 0.2f, 0, 5)) << "its top still in view";
  EXPECT_TRUE(rowDue(4.9f, 0, 5));
  EXPECT_FALSE(rowDue(5.0f, 0, 5)) << "at the view's top the row waits";
}

// Whether the run has started is decided before whether the ball is in the air. A finger kept down
// therefore starts the run in one frame and can jump in a later one.
TEST(JumpUpRules, AHeldFingerStartsTheRunThenJumpsOnlyFromSomethingTheBallStandsOn) {
  struct Case {
    const char* why;
    bool held, started, inAir;
    HeldAction action;
  } cases[] = {
      {"not held", false, true, false, HeldAction::None},
      {"the first press of a run starts it, no jump yet", true, false, false, HeldAction::StartRun},
      {"the first press starts the run even if the ball left its platform", true, false, true, HeldAction::StartRun},
      {"held while standing: a jump", true, true, false, HeldAction::Jump},
      {"held in the air: nothing", true, true, true, HeldAction::None},
  };
  for (const Case& c : cases) EXPECT_EQ(heldAction(c.held, c.started, c.inAir), c.action) << c.why;

  struct Touch {
    const char* why;
    // The normal points from the bar towards the ball, so its y part tells a landing from a bump:
    // 0.86 stands, 0 and -1 do not. The exact cutoff between 0 and 0.86 is not pinned here.
    Vec2 normal;
    bool stands;
  } touches[] = {
      {"landed on top", {0, 1}, true},
      {"on top near the bar's end", {0.5f, 0.86f}, true},
      {"bumped the bar from below", {0, -1}, false},
      {"brushed the bar's end", {1, 0}, false},
  };
  for (const Touch& t : touches) EXPECT_EQ(standsOn(t.normal), t.stands) << t.why;
}

TEST(JumpUpRules, TheBallIsLostBelowTheViewOrBeyondEitherSide) {
  // Half the view's width and height, measured from the camera.
  const Vec2 screen{2.8f, 5};
  struct Case {
    const char* why;
    Vec2 ball;
    // The bottom edge moves with the camera: at 9 it lies at 9 - 5 = 4, so a ball at 3.9 is lost.
    // The sides stay at 2.8 either way, and a ball exactly on the bottom edge is still in play.
    float cameraY;
    Loss loss;
  } cases[] = {
      {"in view", {0, 0}, 0, Loss::None},
      {"at the bottom edge", {0, -5}, 0, Loss::None},
      {"below the view", {0, -5.01f}, 0, Loss::Below},
      {"below the view of a camera that climbed", {0, 3.9f}, 9, Loss::Below},
      {"off the right side", {2.81f, 0}, 0, Loss::OffSide},
      {"off the left side", {-2.81f, 0}, 0, Loss::OffSide},
      {"high above the view is not lost", {0, 12}, 0, Loss::None},
  };
  for (const Case& c : cases) EXPECT_EQ(lossOf(c.ball, c.cameraY, screen), c.loss) << c.why;
}

TEST(JumpUpRules, TheCameraEasesUpAfterTheBallAndNeverDown) {
  // The camera aims at ball plus offset, here -2 + 2 = 0, which is where it already is.
  EXPECT_FLOAT_EQ(followCameraY(0, -2, 2, 0.1f), 0) << "the ball on its platform: the camera stays";
  EXPECT_FLOAT_EQ(followCameraY(0, 1, 2, 0.1f), 0.3f) << "a tenth of the way to ball + offset";
  EXPECT_FLOAT_EQ(followCameraY(4, -3, 2, 0.1f), 4) << "a falling ball leaves the camera where it is";
  // The fraction 7 is held to 1, giving 3 + 2 = 5; unclamped it would throw the camera to 35.
  EXPECT_FLOAT_EQ(followCameraY(0, 3, 2, 7), 5) << "a long frame gets there, not past it";
}

TEST(JumpUpRules, ScoresShowOneDecimal) {
  // Repeated float additions of 0.1 gather rounding error, so the sum need not be exactly 12.3.
  // The text has to round it to the right tenth.
  float counted = 0;
  for (int i = 0; i < 123; ++i) counted += 0.1f;  // as the counter adds it, a tenth at a time
  EXPECT_EQ(scoreText(counted), "12.3");
  EXPECT_EQ(scoreText(0), "0.0");
  EXPECT_EQ(scoreText(57), "57.0");
}

TEST(JumpUpRules, TheBestIsReadFromTheSharedKeyWhateverTypeItHolds) {
  struct Case {
    const char* why;
    std::optional<StoredValue> stored;
    float best;
    // Set only when the key is absent. Writing 0.0 over a value of another type would destroy what
    // another game stored there.
    bool storeZero;
  } cases[] = {
      {"first start: 0, and 0.0 is stored", std::nullopt, 0, true},
      {"jump up's own float", StoredValue(12.3f), 12.3f, false},
      {"the colour helix's whole number counts as that many points", StoredValue(int32_t(57)), 57, false},
      {"a text under the key counts as nothing and is left alone", StoredValue(std::string("x")), 0, false},
  };
  for (const Case& c : cases) {
    StoredBest b = bestFromStore(c.stored);
    EXPECT_FLOAT_EQ(b.value, c.best) << c.why;
    EXPECT_EQ(b.storeZero, c.storeZero) << c.why;
  }
}

}  // namespace
}  // namespace zx::jumpup

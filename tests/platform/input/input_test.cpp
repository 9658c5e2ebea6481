// Several pointers at once: each finger is tracked by its id from press to release, the primary pointer
// alone drives the single-pointer state and the UI, and the window's fingers get the lowest free ids.
#include <gtest/gtest.h>

#include "platform/input/input.h"
#include "platform/ui/layout.h"
#include "support/harness.h"

namespace zx {
namespace {

TEST(Input, EachPointerIsTrackedByItsIdFromPressToRelease) {
  Input in;
  in.queuePointer(PointerAction::Down, {10, 10}, 0);
  in.queuePointer(PointerAction::Down, {200, 300}, 1);
  in.beginFrame();
  auto t = in.touches();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_TRUE(t[0].began && t[1].began);
  EXPECT_EQ(t[1].id, 1);
  EXPECT_EQ(in.touchCount(), 2);

  // The second finger drags while the first stays; then the second lifts.
  in.queuePointer(PointerAction::Move, {220, 280}, 1);
  in.beginFrame();
  t = in.touches();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_FALSE(t[1].began);
  EXPECT_EQ(t[1].position, (Vec2{220, 280}));
  EXPECT_EQ(t[0].position, (Vec2{10, 10}));
  in.queuePointer(PointerAction::Up, {225, 275}, 1);
  in.beginFrame();
  t = in.touches();
  ASSERT_EQ(t.size(), 2u) << "a pointer let go is seen once more, ended, in the frame it went up";
  EXPECT_TRUE(t[1].ended);
  EXPECT_EQ(in.touchCount(), 1);
  in.beginFrame();
  EXPECT_EQ(in.touches().size(), 1u);

  // A press and release within one frame is seen as both.
  in.queuePointer(PointerAction::Down, {5, 5}, 3);
  in.queuePointer(PointerAction::Up, {5, 5}, 3);
  in.beginFrame();
  t = in.touches();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_TRUE(t[1].began && t[1].ended);
  // A move or release of a pointer that is not down is nothing.
  in.queuePointer(PointerAction::Move, {1, 1}, 5);
  in.queuePointer(PointerAction::Up, {1, 1}, 6);
  in.beginFrame();
  EXPECT_EQ(in.touches().size(), 1u);
}

TEST(Input, OnlyThePrimaryPointerDrivesTheSinglePointerState) {
  Input in;
  in.queuePointer(PointerAction::Down, {50, 60}, 2);
  in.beginFrame();
  EXPECT_FALSE(in.pointerDownThisFrame());
  EXPECT_FALSE(in.pointerHeld());
  in.queuePointer(PointerAction::Down, {7, 8}, 0);
  in.queuePointer(PointerAction::Up, {50, 60}, 2);
  in.beginFrame();
  EXPECT_TRUE(in.pointerDownThisFrame());
  EXPECT_FALSE(in.pointerUpThisFrame()) << "another finger's release is not the primary pointer's";
  EXPECT_EQ(in.pointerPosition(), (Vec2{7, 8}));
}

TEST(Input, FingersTakeTheLowestFreeIdSoTheFirstIsPrimary) {
  FingerIds ids;
  EXPECT_EQ(ids.down(9001), 0);
  EXPECT_EQ(ids.down(42), 1);
  EXPECT_EQ(ids.down(42), 1) << "a finger already down keeps its id";
  EXPECT_EQ(ids.down(7), 2);
  EXPECT_EQ(ids.up(9001), 0);
  EXPECT_EQ(ids.down(5), 0) << "the freed primary id goes to the next finger down";
  EXPECT_EQ(ids.find(7), 2);
  EXPECT_EQ(ids.up(123456), std::nullopt);
  EXPECT_EQ(ids.find(9001), std::nullopt);
}

TEST(Input, ASecondFingerOnAButtonDoesNotPressIt) {
  test::Harness h;
  h.closeRatePanel();
  Vec2 at;
  {
    CurrentAppScope scope(h.app());
    GameObject* card = h.app().world().findActive("SelectYourMood(2)");
    ASSERT_NE(card, nullptr);
    at = ui::rectOf(*card).center();
  }
  h.ok({{"cmd", "press"}, {"x", at.x}, {"y", at.y}, {"pointer", 1}});
  h.ok({{"cmd", "release"}, {"x", at.x}, {"y", at.y}, {"pointer", 1}});
  EXPECT_FALSE(h.active("singlePlayerPanel")) << "a second finger is left to the games, not the UI";
  h.ok({{"cmd", "press"}, {"x", at.x}, {"y", at.y}});
  h.ok({{"cmd", "release"}, {"x", at.x}, {"y", at.y}});
  EXPECT_TRUE(h.active("singlePlayerPanel")) << "the primary pointer at the same place presses it";
}

}  // namespace
}  // namespace zx

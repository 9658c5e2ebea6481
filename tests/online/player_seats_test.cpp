// Where each player sits on an online game's screen: the local player first, then the room's circular
// order.
#include <gtest/gtest.h>

#include "online/player_seats.h"

namespace zx {
namespace {

TEST(PlayerSeats, EachDeviceListsTheOthersInTheRoomsOrderFromItself) {
  struct Case {
    std::vector<int> actors;
    int local;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {{1, 2, 5}, 2, {2, 5, 1}},
      {{1, 2, 5}, 5, {5, 1, 2}},
      {{5, 1, 2}, 1, {1, 2, 5}},
      {{3, 4}, 4, {4, 3}},
      {{2, 3}, 9, {9, 2, 3}},  // not listed (yet): still first
  };
  for (const Case& c : cases) EXPECT_EQ(seatOrder(c.actors, c.local), c.expected) << "local " << c.local;
}

}  // namespace
}  // namespace zx

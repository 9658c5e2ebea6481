// The online board as the room keeps it: what a value read from the wire may hold, and whose turn a board
// says it is.
#include <gtest/gtest.h>

#include "party/tictactoe/tictactoe_online_board.h"

namespace zx::ttt {
namespace {

TEST(TicTacToeOnlineBoard, AValueFromTheRoomIsABoardOnlyIfMovesInTurnCanReachIt) {
  struct Row {
    int64_t value;
    bool board;
    const char* why;
  };
  const Row rows[] = {
      {0, true, "empty: before the first move"},
      {packBoard({0b000010000, 0}), true, "one cross"},
      {packBoard({0b000010000, 0b000000001}), true, "a cross and a circle"},
      {packBoard({0b000000000, 0b000000001}), false, "a circle first: crosses move first"},
      {packBoard({0b000010011, 0b000000100}), false, "two crosses ahead"},
      {packBoard({0b000010000, 0b000010000}), false, "one cell held by both"},
      {int64_t(1) << 18, false, "a bit past the eighteen"},
      {-1, false, "negative"},
  };
  for (const Row& r : rows) EXPECT_EQ(unpackBoard(r.value).has_value(), r.board) << r.why;
  Marks m{0b100010001, 0b000000110};
  EXPECT_EQ(unpackBoard(packBoard(m)), m) << "a board comes back as it went";
}

TEST(TicTacToeOnlineBoard, CrossesMoveWheneverTheCountsAreEqual) {
  EXPECT_TRUE(crossesToMove({0, 0}));
  EXPECT_FALSE(crossesToMove({0b1, 0}));
  EXPECT_TRUE(crossesToMove({0b1, 0b10}));
  EXPECT_FALSE(crossesToMove({0b10101, 0b1010}));
}

}  // namespace
}  // namespace zx::ttt

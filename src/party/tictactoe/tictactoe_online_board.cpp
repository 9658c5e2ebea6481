/*
 * Converts two nine-bit masks to one integer and back; the counts of marks alone tell the turn, so
 * no turn flag is stored.
 */
#include "party/tictactoe/tictactoe_online_board.h"

#include <bit>

namespace zx::ttt {

namespace {
constexpr uint16_t kAllCells = 0x1FF;
}

// Crosses on cells 0 and 4 with a circle on 1 give 17 + 2 * 512 = 1041.
int32_t packBoard(Marks m) { return int32_t(m.crosses & kAllCells) | int32_t(m.circles & kAllCells) << 9; }

std::optional<Marks> unpackBoard(int64_t value) {
  if (value < 0 || value >= (int64_t(1) << 18)) return std::nullopt;
  Marks m{uint16_t(value & kAllCells), uint16_t((value >> 9) & kAllCells)};
  if (m.crosses & m.circles) return std::nullopt;
  int lead = std::popcount(m.crosses) - std::popcount(m.circles);
  if (lead != 0 && lead != 1) return std::nullopt;
  return m;
}

bool crossesToMove(Marks m) { return std::popcount(m.crosses) == std::popcount(m.circles); }

}  // namespace zx::ttt

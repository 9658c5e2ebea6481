#pragma once
// The board of the online game for two as the room keeps it, so that a device coming back after a lost
// connection finds every move made meanwhile: both sides' marks in one room property ("Board"), written
// by the mover with each move. Pure functions: reading a value that came over the wire, and whose turn a
// board says it is.
#include <cstdint>
#include <optional>

namespace zx::ttt {

inline constexpr const char* kBoardProperty = "Board";

struct Marks {
  uint16_t crosses = 0;  // bit i: cell i
  uint16_t circles = 0;
  bool operator==(const Marks&) const = default;
};

// Crosses in bits 0-8, circles in bits 9-17.
int32_t packBoard(Marks m);
// The marks of a packed board, or nothing when the value is no board that moves taken in turn from
// crosses can reach: bits outside the eighteen, a cell held by both sides, or counts of marks that are
// not equal or one more cross.
std::optional<Marks> unpackBoard(int64_t value);
// Crosses move first: with as many crosses as circles it is their turn.
bool crossesToMove(Marks m);

}  // namespace zx::ttt

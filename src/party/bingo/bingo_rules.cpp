/*
 * Works out complete lines, a number's column, the dealt columns and the computer's call pool. The
 * functions keep no state beyond a constant line table. Randomness comes from the caller's
 * generator, so changing the number or order of draws changes what a given seed deals.
 */
#include "party/bingo/bingo_rules.h"

#include <algorithm>

#include "party/bingo/shuffle_list.h"

namespace zx::bingo {

const std::vector<Line>& lines() {
  static const std::vector<Line> all = {
      {"row 1", {0, 5, 10, 14, 19}},   {"row 2", {1, 6, 11, 15, 20}},    {"row 3", {2, 7, 16, 21}},
      {"row 4", {3, 8, 12, 17, 22}},   {"row 5", {4, 9, 13, 18, 23}},    {"column 1", {0, 1, 2, 3, 4}},
      {"column 2", {5, 6, 7, 8, 9}},   {"column 3", {10, 11, 12, 13}},   {"column 4", {14, 15, 16, 17, 18}},
      {"column 5", {19, 20, 21, 22, 23}}, {"diagonal", {0, 6, 17, 23}}, {"anti-diagonal", {19, 15, 8, 4}},
  };
  return all;
}

// Scans in table order, so the earlier line wins a tie: a mark that completes both row 1 and
// column 1 returns 0, the row.
int firstCompleteLine(const Marks& marked) {
  const auto& all = lines();
  for (size_t i = 0; i < all.size(); ++i)
    if (std::all_of(all[i].cells.begin(), all[i].cells.end(), [&](int c) { return marked.test(size_t(c)); }))
      return int(i);
  return -1;
}

int columnOf(int number) {
  if (number < 1 || number > kColumns * kNumbersPerColumn) return -1;
  // Subtracting one first keeps the last number of a column in it: 15 gives 14 / 15 = 0, while 16
  // gives 15 / 15 = 1.
  return (number - 1) / kNumbersPerColumn;
}

std::string letterOf(int number) {
  int c = columnOf(number);
  return c < 0 ? std::string() : std::string(1, kLetters[c]);
}

std::vector<int> columnRange(int column) {
  std::vector<int> out;
  for (int n = 1; n <= kNumbersPerColumn; ++n) out.push_back(column * kNumbersPerColumn + n);
  return out;
}

std::vector<int> dealColumn(std::vector<int>& column, int columnIndex, Random& random) {
  std::vector<int> copy = ShuffleList::ShuffleListItems(column, random);
  std::vector<int> dealt;
  // n runs 14, 11, 8, 5, 2: the positions drawn from never reach the end of the copy.
  for (int n = 17; n > 3;) {
    n -= 3;
    if (copy.empty()) break;
    // The clamp matters for a list shorter than fifteen: with three numbers left, a draw of 10
    // becomes position 2.
    int at = std::min(random.range(0, n), int(copy.size()) - 1);
    dealt.push_back(copy[size_t(at)]);
    copy.erase(copy.begin() + at);
  }
  column.clear();
  copy.clear();
  // The fifth number is drawn and then dropped, so a full middle column uses as many random draws
  // as the others.
  if (columnIndex == 2 && !dealt.empty()) dealt.pop_back();
  return dealt;
}

std::vector<int> buildCallPool(const std::vector<int>& cardNumbers, Random& random) {
  struct Range {
    int lo, hi;  // inclusive
  };
  static constexpr Range kDecoyRanges[] = {{1, 14}, {16, 29}, {31, 44}, {45, 59}, {60, 74}};
  std::vector<int> pool = cardNumbers;
  // Looks through the growing pool, so a decoy can repeat neither a card number nor an earlier
  // decoy.
  auto inPool = [&](int v) { return std::find(pool.begin(), pool.end(), v) != pool.end(); };
  for (int round = 0; round < 4; ++round) {
    for (const Range& r : kDecoyRanges) {
      // A range with no number left to add is passed over rather than searched for ever.
      bool roomLeft = false;
      for (int v = r.lo; v <= r.hi && !roomLeft; ++v) roomLeft = !inPool(v);
      if (!roomLeft) continue;
      int v;
      do {
        // The upper bound of range() is exclusive, hence the + 1. Without it r.hi could not be
        // drawn, and the loop would never end once r.hi was the one number left.
        v = random.range(r.lo, r.hi + 1);
      } while (inPool(v));
      pool.push_back(v);
    }
  }
  return pool;
}

}  // namespace zx::bingo

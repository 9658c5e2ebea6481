// The pure rules of the bingo card: the shuffle, the deal per column, the lines and the call pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "party/bingo/bingo_rules.h"
#include "party/bingo/shuffle_list.h"

namespace zx {
namespace {

using namespace bingo;

TEST(ShuffleList, ReturnsANewPermutationAndLeavesTheInputAlone) {
  Random seeds(7);
  const std::vector<std::string> words = {"a", "b", "c", "d", "e", "f", "g"};
  std::vector<std::string> copy = words;
  auto shuffled = ShuffleList::ShuffleListItems(words, seeds);
  EXPECT_EQ(words, copy);
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, words);
  EXPECT_TRUE(ShuffleList::ShuffleListItems(std::vector<int>{}, seeds).empty());
}

TEST(ShuffleList, EveryElementReachesEveryPositionAndCallsAreIndependent) {
  // A shuffle that never draws the last remaining position, or reuses one generator state for calls
  // made in the same moment, shows up as a position some element never reaches or as repeated orders.
  Random seeds(3);
  const std::vector<int> items = {0, 1, 2, 3, 4, 5};
  std::vector<std::vector<int>> seen(items.size(), std::vector<int>(items.size(), 0));
  std::set<std::vector<int>> orders;
  for (int run = 0; run < 3000; ++run) {
    auto out = ShuffleList::ShuffleListItems(items, seeds);
    orders.insert(out);
    for (size_t pos = 0; pos < out.size(); ++pos) ++seen[size_t(out[pos])][pos];
  }
  for (size_t e = 0; e < items.size(); ++e)
    for (size_t pos = 0; pos < items.size(); ++pos) EXPECT_GT(seen[e][pos], 350) << e << " at " << pos;
  EXPECT_GT(orders.size(), 600u);  // of 720 possible

  Random a(11), b(11);
  EXPECT_EQ(ShuffleList::ShuffleListItems(items, a), ShuffleList::ShuffleListItems(items, b));
}

TEST(BingoDeal, EachColumnDealsDistinctNumbersOfItsRangeAndEmptiesTheList) {
  Random random(5);
  std::vector<std::set<int>> everDealt(kColumns);
  for (int deal = 0; deal < 400; ++deal) {
    std::set<int> card;
    for (int c = 0; c < kColumns; ++c) {
      std::vector<int> column = columnRange(c);
      ASSERT_EQ(column.size(), 15u);
      EXPECT_EQ(column.front(), c * 15 + 1);
      EXPECT_TRUE(std::is_sorted(column.begin(), column.end()));
      std::vector<int> dealt = dealColumn(column, c, random);
      EXPECT_TRUE(column.empty());
      ASSERT_EQ(dealt.size(), c == 2 ? 4u : 5u);
      for (int n : dealt) {
        EXPECT_EQ(columnOf(n), c) << n;
        EXPECT_TRUE(card.insert(n).second) << "dealt twice: " << n;
        everDealt[size_t(c)].insert(n);
      }
    }
    EXPECT_EQ(card.size(), size_t(kCells));
  }
  // Over many deals every number of every column turns up.
  for (int c = 0; c < kColumns; ++c) EXPECT_EQ(everDealt[size_t(c)].size(), 15u) << "column " << c;
}

TEST(BingoLines, TheLineTableMatchesTheCardLayout) {
  // Rebuild the rows, columns and diagonals from the layout (free centre left out) and compare them
  // with the line table, in its order.
  auto at = [](int col, int row) { return kColumnCells[size_t(col)][size_t(row)]; };
  std::vector<std::vector<int>> expected;
  auto add = [&](auto cellAt) {
    std::vector<int> cells;
    for (int k = 0; k < 5; ++k)
      if (int c = cellAt(k); c != kFreeCentre) cells.push_back(c);
    expected.push_back(cells);
  };
  for (int r = 0; r < kRows; ++r) add([&](int k) { return at(k, r); });
  for (int c = 0; c < kColumns; ++c) add([&](int k) { return at(c, k); });
  add([&](int k) { return at(k, k); });
  add([&](int k) { return at(4 - k, k); });
  ASSERT_EQ(lines().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines()[i].cells, expected[i]) << lines()[i].name;
  // Cells are numbered column by column.
  std::vector<int> order;
  for (auto& column : kColumnCells)
    for (int c : column)
      if (c != kFreeCentre) order.push_back(c);
  for (int i = 0; i < kCells; ++i) EXPECT_EQ(order[size_t(i)], i);
}

TEST(BingoLines, ALineCompletesOnlyWithAllItsCellsAndTheFirstInOrderWins) {
  for (size_t i = 0; i < lines().size(); ++i) {
    const auto& cells = lines()[i].cells;
    Marks m;
    for (int c : cells) m.set(size_t(c));
    EXPECT_EQ(firstCompleteLine(m), int(i)) << lines()[i].name;
    m.reset(size_t(cells.back()));
    EXPECT_EQ(firstCompleteLine(m), -1) << lines()[i].name << " without its last cell";
  }
  // The lines through the free centre need four marks.
  for (const char* name : {"row 3", "column 3", "diagonal", "anti-diagonal"}) {
    auto it = std::find_if(lines().begin(), lines().end(), [&](const Line& l) { return l.name == std::string(name); });
    ASSERT_NE(it, lines().end());
    EXPECT_EQ(it->cells.size(), 4u) << name;
  }
  Marks both;  // row 1 and column 1 both complete: row 1 comes first
  for (int c : {0, 5, 10, 14, 19, 1, 2, 3, 4}) both.set(size_t(c));
  EXPECT_EQ(firstCompleteLine(both), 0);
  EXPECT_EQ(firstCompleteLine(Marks{}), -1);
  EXPECT_EQ(firstCompleteLine(Marks{}.set()), 0);
}

TEST(BingoCallPool, CardNumbersThenTwentyDistinctDecoysFromTheirRanges) {
  Random random(9);
  for (int run = 0; run < 200; ++run) {
    std::vector<int> card;
    for (int c = 0; c < kColumns; ++c) {
      std::vector<int> column = columnRange(c);
      auto dealt = dealColumn(column, c, random);
      card.insert(card.end(), dealt.begin(), dealt.end());
    }
    std::vector<int> pool = buildCallPool(card, random);
    ASSERT_EQ(pool.size(), 44u);
    EXPECT_TRUE(std::equal(card.begin(), card.end(), pool.begin()));
    EXPECT_EQ(std::set<int>(pool.begin(), pool.end()).size(), 44u);
    const int lo[] = {1, 16, 31, 45, 60}, hi[] = {14, 29, 44, 59, 74};
    for (size_t k = 24; k < pool.size(); ++k) {
      size_t range = (k - 24) % 5;
      EXPECT_GE(pool[k], lo[range]);
      EXPECT_LE(pool[k], hi[range]);
      EXPECT_EQ(std::find(card.begin(), card.end(), pool[k]), card.end()) << "decoy on the card: " << pool[k];
    }
  }
}

TEST(BingoCallPool, ARangeWithNothingLeftIsPassedOver) {
  // Not possible with a dealt card, but a pool builder must not spin for ever on odd input.
  Random random(1);
  std::vector<int> crowded;
  for (int n = 1; n <= 14; ++n) crowded.push_back(n);
  std::vector<int> pool = buildCallPool(crowded, random);
  EXPECT_EQ(pool.size(), 14u + 16u);
  EXPECT_EQ(std::set<int>(pool.begin(), pool.end()).size(), pool.size());
}

TEST(BingoColumns, LettersFollowTheFifteenNumberRanges) {
  const std::map<int, std::string> cases = {{1, "B"},  {15, "B"}, {16, "I"}, {30, "I"}, {31, "N"}, {45, "N"},
                                            {46, "G"}, {60, "G"}, {61, "O"}, {75, "O"}, {0, ""},   {76, ""}};
  for (auto& [n, letter] : cases) EXPECT_EQ(letterOf(n), letter) << n;
}

}  // namespace
}  // namespace zx

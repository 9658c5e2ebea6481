#pragma once
// The rules of the bingo card, shared by the game against the computer and the online game: the five
// column ranges, where each number sits on the card, how a column is dealt, the lines and the order
// they are checked in, and the computer's call pool of card numbers mixed with decoys.
#include <array>
#include <bitset>
#include <string>
#include <vector>

#include "platform/core/random.h"

namespace zx::bingo {

constexpr int kColumns = 5;
constexpr int kRows = 5;
constexpr int kCells = 24;        // the centre is free and has no cell
constexpr int kFreeCentre = -1;   // in the layout table: the free centre
constexpr int kNumbersPerColumn = 15;
constexpr int kMarkPoints = 10;
constexpr int kLinePoints = 100;

// Cell of each column, top to bottom (kFreeCentre for the middle of column 3). Cells are numbered
// column by column, so cell i holds the i-th number dealt.
constexpr std::array<std::array<int, kRows>, kColumns> kColumnCells = {{
    {0, 1, 2, 3, 4},
    {5, 6, 7, 8, 9},
    {10, 11, kFreeCentre, 12, 13},
    {14, 15, 16, 17, 18},
    {19, 20, 21, 22, 23},
}};

// The column letters, left to right.
constexpr const char* kLetters = "BINGO";

struct Line {
  const char* name;
  std::vector<int> cells;  // four cells when the free centre lies on the line
};
// The twelve lines, in the order the line check takes them: rows, columns, the two diagonals.
const std::vector<Line>& lines();

using Marks = std::bitset<kCells>;

// Index into lines() of the first line whose cells are all marked, or -1.
int firstCompleteLine(const Marks& marked);

// Column (0..4) of a number 1..75, or -1 outside that range.
int columnOf(int number);
// The column letter of a number ("B" … "O"), or "" outside 1..75.
std::string letterOf(int number);

// A column's numbers in ascending order: 1–15, 16–30, 31–45, 46–60, 61–75 for columns 0..4.
std::vector<int> columnRange(int column);

// Deals one column: from a shuffled copy of its numbers it takes five at positions drawn from 0–13,
// 0–10, 0–7, 0–4 and 0–1 in turn, and empties `column`. The middle column (2) keeps only the first
// four, the fifth row's place being the free centre. `random` draws the positions and seeds the shuffle.
std::vector<int> dealColumn(std::vector<int>& column, int columnIndex, Random& random);

// The computer's call pool: the card's numbers, then four rounds of one decoy from each of 1–14, 16–29,
// 31–44, 45–59 and 60–74, each redrawn until it is not yet in the pool. 44 distinct numbers for a full
// card; no decoy is ever on the card.
std::vector<int> buildCallPool(const std::vector<int>& cardNumbers, Random& random);

}  // namespace zx::bingo

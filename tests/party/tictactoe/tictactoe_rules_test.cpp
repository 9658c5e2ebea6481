// The pure rules of tic-tac-toe against the computer: the line tables and the computer's replies.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "party/tictactoe/tictactoe_rules.h"

namespace zx::ttt {
namespace {

// A board written as nine characters: 'X', 'O', '_' (a circle cell the picture layer has taken over,
// a single space in the cell's text) and '.' (free).
Position board(const std::string& cells) {
  Position p;
  for (int i = 0; i < kCells; ++i) {
    char c = cells[size_t(i)];
    p.set(i, c == 'X' ? kCross : c == 'O' ? kCircle : c == '_' ? kTaken : "");
  }
  return p;
}

int freeCells(const std::string& cells) { return int(std::count(cells.begin(), cells.end(), '.')); }

// Hands out the given corner draws and counts how many were taken.
struct ScriptedCorners : CornerDraw {
  std::vector<int> draws;
  size_t used = 0;
  int draw() override { return draws.at(used++); }
};

TEST(TicTacToeSearch, RepliesWithoutShortcutsPickTheLowestBestCell) {
  struct Case {
    const char* why;
    std::string cells;
    bool crossesToMove;
    int cell;
  };
  const Case cases[] = {
      // The nine first moves: a corner or the centre forces the one drawing answer; after an edge the
      // centre, the two neighbouring corners and the opposite edge all draw, and the lowest of them wins.
      {"corner 0", "X........", false, 4},
      {"edge 1", ".X.......", false, 0},
      {"corner 2", "..X......", false, 4},
      {"edge 3", "...X.....", false, 0},
      {"centre", "....X....", false, 0},
      {"edge 5", ".....X...", false, 2},
      {"corner 6", "......X..", false, 4},
      {"edge 7", ".......X.", false, 1},
      {"corner 8", "........X", false, 4},
      // Earlier circles are taken over by their pictures: the search cannot see that 5 would complete
      // 3-4-5 for the circles, so it blocks the crosses at 2.
      {"own circles unseen", "XX.__....", false, 2},
      // Marks still written as "O" count: winning now at 6 beats blocking at 2.
      {"circles win over block", "XX.....OO", false, 6},
      {"crosses win over block", "OO....XX.", true, 8},
      // The fixed demonstration position: the circles must block 2-5-8.
      {"depth example", ".X...XOOX", false, 2},
      // Every opening of the empty board draws: the first cell is kept.
      {"empty board, crosses", ".........", true, 0},
  };
  for (const Case& c : cases) {
    SearchResult r = search(board(c.cells), c.crossesToMove, freeCells(c.cells), 1, false, nullptr);
    EXPECT_EQ(r.cell, c.cell) << c.why;
    EXPECT_FALSE(r.shortcut) << c.why;
  }
}

// The search as the rules describe it, scoring every position each time it is reached.
int plainSearch(uint16_t crosses, uint16_t circles, uint16_t occupied, bool crossesToMove, int fieldsLeft, int depth,
                int* cell) {
  *cell = -1;
  if (fieldsLeft <= 0) return 0;
  int best = crossesToMove ? INT_MIN : INT_MAX;
  for (int c = 0; c < kCells; ++c) {
    if (occupied & bit(c)) continue;
    const uint16_t mine = uint16_t((crossesToMove ? crosses : circles) | bit(c));
    const bool line = hasLine(mine);
    const uint16_t next = uint16_t(occupied | bit(c));
    int score = 0, reply;
    if (line)
      score = lineScore(crossesToMove, depth);
    else if (fieldsLeft > 1)
      score = crossesToMove ? plainSearch(mine, circles, next, false, fieldsLeft - 1, depth + 1, &reply)
                            : plainSearch(crosses, mine, next, true, fieldsLeft - 1, depth + 1, &reply);
    if (crossesToMove ? score > best : score < best) {
      best = score;
      *cell = c;
    }
    if (line) break;
  }
  return best;
}

TEST(TicTacToeSearch, EveryPositionOfPlayGetsTheReplyOfTheSearchThatRemembersNothing) {
  // The search scores a position reached again by another order of moves from its first visit; that must
  // never change a reply or a score. Every board of a game in progress, with the circles as written
  // marks and as cells their pictures have taken over.
  int boards = 0;
  for (int code = 0; code < 19683; ++code) {
    std::string cells(kCells, '.');
    int crosses = 0, circles = 0;
    for (int i = 0, c = code; i < kCells; ++i, c /= 3) {
      if (c % 3 == 1) cells[size_t(i)] = 'X', ++crosses;
      if (c % 3 == 2) cells[size_t(i)] = 'O', ++circles;
    }
    if (crosses != circles && crosses != circles + 1) continue;
    const Position written = board(cells);
    if (hasLine(written.crosses) || hasLine(written.circles) || crosses + circles == kCells) continue;
    std::string takenOver = cells;
    std::replace(takenOver.begin(), takenOver.end(), 'O', '_');
    for (const std::string& b : {cells, takenOver}) {
      const Position p = board(b);
      const bool crossesToMove = crosses == circles;
      int cell;
      const int score = plainSearch(p.crosses, p.circles, p.occupied(), crossesToMove, freeCells(b), 1, &cell);
      const SearchResult r = search(p, crossesToMove, freeCells(b), 1, false, nullptr);
      ASSERT_EQ(r.cell, cell) << b;
      ASSERT_EQ(r.score, score) << b;
    }
    ++boards;
  }
  EXPECT_GT(boards, 4000);
}

TEST(TicTacToeSearch, ScoresCountTheDepthOfTheLine) {
  // A line made by the side to move at depth 1 is worth 9; one the other side makes at depth 2 is 8.
  EXPECT_EQ(search(board("OO....XX."), true, 5, 1, false, nullptr).score, 9);
  EXPECT_EQ(search(board("XX.....OO"), false, 5, 1, false, nullptr).score, -9);
  EXPECT_EQ(search(board("XX.....OO"), false, 5, 3, false, nullptr).score, -7);
  // The demonstration position: blocking at 2 leaves the crosses a line at depth 4 at best.
  EXPECT_EQ(search(board(".X...XOOX"), false, 4, 1, false, nullptr).score, 6);
  EXPECT_EQ(search(board("........."), true, 9, 1, false, nullptr).score, 0);
}

TEST(TicTacToeSearch, FullBoardGivesNoCell) {
  SearchResult r = search(board("XOXXOOOXX"), true, 0, 1, false, nullptr);
  EXPECT_EQ(r.cell, -1);
  EXPECT_EQ(r.score, 0);
  // A count of fields left that disagrees with the board: no free cell means no cell either.
  EXPECT_EQ(search(board("XOXXOOOXX"), false, 3, 1, false, nullptr).cell, -1);
}

TEST(TicTacToeSearch, OpeningShortcuts) {
  struct Case {
    std::string cells;
    std::vector<int> draws;
    int cell;
    size_t drawsUsed;
  };
  const Case cases[] = {
      {".........", {0}, 0, 1}, {".........", {1}, 6, 1}, {".........", {2}, 2, 1}, {".........", {3}, 8, 1},
      // One mark on the board: the centre if it is free (no draw), else a random corner.
      {"X........", {3}, 4, 0}, {".......X.", {}, 4, 0},   {"....X....", {1}, 6, 1}, {"....X....", {3}, 8, 1},
  };
  for (const Case& c : cases) {
    ScriptedCorners corners;
    corners.draws = c.draws;
    SearchResult r = search(board(c.cells), c.cells == ".........", freeCells(c.cells), 1, true, &corners);
    EXPECT_EQ(r.cell, c.cell) << c.cells;
    EXPECT_TRUE(r.shortcut) << c.cells;
    EXPECT_EQ(corners.used, c.drawsUsed) << c.cells;
  }
  // From two marks on, the shortcuts change nothing.
  ScriptedCorners none;
  EXPECT_EQ(search(board("X...O...."), true, 7, 1, true, &none).cell,
            search(board("X...O...."), true, 7, 1, false, nullptr).cell);
  EXPECT_EQ(none.used, 0u);
}

TEST(TicTacToeLines, TextOrderAndPictureNumbering) {
  auto mask = [](std::initializer_list<int> cells) {
    uint16_t m = 0;
    for (int c : cells) m |= bit(c);
    return m;
  };
  // The text check visits rows, columns, 0-4-8, then 6-4-2, and reports the first line it finds.
  EXPECT_EQ(firstTextLine(mask({0, 1, 2, 3, 6})), 0);
  EXPECT_EQ(firstTextLine(mask({2, 5, 8, 6, 7})), 2);
  EXPECT_EQ(firstTextLine(mask({0, 4, 8})), 6);
  EXPECT_EQ(firstTextLine(mask({2, 4, 6})), 7);
  EXPECT_EQ(firstTextLine(mask({0, 1, 4, 5, 6})), -1);
  // The picture lines number the diagonals the other way round: 2-4-6 is 6, 0-4-8 is 7.
  EXPECT_EQ(pictureLines(mask({2, 4, 6})), 1u << 6);
  EXPECT_EQ(pictureLines(mask({0, 4, 8})), 1u << 7);
  EXPECT_EQ(pictureLines(mask({0, 1, 2, 3, 6})), (1u << 0) | (1u << 3));
  EXPECT_EQ(pictureLines(mask({1, 4, 7, 2, 5, 8})), (1u << 4) | (1u << 5));
  EXPECT_FALSE(hasLine(mask({0, 1, 3, 5, 7})));
  EXPECT_TRUE(hasLine(mask({6, 4, 2})));
}

TEST(TicTacToeLines, CellTextsAndTakenCells) {
  Position p = Position::fromTexts({"X", "O", " ", "", "X", "?", "", "", "O"});
  EXPECT_EQ(p.crosses, bit(0) | bit(4));
  EXPECT_EQ(p.circles, bit(1) | bit(8));
  // A single space (and any other text) occupies a cell for neither side.
  EXPECT_EQ(p.taken, bit(2) | bit(5));
  EXPECT_TRUE(p.isEmpty(3));
  EXPECT_FALSE(p.isEmpty(2));
  // Three cells of which one is a taken-over circle are no circle line.
  EXPECT_FALSE(hasLine(board("O_O......").circles));
}

}  // namespace
}  // namespace zx::ttt

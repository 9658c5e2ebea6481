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
      // Earlier circles taken over by their pictures are still the computer's: 5 completes 3-4-5, which
      // beats blocking the crosses at 2.
      {"own taken-over circles win", "XX.__....", false, 5},
      // Crosses on 4, 0, 2 and 3 against circles on 1, 6 and 8: winning at 7 beats blocking at 5.
      {"win at 7 rather than block at 5", "X_XXX._._", false, 7},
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
  // A single space is a circle whose picture has taken its cell over: still a circle.
  EXPECT_EQ(p.circles, bit(1) | bit(2) | bit(8));
  // Any other text occupies a cell for neither side.
  EXPECT_EQ(p.taken, bit(5));
  EXPECT_TRUE(p.isEmpty(3));
  EXPECT_FALSE(p.isEmpty(2));
  EXPECT_TRUE(hasLine(board("O_O......").circles));
  EXPECT_TRUE(hasLine(board("___......").circles));
}

// How the games of one enumeration ended.
struct Tally {
  int games = 0, computerWins = 0, draws = 0;
  std::vector<std::string> losses;  // boards on which the other side completed a line
};

// Plays out every line of play from `cells`: the other side tries each free cell in turn, and the
// computer answers as the scene makes it answer, on the board as the scene keeps it (every circle taken
// over by its picture by the time the computer looks). With shortcuts, every corner the opening could
// draw is played as well.
void playOut(std::string cells, bool crossesToMove, bool computerCrosses, bool shortcuts, Tally& t) {
  auto mark = [&](int cell, bool crosses) {
    cells[size_t(cell)] = crosses ? 'X' : '_';
    const Position p = board(cells);
    return hasLine(crosses ? p.crosses : p.circles);
  };
  const int left = freeCells(cells);
  if (left == 0) {
    ++t.games, ++t.draws;
    return;
  }
  if (crossesToMove == computerCrosses) {
    std::vector<int> replies;
    for (int r = 0; r < (shortcuts ? 4 : 1); ++r) {
      ScriptedCorners corners;
      corners.draws = {r};
      const int cell = search(board(cells), crossesToMove, left, 1, shortcuts, &corners).cell;
      if (std::find(replies.begin(), replies.end(), cell) == replies.end()) replies.push_back(cell);
    }
    for (int cell : replies) {
      ASSERT_GE(cell, 0) << cells;
      ASSERT_TRUE(board(cells).isEmpty(cell)) << cells;
      std::string before = cells;
      if (mark(cell, crossesToMove)) {
        ++t.games, ++t.computerWins;
      } else {
        playOut(cells, !crossesToMove, computerCrosses, shortcuts, t);
      }
      cells = before;
    }
    return;
  }
  for (int cell = 0; cell < kCells; ++cell) {
    if (cells[size_t(cell)] != '.') continue;
    std::string before = cells;
    if (mark(cell, crossesToMove)) {
      ++t.games;
      t.losses.push_back(cells);
    } else {
      playOut(cells, !crossesToMove, computerCrosses, shortcuts, t);
    }
    cells = before;
  }
}

TEST(TicTacToeSearch, TheComputerLosesNoLineOfPlay) {
  struct Case {
    const char* why;
    bool computerCrosses, shortcuts;
    int minGames;
  };
  const Case cases[] = {
      {"circles, the player opens, no shortcuts", false, false, 400},
      {"circles, the player opens, with the opening shortcuts", false, true, 400},
      {"crosses, the computer opens, no shortcuts", true, false, 50},
      {"crosses, the computer opens on any corner it draws", true, true, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Tally t;
    playOut(std::string(kCells, '.'), true, c.computerCrosses, c.shortcuts, t);
    EXPECT_TRUE(t.losses.empty()) << t.losses.size() << " lost games, the first ending on " << t.losses.front();
    EXPECT_GE(t.games, c.minGames);
    // Every mistake of the other side is punished somewhere, and perfect play draws.
    EXPECT_GT(t.computerWins, 0);
    EXPECT_GT(t.draws, 0);
  }
}

}  // namespace
}  // namespace zx::ttt

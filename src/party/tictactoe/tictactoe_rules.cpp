#include "party/tictactoe/tictactoe_rules.h"

#include <bitset>
#include <climits>

namespace zx::ttt {

namespace {

constexpr uint16_t maskOf(const Line& l) { return uint16_t(bit(l[0]) | bit(l[1]) | bit(l[2])); }

// For every set of cells, whether it holds a complete line: one look-up per check in the search.
constexpr std::array<bool, 512> makeLineTable() {
  std::array<bool, 512> table{};
  for (int m = 0; m < 512; ++m)
    for (const Line& l : kTextLines)
      if ((m & maskOf(l)) == maskOf(l)) table[size_t(m)] = true;
  return table;
}
constexpr std::array<bool, 512> kHasLine = makeLineTable();

// The scores of the positions one search has already scored. Different move orders reach the same
// position, and within one search a position always comes with the same side to move, depth and count
// of fields left (each follows from how many marks were placed since the start), so its score is the
// same each time. A position is keyed by the marks placed since the start, one base-3 digit a cell.
struct Transpositions {
  static constexpr int kPositions = 19683;  // 3^9
  static constexpr std::array<int, kCells> kDigit = {1, 3, 9, 27, 81, 243, 729, 2187, 6561};
  std::bitset<kPositions> known;
  std::array<int, kPositions> score;
};

// One level of the search, as the controller runs it on its cells: the shortcuts (when on), then every
// free cell in order, the recursion for the other side, and the early end of a level at a line.
int searchLevel(uint16_t crosses, uint16_t circles, uint16_t occupied, bool crossesToMove, int fieldsLeft, int depth,
                bool useShortcuts, CornerDraw* corners, int key, Transpositions& seen, int* chosenCell) {
  if (fieldsLeft <= 0) {
    *chosenCell = -1;
    return 0;
  }
  if (useShortcuts && isOpening(fieldsLeft)) {
    *chosenCell = openingCell(fieldsLeft, !(occupied & bit(4)), corners);
    return 0;
  }
  int best = crossesToMove ? INT_MIN : INT_MAX;
  int chosen = -1;
  for (int cell = 0; cell < kCells; ++cell) {
    const uint16_t b = bit(cell);
    if (occupied & b) continue;
    const uint16_t mine = uint16_t((crossesToMove ? crosses : circles) | b);
    const bool line = kHasLine[mine];
    int score;
    if (line) {
      score = lineScore(crossesToMove, depth);
    } else if (fieldsLeft - 1 > 0) {
      const int next = key + Transpositions::kDigit[size_t(cell)] * (crossesToMove ? 1 : 2);
      // A position with 8 or more fields left may be an opening, whose shortcut draws a corner each
      // time it is reached; those, and so everything above them, are searched every time.
      const bool remembered = fieldsLeft - 1 < 8;
      if (remembered && seen.known[size_t(next)]) {
        score = seen.score[size_t(next)];
      } else {
        int reply;
        score = crossesToMove ? searchLevel(mine, circles, uint16_t(occupied | b), false, fieldsLeft - 1, depth + 1,
                                            useShortcuts, corners, next, seen, &reply)
                              : searchLevel(crosses, mine, uint16_t(occupied | b), true, fieldsLeft - 1, depth + 1,
                                            useShortcuts, corners, next, seen, &reply);
        if (remembered) {
          seen.known.set(size_t(next));
          seen.score[size_t(next)] = score;
        }
      }
    } else {
      score = 0;
    }
    if (crossesToMove ? score > best : score < best) {
      best = score;
      chosen = cell;
    }
    if (line) break;
  }
  *chosenCell = chosen;
  return best;
}

}  // namespace

void Position::set(int cell, std::string_view text) {
  const uint16_t b = bit(cell);
  crosses = uint16_t(crosses & ~b);
  circles = uint16_t(circles & ~b);
  taken = uint16_t(taken & ~b);
  if (text.empty()) return;
  if (text == kCross)
    crosses |= b;
  else if (text == kCircle || text == kTaken)
    circles |= b;
  else
    taken |= b;  // any other text occupies the cell for neither side
}

Position Position::fromTexts(const std::array<std::string_view, kCells>& texts) {
  Position p;
  for (int i = 0; i < kCells; ++i) p.set(i, texts[size_t(i)]);
  return p;
}

bool hasLine(uint16_t marks) { return kHasLine[marks & 0x1FF]; }

int firstTextLine(uint16_t marks) {
  for (size_t i = 0; i < kTextLines.size(); ++i)
    if ((marks & maskOf(kTextLines[i])) == maskOf(kTextLines[i])) return int(i);
  return -1;
}

uint8_t pictureLines(uint16_t marks) {
  uint8_t out = 0;
  for (size_t i = 0; i < kPictureLines.size(); ++i)
    if ((marks & maskOf(kPictureLines[i])) == maskOf(kPictureLines[i])) out = uint8_t(out | (1u << i));
  return out;
}

int cornerForDraw(int r) {
  static constexpr int kCorners[4] = {0, 6, 2, 8};
  return kCorners[(r % 4 + 4) % 4];
}

int openingCell(int fieldsLeft, bool centreFree, CornerDraw* corners) {
  if (fieldsLeft == 8 && centreFree) return 4;
  return cornerForDraw(corners ? corners->draw() : 0);
}

SearchResult search(const Position& board, bool crossesToMove, int fieldsLeft, int depth, bool useShortcuts,
                    CornerDraw* corners) {
  SearchResult r;
  r.shortcut = useShortcuts && isOpening(fieldsLeft);
  Transpositions seen;
  r.score = searchLevel(board.crosses, board.circles, board.occupied(), crossesToMove, fieldsLeft, depth, useShortcuts,
                        corners, 0, seen, &r.cell);
  return r;
}

}  // namespace zx::ttt

#pragma once
// The rules of online memory that need no screen: the master's deal as a letter sequence on the wire
// and back, who a turn event names, who plays next when the player on turn is gone, and the record of
// the board the room keeps for a device that comes back after a lost connection.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/room_types.h"

namespace zx::memory {

// The deal on the wire: character i is the first character of the name of the face at board position i.
std::string toLetterSequence(const std::vector<std::string>& board);

// Reads a letter sequence back into a board: letter c is pool entry c - 'a'. Refuses (nothing) a
// sequence that is not a deal of this game: the wrong length, a letter outside the pool, or a face that
// is not on exactly two cards. Such a board could never be finished, so the game would never end.
std::optional<std::vector<std::string>> fromLetterSequence(const std::string& sequence,
                                                           const std::vector<std::string>& pool, int cards);

// A player of the room, as the turn rules see them.
struct Seat {
  int actor = 0;
  std::string name;
};

// The actor a turn event names. Turns travel as nicknames, and two players may share one, so the name is
// read where the rules put the turn: from the player on turn (`onTurn`, 0 before the first turn) the
// turn passes to the player after them; otherwise the event is the first turn, the master's. When the
// player there has another name, the first player of that name in actor order. 0 when nobody in
// `players` has it.
int turnActorNamed(const std::string& nickname, const std::vector<Seat>& players, int sender, int master,
                   int onTurn);

// Who plays after `actor` among `present` (ascending actor numbers): the next higher one, after the
// highest the lowest. `actor` itself need not be present (the player on turn has just left). 0 when
// nobody is present.
int nextActorAfter(const std::vector<int>& present, int actor);

// The board as the room keeps it (the room property kBoardProperty, written by the player on turn after
// each pick): how many picks were made, who is on turn, the first card of the turn under way, the cards
// of found pairs, and every player's misses, pairs and points. A device that comes back takes it when
// it holds more picks than the device saw.
inline constexpr const char* kDealProperty = "memDeal";
inline constexpr const char* kBoardProperty = "memBoard";
struct PlayerTally {
  int actor = 0, misses = 0, pairs = 0, points = 0;
  bool operator==(const PlayerTally&) const = default;
};
struct BoardRecord {
  int picks = 0;
  int turn = 0;         // actor on turn
  int turnsPassed = 0;  // second picks made
  int open = -1;        // the first card of the turn under way, or -1
  uint32_t found = 0;   // bit k: card k belongs to a found pair
  std::vector<PlayerTally> tallies;
  bool operator==(const BoardRecord&) const = default;
};
net::Value toValue(const BoardRecord& record);
// Nothing for a value that is no record of a board of `cards` cards (a card out of range, an odd number
// of found cards, a negative count).
std::optional<BoardRecord> boardRecordFrom(const net::Value& value, int cards);

}  // namespace zx::memory

/*
 * Converts the deal and the board record to their network form and back, and works out who is on
 * turn. The functions keep no state and need neither screen nor room. Both readers answer
 * malformed input with nothing instead of a partly filled result.
 */
#include "party/memory/memory_online_rules.h"

#include <algorithm>
#include <map>

namespace zx::memory {

std::string toLetterSequence(const std::vector<std::string>& board) {
  std::string out;
  out.reserve(board.size());
  // A card without a face becomes '?', which lies before 'a', so fromLetterSequence refuses the
  // whole sequence.
  for (const std::string& face : board) out += face.empty() ? '?' : face[0];
  return out;
}

std::optional<std::vector<std::string>> fromLetterSequence(const std::string& sequence,
                                                           const std::vector<std::string>& pool, int cards) {
  if (int(sequence.size()) != cards) return std::nullopt;
  std::vector<std::string> board;
  board.reserve(sequence.size());
  std::map<int, int> onCards;
  for (char c : sequence) {
    int k = int(static_cast<unsigned char>(c)) - 'a';
    if (k < 0 || k >= int(pool.size())) return std::nullopt;
    board.push_back(pool[size_t(k)]);
    ++onCards[k];
  }
  // For four cards "abab" counts two of each and passes, while "aaaa" counts four and is refused.
  // Pool faces that were not dealt have no entry and do not matter.
  for (auto& [face, n] : onCards)
    if (n != 2) return std::nullopt;
  return board;
}

int turnActorNamed(const std::string& nickname, const std::vector<Seat>& players, int sender, int master,
                   int onTurn) {
  auto named = [&](int actor) {
    for (const Seat& s : players)
      if (s.actor == actor) return s.name == nickname;
    return false;
  };
  std::vector<int> actors;
  for (const Seat& s : players) actors.push_back(s.actor);
  // nextActorAfter searches by halving and needs ascending numbers; the room's list may come in
  // another order.
  std::sort(actors.begin(), actors.end());
  if (onTurn != 0 && sender == onTurn) {
    int passedTo = nextActorAfter(actors, sender);
    if (passedTo && named(passedTo)) return passedTo;
  } else if (named(master)) {
    return master;
  }
  for (int a : actors)
    if (named(a)) return a;
  return 0;
}

int nextActorAfter(const std::vector<int>& present, int actor) {
  if (present.empty()) return 0;
  // With {1, 3, 4} present, 3 is followed by 4, 4 by 1, and a departed 2 by 3.
  auto it = std::upper_bound(present.begin(), present.end(), actor);
  return it == present.end() ? present.front() : *it;
}

net::Value toValue(const BoardRecord& r) {
  // Five head values, then four per player, so two players give 13 entries; boardRecordFrom relies
  // on this order. found is an unsigned 32-bit mask and travels as int64 to keep its top bit
  // positive.
  net::Array a{net::Value::int32(r.picks), net::Value::int32(r.turn), net::Value::int32(r.turnsPassed),
               net::Value::int32(r.open), net::Value::int64(int64_t(r.found))};
  for (const PlayerTally& t : r.tallies)
    for (int v : {t.actor, t.misses, t.pairs, t.points}) a.push_back(net::Value::int32(v));
  return net::Value(std::move(a));
}

std::optional<BoardRecord> boardRecordFrom(const net::Value& value, int cards) {
  constexpr size_t kHead = 5, kPerPlayer = 4;
  if (!value.isArray() || value.size() < kHead || (value.size() - kHead) % kPerPlayer != 0) return std::nullopt;
  std::vector<int64_t> n;
  for (size_t i = 0; i < value.size(); ++i) {
    if (!value[i].isInteger()) return std::nullopt;
    n.push_back(*value[i].toInteger());
  }
  BoardRecord r;
  // cards > 32 is tested before the shift, which keeps the shift within 64 bits.
  if (n[0] < 0 || n[2] < 0 || n[3] < -1 || n[3] >= cards || n[4] < 0 || cards > 32 || n[4] >= (int64_t(1) << cards))
    return std::nullopt;
  r.picks = int(n[0]);
  r.turn = int(n[1]);
  r.turnsPassed = int(n[2]);
  r.open = int(n[3]);
  r.found = uint32_t(n[4]);
  // Found cards come in pairs, and the open card cannot belong to a found pair.
  if (__builtin_popcount(r.found) % 2 != 0 || (r.open >= 0 && (r.found >> r.open) & 1u)) return std::nullopt;
  for (size_t i = kHead; i < n.size(); i += kPerPlayer) {
    PlayerTally t{int(n[i]), int(n[i + 1]), int(n[i + 2]), int(n[i + 3])};
    if (t.misses < 0 || t.pairs < 0 || t.points < 0) return std::nullopt;
    r.tallies.push_back(t);
  }
  return r;
}

}  // namespace zx::memory

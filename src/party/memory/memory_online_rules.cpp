#include "party/memory/memory_online_rules.h"

#include <algorithm>
#include <map>

namespace zx::memory {

std::string toLetterSequence(const std::vector<std::string>& board) {
  std::string out;
  out.reserve(board.size());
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
  auto it = std::upper_bound(present.begin(), present.end(), actor);
  return it == present.end() ? present.front() : *it;
}

}  // namespace zx::memory

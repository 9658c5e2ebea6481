/*
 * Deals pairs of faces, mixes cards in place and reads card indices from names; a deal comes out
 * with twins side by side, so it needs the shuffle before play.
 */
#include "party/memory/memory_rules.h"

#include <charconv>
#include <set>
#include <utility>

#include "platform/core/random.h"

namespace zx::memory {

std::vector<std::string> facePool() {
  std::vector<std::string> pool;
  for (char c = 'a'; c <= 'z'; ++c) pool.emplace_back(1, c);
  return pool;
}

DealResult deal(std::vector<std::string>& pool, Random& random, int pairs) {
  DealResult out;
  std::set<std::string> distinct(pool.begin(), pool.end());
  // A duplicate refuses the deal even when enough distinct faces remain: 27 entries with 26
  // distinct fail for 15 pairs.
  if (int(distinct.size()) < pairs || int(distinct.size()) != int(pool.size())) {
    out.error = "memory: the face pool holds " + std::to_string(pool.size()) + " faces (" +
                std::to_string(distinct.size()) + " distinct); " + std::to_string(pairs) +
                " distinct faces are needed";
    return out;
  }
  out.cards.reserve(size_t(pairs) * 2);
  for (int n = 0; n < pairs; ++n) {
    int i = random.range(0, int(pool.size()));
    out.cards.push_back(pool[size_t(i)]);
    out.cards.push_back(pool[size_t(i)]);
    pool.erase(pool.begin() + i);
  }
  return out;
}

void shuffle(std::vector<std::string>& cards, Random& random) {
  const int n = int(cards.size());
  for (int i = 0; i < n; ++i) {
    int j = random.range(i, n);
    std::swap(cards[size_t(i)], cards[size_t(j)]);
  }
}

std::optional<int> cardIndex(std::string_view name) {
  int value = 0;
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), value);
  // from_chars stops at the first character it cannot use, so the end check refuses "12a". No
  // upper limit applies here: "30" gives 30.
  if (ec != std::errc() || end != name.data() + name.size() || name.empty() || value < 0) return std::nullopt;
  return value;
}

}  // namespace zx::memory

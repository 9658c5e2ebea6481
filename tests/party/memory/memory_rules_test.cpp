// The memory rules both memory games share: the deal, the shuffle, card indices and what pairs are worth.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "party/memory/memory_rules.h"
#include "platform/core/random.h"

namespace zx {
namespace {

// Pins down the shared memory rules by calling them directly, with no game scene. A pool of 26
// letters is dealt with a seeded Random, which makes a board repeatable; the deal takes the faces
// it uses out of the pool the caller passes in. Shuffling is a separate step, judged by statistics
// over many seeds. The remaining cases cover turning button names into card indices and misses
// into points.
TEST(MemoryRules, PoolIsTheAlphabetInOrder) {
  auto pool = memory::facePool();
  ASSERT_EQ(pool.size(), 26u);
  for (int k = 0; k < 26; ++k) EXPECT_EQ(pool[size_t(k)], std::string(1, char('a' + k)));
}

TEST(MemoryRules, DealDrawsFifteenDistinctFacesTwiceEachAndConsumesThem) {
  for (uint32_t seed : {1u, 2u, 77u, 4096u}) {
    Random random(seed);
    auto pool = memory::facePool();
    memory::DealResult d = memory::deal(pool, random);
    ASSERT_TRUE(d.error.empty()) << d.error;
    ASSERT_EQ(d.cards.size(), 30u);
    std::map<std::string, int> count;
    // The deal leaves the two cards of a face side by side, so the board is not mixed until
    // shuffle runs. Stepping by two reads one pair at a time; a face drawn twice would reach a
    // count of 4 and leave fewer than 15 keys.
    for (size_t i = 0; i < d.cards.size(); i += 2) {
      EXPECT_EQ(d.cards[i], d.cards[i + 1]) << "faces come in draw order, each twice";
      count[d.cards[i]] += 2;
    }
    EXPECT_EQ(count.size(), 15u) << "seed " << seed;
    EXPECT_EQ(pool.size(), 11u);
    for (auto& [face, n] : count) {
      EXPECT_EQ(n, 2) << face;
      EXPECT_EQ(std::count(pool.begin(), pool.end(), face), 0) << face << " left in the pool";
    }
    // The same seed deals the same board.
    Random again(seed);
    auto pool2 = memory::facePool();
    EXPECT_EQ(memory::deal(pool2, again).cards, d.cards);
  }
}

TEST(MemoryRules, DealRefusesAPoolThatCannotHoldFifteenPairs) {
  struct Case {
    const char* why;
    std::vector<std::string> pool;
  };
  const std::vector<std::string> all = memory::facePool();
  std::vector<std::string> fourteen(all.begin(), all.begin() + 14);
  std::vector<std::string> repeated = all;
  repeated[3] = "a";  // two entries of one name would put four "a" cards on the board
  // The repeated pool still has 26 entries and 25 different names, more than 15, yet it is refused
  // as well: any duplicate is enough.
  const Case cases[] = {{"fourteen faces", fourteen}, {"a repeated name", repeated}, {"empty", {}}};
  for (const Case& c : cases) {
    Random random(1);
    auto pool = c.pool;
    memory::DealResult d = memory::deal(pool, random);
    EXPECT_TRUE(d.cards.empty()) << c.why;
    EXPECT_NE(d.error.find("15 distinct faces are needed"), std::string::npos) << c.why << ": " << d.error;
    EXPECT_EQ(pool, c.pool) << c.why << ": the pool stays as it was";
  }
}

TEST(MemoryRules, ShuffleIsAnUnbiasedPermutation) {
  // Every card reaches every position about equally often, staying put included (a shuffle that
  // swaps only with later positions, or draws from the whole range each time, fails this).
  const int n = 5, runs = 5000;
  std::map<std::pair<std::string, int>, int> where;
  for (int s = 0; s < runs; ++s) {
    Random random{uint32_t(s)};
    std::vector<std::string> cards = {"a", "b", "c", "d", "e"};
    memory::shuffle(cards, random);
    std::vector<std::string> sorted = cards;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    for (int i = 0; i < n; ++i) ++where[{cards[size_t(i)], i}];
  }
  // A card that never reached some position would have no key, and the loop below would not
  // notice, so all 25 combinations must be present first.
  ASSERT_EQ(where.size(), size_t(n * n));
  // Each count should be near 5000 / 5 = 1000, and 880 to 1120 passes. The standard deviation is
  // about 28, so the margin is over four of them, and the fixed seeds 0 to 4999 give the same
  // counts on every run.
  for (auto& [cardAt, times] : where) EXPECT_NEAR(times, runs / n, 120) << cardAt.first << " at " << cardAt.second;
}

TEST(MemoryRules, CardIndexIsTheButtonNameAsADecimal) {
  // Leading zeros are accepted, while a sign, a space, trailing letters or a number too large for
  // int give no index at all.
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"0", 0}, {"7", 7}, {"29", 29}, {"007", 7}, {"", std::nullopt}, {"7a", std::nullopt},
      {" 3", std::nullopt}, {"-1", std::nullopt}, {"card", std::nullopt}, {"99999999999", std::nullopt}};
  for (auto& [name, index] : cases) EXPECT_EQ(memory::cardIndex(name), index) << '"' << name << '"';
}

TEST(MemoryRules, PairWorthFallsTwoPerMissAndTheHandOverNeverGoesBelowZero) {
  // A pair is worth 100 - 2 * misses, so 3 misses give 94 and 51 give -2. The worth itself is not
  // clamped; only the total handed over stops at zero.
  const std::pair<int, int> worth[] = {{0, 100}, {3, 94}, {40, 20}, {50, 0}, {51, -2}};
  for (auto [misses, points] : worth) EXPECT_EQ(memory::pairWorth(misses), points) << misses << " misses";
  EXPECT_EQ(memory::handedOverScore(1500), 1500);
  EXPECT_EQ(memory::handedOverScore(0), 0);
  EXPECT_EQ(memory::handedOverScore(-30), 0);
}

}  // namespace
}  // namespace zx

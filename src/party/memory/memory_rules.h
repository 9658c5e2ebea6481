#pragma once
// The rules of memory that both the solo and the online game play by: the deal of fifteen pairs onto
// thirty cards, the forward shuffle, how a card's index is read from its button's name, and what a found
// pair is worth. Pure functions of their inputs and the app's random generator.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zx {

class Random;

namespace memory {

inline constexpr int kCards = 30;
inline constexpr int kPairs = kCards / 2;
inline constexpr const char* kCardBack = "card_back";
inline constexpr const char* kCardTag = "MemoryBtn";

// The faces of the board: 26 pictures named "a" to "z", in that order. The online game sends a deal
// as one letter per card and reads letter c back as pool entry c - 'a', so the order matters.
std::vector<std::string> facePool();

// Draws `pairs` distinct faces out of `pool` (each draw removes its face from the pool) and returns
// them twice each, in draw order. Fails, leaving the pool untouched, when the pool holds fewer distinct
// faces than pairs: two entries of one name would make four cards of one face.
struct DealResult {
  std::vector<std::string> cards;
  std::string error;  // empty when the deal succeeded
};
DealResult deal(std::vector<std::string>& pool, Random& random, int pairs = kPairs);

// Forward Fisher-Yates: for every position i, swap with a position drawn from i to the end.
void shuffle(std::vector<std::string>& cards, Random& random);

// The index a card button carries as its name ("0" to "29"); nothing for any other name.
std::optional<int> cardIndex(std::string_view name);

// What the next pair found is worth after `misses` mismatched pairs: 100, less 2 per miss (negative
// after 50 misses).
inline int pairWorth(int misses) { return 100 - 2 * misses; }
// The score handed to the results: the running total, but never below 0.
inline int handedOverScore(int runningTotal) { return runningTotal > 0 ? runningTotal : 0; }

}  // namespace memory
}  // namespace zx

// The rules of online memory without a screen: the deal as a letter sequence and back, who a turn event
// names when players share a name, who plays after a player who left, and the bot's choice of card.
#include <gtest/gtest.h>

#include "party/memory/memory_bot.h"
#include "party/memory/memory_online_rules.h"
#include "party/memory/memory_rules.h"
#include "platform/core/random.h"

namespace zx {
namespace {

// The expected value is a plain board while the decoder returns an optional, so a refused sequence
// fails this check just as a wrong card does.
TEST(MemoryOnlineRules, ADealTravelsAsOneLetterACardAndComesBackTheSame) {
  Random random(5);
  auto pool = memory::facePool();
  std::vector<std::string> board = memory::deal(pool, random).cards;
  memory::shuffle(board, random);
  std::string wire = memory::toLetterSequence(board);
  ASSERT_EQ(wire.size(), 30u);
  // Decoding gets a fresh pool rather than the one handed to the deal, so the result can't depend
  // on what dealing did to that pool.
  EXPECT_EQ(memory::fromLetterSequence(wire, memory::facePool(), memory::kCards), board);
}

TEST(MemoryOnlineRules, ALetterSequenceThatIsNoDealIsRefused) {
  struct Case {
    const char* why;
    std::string sequence;
  };
  // Fifteen letters, each twice, make the 30 cards. Every bad case but the empty one is this
  // sequence with one thing changed.
  std::string good = "aabbccddeeffgghhiijjkkllmmnnoo";
  std::string unknown = good;
  // Both cards of the pair change, so length and pairing still hold and only the unknown letter
  // can cause the refusal.
  unknown[0] = unknown[1] = '{';  // the letter after "z"
  std::string three = good;
  // Index 2 is the first "b", so the length stays 30 and only the pairing is broken.
  three[2] = 'a';  // three "a" and one "b"
  std::string upper = good;
  upper[0] = upper[1] = 'A';
  const Case cases[] = {
      {"empty", ""},
      {"a card short", good.substr(1)},
      {"a card too many", good + "p"},
      {"a letter beyond the pool", unknown},
      {"a face on three cards", three},
      {"a capital letter", upper},
  };
  // Without this check a decoder that refuses everything would pass the loop below.
  EXPECT_TRUE(memory::fromLetterSequence(good, memory::facePool(), memory::kCards).has_value());
  for (const Case& c : cases) EXPECT_FALSE(memory::fromLetterSequence(c.sequence, memory::facePool(), memory::kCards)) << c.why;
}

TEST(MemoryOnlineRules, ATurnEventNamesThePlayerTheRulesPutThere) {
  // Actors 1 (the master), 2 and 5; 2 and 5 share a name.
  const std::vector<memory::Seat> room = {{1, "Ben"}, {2, "Anna"}, {5, "Anna"}};
  struct Case {
    const char* why;
    std::string name;
    int sender, onTurn;
    int expected;
  };
  // With no one on turn yet (0), the master is expected whoever sends. Otherwise the name is tried
  // on the next actor: after 2 comes 5, also an Anna, so 5 and not 2. After 5 comes 1, who is Ben,
  // so "Anna" falls back to actor 2.
  const Case cases[] = {
      {"the first turn is the master's", "Ben", 2, 0, 1},
      {"passed on by the master", "Anna", 1, 1, 2},
      {"passed on between two of one name", "Anna", 2, 2, 5},
      {"passed on from the highest to the lowest", "Ben", 5, 5, 1},
      {"a name not where the rules put the turn: the first of that name", "Anna", 5, 5, 2},
      {"nobody of that name", "Cleo", 1, 1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(memory::turnActorNamed(c.name, room, c.sender, 1, c.onTurn), c.expected) << c.why;
}

// The actor asked about need not be in the list: after 2, the next higher of {1, 5} is 5. An empty
// room gives 0, which is no actor.
TEST(MemoryOnlineRules, TheTurnOfAPlayerWhoLeftGoesToTheNextOneStillHere) {
  EXPECT_EQ(memory::nextActorAfter({1, 5}, 2), 5);
  EXPECT_EQ(memory::nextActorAfter({1, 2}, 5), 1) << "after the highest the lowest";
  EXPECT_EQ(memory::nextActorAfter({3}, 3), 3) << "the one still here";
  EXPECT_EQ(memory::nextActorAfter({}, 3), 0);
}

TEST(MemoryOnlineRules, TheRoomsBoardComesBackAsWrittenAndAnythingElseIsRefused) {
  memory::BoardRecord r;
  r.picks = 9;
  r.turn = 2;
  r.turnsPassed = 4;
  r.open = 7;
  // One bit per card, here the first and last of 30. The count must be even and the open card, 7,
  // must not be among them.
  r.found = (1u << 0) | (1u << 29);
  r.tallies = {{1, 3, 1, 94}, {2, 0, 0, 0}};
  EXPECT_EQ(memory::boardRecordFrom(memory::toValue(r), 30), r);
  auto ints = [](std::vector<int64_t> v) {
    net::Array a;
    for (int64_t n : v) a.push_back(net::Value::int64(n));
    return net::Value(std::move(a));
  };
  struct Case {
    const char* why;
    net::Value value;
  };
  // The array holds picks, turn, turns passed, open card (-1 for none) and found bits, then four
  // numbers per tally, points last. Found bits 3 mean cards 0 and 1, 7 means three cards, and 3 <<
  // 30 sets two bits just past card 29, so its count is even and only the range is wrong.
  const Case refused[] = {
      {"no array", net::Value("9,2,4,7,1")},
      {"too short", ints({9, 2, 4, 7})},
      {"a tally cut short", ints({9, 2, 4, -1, 3, 1, 0})},
      {"a string among the numbers", net::Value(net::Array{9, 2, 4, -1, net::Value("3")})},
      {"an open card off the board", ints({9, 2, 4, 30, 3})},
      {"a found card off the board", ints({9, 2, 4, -1, int64_t(3) << 30})},
      {"an odd number of found cards", ints({9, 2, 4, -1, 7})},
      {"the open card found already", ints({9, 2, 4, 0, 3})},
      {"fewer picks than none", ints({-1, 2, 4, -1, 3})},
      {"negative points", ints({9, 2, 4, -1, 3, 1, 0, 1, -5})},
  };
  for (const Case& c : refused) EXPECT_FALSE(memory::boardRecordFrom(c.value, 30)) << c.why;
}

TEST(MemoryBot, PlaysWhatItRemembers) {
  struct Case {
    const char* why;
    memory::BotView view;
    std::vector<int> allowed;
  };
  // A view holds the cards seen with their faces, the cards it may pick from, and its own open
  // card or -1. The pick list can still contain the open card, as in the fifth case, so the bot
  // has to skip it itself.
  const Case cases[] = {
      {"a pair it has seen", {{{3, "a"}, {7, "b"}, {9, "a"}}, {1, 3, 7, 9}, -1}, {3}},
      {"the twin of the card it just turned", {{{4, "c"}, {8, "c"}}, {2, 8}, 4}, {8}},
      {"nothing known: a card it has not seen", {{{2, "a"}, {5, "b"}}, {2, 5, 6}, -1}, {6}},
      {"its card's twin unknown: another it has not seen", {{{1, "z"}, {2, "a"}}, {2, 3}, 1}, {3}},
      {"everything seen and no match: any card but its own", {{{1, "z"}, {2, "a"}}, {1, 2}, 1}, {2}},
      {"no card left", {{}, {}, -1}, {-1}},
  };
  for (const Case& c : cases) {
    // A new generator for each case keeps a pick from depending on the cases before it.
    Random random(3);
    int k = memory::botPick(c.view, random);
    EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), k), c.allowed.end()) << c.why << ": picked " << k;
  }
}

}  // namespace
}  // namespace zx

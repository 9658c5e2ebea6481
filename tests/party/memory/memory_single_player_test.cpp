// Memory against the computer, played through the automation commands as a player would: from the menu
// through the loading screen, card by card (reading each turned card's picture), to the results.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "online/dummy_player.h"
#include "party/memory/memory_game_single_player.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/selectable.h"
#include "shell/audio_manager.h"
#include "shell/main_menu.h"
#include "shell/player_profile.h"
#include "shell/scene_names.h"
#include "support/harness.h"

namespace zx {
namespace {

using test::Harness;

// One app on the memory board, reached from the menu.
class MemoryTable {
 public:
  explicit MemoryTable(bool dummy = false, uint32_t seed = 7) : h(options(seed)) {
    h.closeRatePanel();
    h.tap("SelectYourMood(1)");
    h.tap("OnMemoryButtonClicked");
    if (dummy) {
      CurrentAppScope scope(h.app());
      MainMenu1::Instace()->CallCoumputerGame();  // as a two-player search that ran out does
    } else {
      h.tap("OnClickVsComputer");
    }
    for (int i = 0; i < 40 && h.scene() != scene::kMemorySingle; ++i) h.advance(0.25);
    h.ok({{"cmd", "frames"}, {"count", 1}});  // the scene's objects start before their first frame
  }

  Harness h;

  MemoryGameSinglePlayer& game() { return *h.app().world().findComponent<MemoryGameSinglePlayer>(); }
  std::string sprite(int k) { return h.get(std::to_string(k)).value("sprite", ""); }
  std::string pick(int k) {
    h.tap(std::to_string(k));
    return sprite(k);
  }
  // Lets a match check run to its end (three steps of 0.3 s).
  void settle() { h.advance(0.95); }
  int coins() { return h.app().prefs().getInt("coin"); }

  // Card indices of the deal grouped by face, read from the controller: for tests that need to aim.
  std::vector<std::pair<int, int>> pairs() {
    std::map<std::string, std::vector<int>> at;
    const auto& board = game().gameMemory;
    for (int k = 0; k < int(board.size()); ++k) at[board[size_t(k)]].push_back(k);
    std::vector<std::pair<int, int>> out;
    for (auto& [face, cards] : at) out.push_back({cards[0], cards[1]});
    return out;
  }
  // Turns two cards of different faces and lets them turn back.
  void miss(const std::pair<int, int>& p, const std::pair<int, int>& q) {
    pick(p.first);
    pick(q.first);
    settle();
  }
  void match(const std::pair<int, int>& p) {
    pick(p.first);
    pick(p.second);
    settle();
  }

  void expectResultsAsked() { EXPECT_EQ(h.scene(), scene::kWinnersSingle); }

 private:
  static test::HarnessOptions options(uint32_t seed) {
    test::HarnessOptions o;
    o.seed = seed;
    return o;
  }
};

TEST(MemorySinglePlayer, WholeGameFromTheMenuPlayedByReadingTheCards) {
  MemoryTable t;
  ASSERT_EQ(t.h.scene(), scene::kMemorySingle);
  EXPECT_EQ(t.h.app().prefs().getInt("PlayedMemory"), 1);
  EXPECT_EQ(t.h.app().eventLog().since(0).back().text, "Memory_SinglePlayer");
  EXPECT_FALSE(t.h.active("dummyPlayerCard"));

  // A player with a perfect memory: every face seen is remembered, a known partner is taken at once.
  std::map<int, std::string> known;  // face-down cards already seen
  std::set<int> found;
  int misses = 0, expected = 0, taps = 0;
  auto firstUnseen = [&](int besides) {
    for (int k = 0; k < 30; ++k)
      if (!found.count(k) && !known.count(k) && k != besides) return k;
    return -1;
  };
  auto partnerOf = [&](int k, const std::string& face) {
    for (auto& [j, f] : known)
      if (j != k && f == face) return j;
    return -1;
  };
  auto scorePair = [&](int a, int b) {
    expected += 100 - 2 * misses;
    found.insert(a);
    found.insert(b);
    known.erase(a);
    known.erase(b);
  };
  while (found.size() < 30) {
    ASSERT_LT(taps, 200) << "the game does not end";
    // A pair already known on the board: take it.
    int a = -1, b = -1;
    for (auto& [k, f] : known)
      if (int j = partnerOf(k, f); j >= 0) {
        a = k;
        b = j;
        break;
      }
    if (a >= 0) {
      EXPECT_EQ(t.pick(a), known[a]);
      EXPECT_EQ(t.pick(b), known[b]);
      taps += 2;
      t.settle();
      scorePair(a, b);
      continue;
    }
    a = firstUnseen(-1);
    std::string fa = t.pick(a);
    ++taps;
    ASSERT_NE(fa, "card_back") << "card " << a << " did not turn";
    known[a] = fa;
    b = partnerOf(a, fa);
    if (b < 0) b = firstUnseen(a);
    std::string fb = t.pick(b);
    ++taps;
    known[b] = fb;
    t.settle();
    if (fa == fb) {
      scorePair(a, b);
      EXPECT_EQ(t.sprite(a), fa) << "a found pair stays open";
    } else {
      ++misses;
      EXPECT_EQ(t.sprite(a), "card_back");
      EXPECT_EQ(t.sprite(b), "card_back");
    }
    if (found.size() == 30) break;
  }

  EXPECT_EQ(t.h.text("score"), std::to_string(expected));
  EXPECT_EQ(t.h.text("pairsText"), "15/15");
  EXPECT_EQ(t.h.text("missesText"), std::to_string(misses));
  for (int k = 0; k < 30; ++k) EXPECT_FALSE(t.h.get(std::to_string(k))["interactable"]) << k;
  EXPECT_EQ(t.h.app().prefs().getInt("PlayerScore", -1), std::max(expected, 0));
  EXPECT_TRUE(t.h.active("AllPairsPanel"));
  EXPECT_EQ(t.h.text("finalScoreText"), std::to_string(expected));
  auto sounds = t.h.sounds();
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "MemoryAlphabetTap"), taps);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Match"), 15) << "every pair found sounds";
  EXPECT_EQ(t.coins(), 2000) << "a plain game against the computer is free";

  // The results follow 1 s after the last pair was checked (0.6 s into its check).
  EXPECT_EQ(t.h.scene(), scene::kMemorySingle);
  t.h.advance(0.75);
  t.expectResultsAsked();
}

TEST(MemorySinglePlayer, PerfectGameScoresFifteenHundredAndADummyGameCostsTheFee) {
  for (bool dummy : {false, true}) {
    SCOPED_TRACE(dummy ? "dummy opponent" : "plain game");
    MemoryTable t(dummy);
    ASSERT_EQ(t.h.scene(), scene::kMemorySingle);
    EXPECT_EQ(t.coins(), dummy ? 1500 : 2000);
    EXPECT_EQ(t.h.active("dummyPlayerCard"), dummy);
    if (dummy) {
      const auto& names = dummyNames();
      std::string shown = t.h.text("playerName");
      EXPECT_NE(std::find(names.begin(), names.end(), shown), names.end()) << shown;
      CurrentAppScope scope(t.h.app());
      EXPECT_EQ(AudioManager::instance()->dummyTempPlayerName, shown);
      EXPECT_EQ(t.h.get("playerIcon")["sprite"], AudioManager::instance()->dummyTempPlayerPic);
    }
    for (auto& p : t.pairs()) t.match(p);
    EXPECT_EQ(t.h.text("score"), "1500");
    EXPECT_EQ(t.h.app().prefs().getInt("PlayerScore"), 1500);
    t.h.advance(1.0);
    t.expectResultsAsked();
  }
}

TEST(MemorySinglePlayer, BoardIsThirtyTaggedButtonsInIndexOrderWithASeededDeal) {
  MemoryTable t;
  MemoryGameSinglePlayer& g = t.game();
  ASSERT_EQ(g.btns.size(), 30u);
  for (int k = 0; k < 30; ++k) {
    ASSERT_TRUE(g.btns[size_t(k)]);
    GameObject& o = g.btns[size_t(k)]->gameObject();
    EXPECT_EQ(o.name(), std::to_string(k));
    EXPECT_EQ(o.tag(), "MemoryBtn");
    EXPECT_EQ(t.sprite(k), "card_back");
  }
  EXPECT_EQ(g.gameGuess, 15);
  EXPECT_EQ(g.memory.size(), 11u) << "the deal takes its fifteen faces out of the pool";
  EXPECT_EQ(t.pairs().size(), 15u);
  MemoryTable same;
  EXPECT_EQ(same.game().gameMemory, g.gameMemory) << "one seed, one deal";
}

TEST(MemorySinglePlayer, MatchCheckTakesThreeStepsOfAThirdOfASecond) {
  MemoryTable t;
  auto p = t.pairs();
  // Two cards of different faces, and a third card that is tapped while they are checked.
  EXPECT_EQ(t.pick(p[0].first), t.game().gameMemory[size_t(p[0].first)]);
  t.pick(p[1].first);
  t.h.advance(0.25);
  EXPECT_EQ(t.h.text("missesText"), "0");
  t.h.advance(0.1);  // 0.35 s: compared
  EXPECT_EQ(t.h.text("missesText"), "1");
  EXPECT_NE(t.sprite(p[0].first), "card_back");
  EXPECT_EQ(t.pick(p[2].first), "card_back") << "a third card is ignored while two are open";
  t.h.advance(0.3);  // 0.68 s: turned back
  EXPECT_EQ(t.sprite(p[0].first), "card_back");
  EXPECT_EQ(t.sprite(p[1].first), "card_back");
  EXPECT_EQ(t.pick(p[2].first), "card_back") << "still ignored until the check has finished";
  t.h.advance(0.2);  // 0.9 s and more: clicks are accepted again
  EXPECT_NE(t.pick(p[2].first), "card_back");
  EXPECT_EQ(t.h.text("score"), "0");
}

TEST(MemorySinglePlayer, TheOpenCardTappedAgainTurnsBackWithoutAMiss) {
  MemoryTable t;
  auto p = t.pairs();
  int k = p[4].first;
  std::string face = t.pick(k);
  EXPECT_NE(face, "card_back");
  EXPECT_EQ(t.pick(k), face);
  t.h.advance(0.2);
  EXPECT_EQ(t.sprite(k), face);
  t.h.advance(0.15);
  EXPECT_EQ(t.sprite(k), "card_back");
  EXPECT_EQ(t.game().countGuess, 0);
  EXPECT_EQ(t.h.text("missesText"), "0");
  // The turn is over: the same card opens a new pair, and its partner completes it for full points.
  t.match(p[4]);
  EXPECT_EQ(t.h.text("score"), "100");
}

TEST(MemorySinglePlayer, EveryMissLowersEachLaterPair) {
  MemoryTable t;
  auto p = t.pairs();
  t.miss(p[0], p[1]);
  t.miss(p[2], p[3]);
  t.miss(p[0], p[3]);
  EXPECT_EQ(t.h.text("nextPairText"), "next pair +94");
  t.pick(p[5].first);
  t.pick(p[5].second);
  t.h.advance(0.35);
  EXPECT_EQ(t.h.text("score"), "94") << "three misses before the first pair";
  EXPECT_EQ(t.h.text("PairWorth"), "+94");
  t.settle();
  t.match(p[6]);
  EXPECT_EQ(t.h.text("score"), "188");
  EXPECT_EQ(t.h.text("missesText"), "3");
}

TEST(MemorySinglePlayer, FoundCardsStayOpenAndIgnoreTaps) {
  MemoryTable t;
  auto p = t.pairs();
  t.match(p[0]);
  auto card = t.h.get(std::to_string(p[0].first));
  EXPECT_FALSE(card["interactable"]);
  EXPECT_NE(card["sprite"], "card_back");
  t.pick(p[0].first);  // no effect: the next two taps still make a pair of their own
  t.pick(p[1].first);
  t.pick(p[1].second);
  t.settle();
  EXPECT_EQ(t.h.text("score"), "200");
  EXPECT_EQ(t.h.text("missesText"), "0");
}

TEST(MemorySinglePlayer, ManyMissesShowANegativeTotalButHandOverZero) {
  MemoryTable t;
  auto p = t.pairs();
  for (int i = 0; i < 60; ++i) t.miss(p[0], p[1 + i % 14]);
  EXPECT_EQ(t.h.text("nextPairText"), "next pair -20");
  for (auto& pair : p) t.match(pair);
  EXPECT_EQ(t.h.text("score"), "-300");
  EXPECT_EQ(t.h.app().prefs().getInt("PlayerScore", -1), 0);
  EXPECT_EQ(t.h.text("finalScoreText"), "0");
  t.h.advance(1.0);
  t.expectResultsAsked();
}

TEST(MemorySinglePlayer, LeavingEarlyStoresNothingAndEndsTheDummyMatch) {
  MemoryTable t(true);
  ASSERT_EQ(t.coins(), 1500);
  auto p = t.pairs();
  t.match(p[0]);
  // Asked first; staying goes on with the game.
  t.h.ok({{"cmd", "key"}, {"key", "Escape"}});
  EXPECT_TRUE(t.h.active("LeaveDialog"));
  t.h.tap("CloseLeaveDialog");
  EXPECT_FALSE(t.h.active("LeaveDialog"));
  t.match(p[1]);
  EXPECT_EQ(t.h.text("score"), "200");
  t.h.tap("OpenLeaveDialog");
  t.h.tap("OnHomeButtonClicked");
  EXPECT_EQ(t.h.scene(), scene::kMainMenu);
  EXPECT_FALSE(t.h.app().prefs().hasKey("PlayerScore"));
  {
    CurrentAppScope scope(t.h.app());
    EXPECT_FALSE(AudioManager::instance()->isCreateDummyOnlinePlayer);
  }
  // The next game against the computer is a plain one again: no second fee.
  t.h.closeRatePanel();
  t.h.tap("SelectYourMood(1)");
  t.h.tap("OnMemoryButtonClicked");
  t.h.tap("OnClickVsComputer");
  t.h.advance(5);
  ASSERT_EQ(t.h.scene(), scene::kMemorySingle);
  EXPECT_EQ(t.coins(), 1500);
  EXPECT_FALSE(t.h.active("dummyPlayerCard"));
}

}  // namespace
}  // namespace zx

// Headless zarnimix bots and a zarnimix-server on loopback, one test per game and player count: the bots
// search, meet, play the game to its results and end with the pot paid to the winner (or split).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "server/socket_support.h"

namespace zx::test {
namespace {

struct BotGame {
  const char* bot;    // the --bot name
  int players;
  const char* scene;  // the game scene the bots play in
};

std::ostream& operator<<(std::ostream& o, const BotGame& g) { return o << g.bot << " for " << g.players; }

// Runs a bot to its end and returns the summary line it printed (empty if none); its log goes to DATADIR.log.
std::string runBot(const BotGame& game, const std::string& url, const std::string& dataDir, int seed) {
  std::string cmd = std::string(ZX_BIN_DIR) + "/zarnimix --headless --bot " + game.bot + " --players " +
                    std::to_string(game.players) + " --server " + url + " --data-dir " + dataDir + " --seed " +
                    std::to_string(seed) + " 2>" + dataDir + ".log";
  // The longest game, the quiz, runs about two and a half minutes in real time.
  FILE* p = popen(("timeout 240 " + cmd).c_str(), "r");
  std::string out;
  std::array<char, 512> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  pclose(p);
  return out;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Waits until the first bot has started its search. Each bot makes four join tries 2 s apart and then
// opens a room of its own: the others must begin their search a little after the first, or all open
// rooms at the same moment, wait for each other in vain and play the computer instead.
bool waitForSearch(const std::filesystem::path& log) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    if (readFile(log).find("bot: searching for") != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

class BotsOverSockets : public ::testing::TestWithParam<BotGame> {};

TEST_P(BotsOverSockets, ProcessesMeetAndPlayToTheResults) {
  const BotGame game = GetParam();
  ServerProcess server;
  ASSERT_NE(server.port(), 0) << "the server started";
  auto dir = makeTempDir("zx-bots-");
  auto dataDir = [&](int i) { return (dir / std::string(1, char('a' + i))).string(); };
  std::vector<std::future<std::string>> bots;
  bots.push_back(std::async(std::launch::async, [&] { return runBot(game, server.url(), dataDir(0), 1); }));
  EXPECT_TRUE(waitForSearch(dataDir(0) + ".log")) << "the first bot never began its search";
  std::this_thread::sleep_for(std::chrono::seconds(2));
  for (int i = 1; i < game.players; ++i)
    bots.push_back(std::async(std::launch::async, [&, i] { return runBot(game, server.url(), dataDir(i), i + 1); }));
  std::vector<nlohmann::json> results;
  std::string logs;
  for (size_t i = 0; i < bots.size(); ++i) {
    std::string out = bots[i].get();
    logs += "bot " + std::to_string(i) + ":\n" + readFile(dataDir(int(i)) + ".log");
    results.push_back(out.empty() ? nlohmann::json() : nlohmann::json::parse(out, nullptr, false));
  }
  // On a failure the bots' own accounts of the run say what went wrong.
  SCOPED_TRACE(logs);
  int coins = 0, best = -1, winners = 0;
  for (auto& r : results) {
    ASSERT_TRUE(r.is_object()) << "a bot printed no summary";
    EXPECT_EQ(r["game"], game.scene);
    EXPECT_EQ(r["scene"], "WinnersMultiPlayer");
    coins += r["coins"].get<int>();
  }
  for (auto& r : results) {
    int c = r["coins"].get<int>();
    if (c > best) {
      best = c;
      winners = 1;
    } else if (c == best) {
      ++winners;
    }
  }
  // Everybody started with 2000 and paid 500; the pot of 500 per player went to the winners in whole
  // coins each.
  int pot = 500 * game.players;
  EXPECT_EQ(coins, 1500 * game.players + pot / winners * winners) << "the pot is paid out";
  for (auto& r : results) {
    if (r["coins"].get<int>() != best) continue;
    std::string title = r["title"];
    if (winners == int(results.size())) EXPECT_EQ(title, "Draw");
    else EXPECT_TRUE(title == "Congratulations" || title == "Cogratulations") << title;
  }
  std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(EveryGame, BotsOverSockets,
                         ::testing::Values(BotGame{"rps", 2, "RPSGameTwoPlayer"}, BotGame{"rps", 3, "RPSGameThreePlayer"},
                                           BotGame{"tictactoe", 2, "Tic tac toe Game twoplayers"},
                                           BotGame{"memory", 3, "MemoryGameMultiPlayer"},
                                           BotGame{"quiz", 2, "QuizGameMultiPlayer"},
                                           BotGame{"bingo", 3, "BingoGameMultiPlayer"}),
                         [](const ::testing::TestParamInfo<BotGame>& info) {
                           return std::string(info.param.bot) + std::to_string(info.param.players);
                         });

}  // namespace
}  // namespace zx::test

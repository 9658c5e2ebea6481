#pragma once
// Headless zarnimix bots as processes of their own, for the tests that play whole online games over
// real sockets against a spawned zarnimix-server: one bot run to its end with its summary line, and a
// table of them that meet by random search.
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

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs `zarnimix --headless --bot GAME --players N` to its end and returns the summary line it printed
// (empty if none); its log goes to DATADIR.log. A bot that runs past `timeoutSeconds` is stopped.
inline std::string runBot(const std::string& game, int players, const std::string& url, const std::string& dataDir,
                          int seed, int timeoutSeconds = 120) {
  std::string cmd = std::string(ZX_BIN_DIR) + "/zarnimix --headless --bot " + game + " --players " +
                    std::to_string(players) + " --server " + url + " --data-dir " + dataDir + " --seed " +
                    std::to_string(seed) + " 2>" + dataDir + ".log";
  FILE* p = popen(("timeout " + std::to_string(timeoutSeconds) + " " + cmd).c_str(), "r");
  std::string out;
  std::array<char, 512> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  pclose(p);
  return out;
}

// Waits until a bot has started its search (its log says so).
inline bool waitForSearch(const std::filesystem::path& log, int seconds = 60) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (readFile(log).find("bot: searching for") != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// `players` bots of one game meeting by random search on a spawned server, to their summaries. Each bot
// tries to join four times 2 s apart and then opens a room of its own: the first one searches alone,
// the others begin two seconds later, so they find its room instead of opening rooms of their own.
struct BotTable {
  std::vector<nlohmann::json> summaries;  // in bot order; a bot that printed nothing fails the test
  std::string logs;                        // every bot's log, for a failure's account of the run
};
inline BotTable playBots(const std::string& game, int players, int timeoutSeconds = 120) {
  BotTable table;
  ServerProcess server;
  EXPECT_NE(server.port(), 0) << "the server started";
  if (!server.port()) return table;
  auto dir = makeTempDir("zx-bots-");
  auto data = [&](int i) { return (dir / std::string(1, char('a' + i))).string(); };
  std::vector<std::future<std::string>> runs;
  runs.push_back(std::async(std::launch::async, [&, d = data(0)] { return runBot(game, players, server.url(), d, 1, timeoutSeconds); }));
  EXPECT_TRUE(waitForSearch(data(0) + ".log")) << "the first bot never began its search";
  std::this_thread::sleep_for(std::chrono::seconds(2));
  for (int i = 1; i < players; ++i)
    runs.push_back(std::async(std::launch::async, [&, i, d = data(i)] {
      return runBot(game, players, server.url(), d, i + 1, timeoutSeconds);
    }));
  std::vector<std::string> outs;
  for (auto& r : runs) outs.push_back(r.get());
  for (int i = 0; i < players; ++i) table.logs += "bot " + std::to_string(i) + ":\n" + readFile(data(i) + ".log");
  for (int i = 0; i < players; ++i) {
    EXPECT_FALSE(outs[size_t(i)].empty()) << "bot " << i << " printed nothing";
    table.summaries.push_back(nlohmann::json::parse(outs[size_t(i)], nullptr, false));
  }
  std::filesystem::remove_all(dir);
  return table;
}

}  // namespace zx::test

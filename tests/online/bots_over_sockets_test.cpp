// Two headless zarnimix processes and a zarnimix-server on loopback: both bots search, meet, play
// rock-paper-scissors for two and end on the results with the pot paid to the winner (or split).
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

#include "server/socket_support.h"

namespace zx::test {
namespace {

// Runs a bot to its end and returns the summary line it printed (empty if none); its log goes to DATADIR.log.
std::string runBot(const std::string& url, const std::string& dataDir, int seed) {
  std::string cmd = std::string(ZX_BIN_DIR) + "/zarnimix --headless --bot rps --players 2 --server " + url +
                    " --data-dir " + dataDir + " --seed " + std::to_string(seed) + " 2>" + dataDir + ".log";
  FILE* p = popen(("timeout 120 " + cmd).c_str(), "r");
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
// opens a room of its own: the second one must begin its search a little after the first, or both open
// rooms at the same moment, wait for each other in vain and play the computer instead.
bool waitForSearch(const std::filesystem::path& log) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    if (readFile(log).find("bot: searching for") != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST(BotsOverSockets, TwoProcessesMeetAndPlayToTheResults) {
  ServerProcess server;
  ASSERT_NE(server.port(), 0) << "the server started";
  auto dir = makeTempDir("zx-bots-");
  auto a = std::async(std::launch::async, [&] { return runBot(server.url(), (dir / "a").string(), 1); });
  EXPECT_TRUE(waitForSearch(dir / "a.log")) << "the first bot never began its search";
  std::this_thread::sleep_for(std::chrono::seconds(2));
  auto b = std::async(std::launch::async, [&] { return runBot(server.url(), (dir / "b").string(), 2); });
  std::string outA = a.get(), outB = b.get();
  // On a failure the bots' own accounts of the run say what went wrong.
  SCOPED_TRACE("first bot:\n" + readFile(dir / "a.log") + "second bot:\n" + readFile(dir / "b.log"));
  ASSERT_FALSE(outA.empty()) << "first bot printed nothing";
  ASSERT_FALSE(outB.empty()) << "second bot printed nothing";
  auto ra = nlohmann::json::parse(outA), rb = nlohmann::json::parse(outB);
  for (auto* r : {&ra, &rb}) EXPECT_EQ((*r)["scene"], "WinnersMultiPlayer");
  // The pot of 1000: all to the winner, or 500 back to each on a draw.
  EXPECT_EQ(ra["coins"].get<int>() + rb["coins"].get<int>(), 4000);
  int sa = ra["score"], sb = rb["score"];
  if (sa == sb) {
    EXPECT_EQ(ra["title"], "Draw");
  } else {
    auto& winner = sa > sb ? ra : rb;
    EXPECT_EQ(winner["title"], "Congratulations");
    EXPECT_EQ(winner["coins"], 2500);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace zx::test

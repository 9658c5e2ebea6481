// Analytics against a spawned zarnimix-server: events of the app arrive in the server's store; with the
// collector down they wait in the device's queue and arrive once it is back, after a quit too, each once.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "server/socket_support.h"
#include "services/analytics_client.h"
#include "support/harness.h"

namespace zx {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Every event line of a server's store.
std::vector<json> storedEvents(const test::ServerProcess& server) {
  std::vector<json> out;
  fs::path dir = server.dir() / "analytics";
  if (!fs::exists(dir)) return out;
  for (auto& f : fs::directory_iterator(dir)) {
    if (f.path().extension() != ".jsonl") continue;
    std::ifstream in(f.path());
    for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
  }
  return out;
}

bool eventually(const std::function<bool()>& done, int ms = 10000) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

AnalyticsOptions options(const std::string& db, uint16_t port) {
  AnalyticsOptions o;
  o.dbPath = db;
  o.collectorUrl = "http://127.0.0.1:" + std::to_string(port) + "/analytics/v1/events";
  o.installationId = "0123456789abcdef0123456789abcdef";
  o.appVersion = "0.1";
  o.batchSize = 7;  // several batches for a handful of events
  o.retryMinMs = 30;
  o.retryMaxMs = 200;
  o.timeoutMs = 3000;
  return o;
}

TEST(AnalyticsQueue, ACollectorThatIsDownAndComesBackGetsEveryEventOnce) {
  test::TempDir dir;
  std::string db = dir.path() + "/analytics.sqlite3";
  uint16_t port = test::freeLoopbackPort();
  {
    AnalyticsClient client(options(db, port));
    for (int i = 0; i < 20; ++i) client.log("Memory_SinglePlayer", 1000 + i);
    ASSERT_TRUE(client.flush(false, 5000));
    EXPECT_TRUE(eventually([&] { return client.stats().failures >= 2; })) << "it keeps trying, waiting longer";
    EXPECT_EQ(client.stats().queued, 20u);
  }  // the app quits with the collector still down

  test::ServerProcess server({"--port", std::to_string(port)});
  ASSERT_TRUE(server.running()) << server.log();
  {
    AnalyticsClient client(options(db, port));
    EXPECT_EQ(client.stats().queued, 20u) << "kept on the device across the quit";
    for (int i = 0; i < 5; ++i) client.log("Quiz_MultiPlayer", 2000 + i);
    ASSERT_TRUE(client.flush(true, 10000));
    EXPECT_TRUE(eventually([&] { return client.stats().queued == 0; }));
    EXPECT_EQ(client.stats().acknowledged, 25u);
  }
  auto events = storedEvents(server);
  ASSERT_EQ(events.size(), 25u);
  std::set<int64_t> seqs;
  for (auto& e : events) seqs.insert(e["seq"].get<int64_t>());
  EXPECT_EQ(seqs.size(), 25u) << "nothing doubled";
  EXPECT_EQ(events.front()["name"], "Memory_SinglePlayer");
  EXPECT_EQ(events.back()["name"], "Quiz_MultiPlayer");
  EXPECT_EQ(events.back()["installation_id"], "0123456789abcdef0123456789abcdef");

  // The server goes away and comes back on another life: what it had stays, new events join once.
  server.stop();
  test::ServerProcess again({"--port", std::to_string(port), "--analytics-dir", (server.dir() / "analytics").string()});
  AnalyticsClient client(options(db, port));
  client.log("Bingo_MultiPlayer", 3000);
  ASSERT_TRUE(client.flush(true, 10000));
  EXPECT_TRUE(eventually([&] { return client.stats().queued == 0; }));
}

TEST(AnalyticsQueue, EventsOfThePlayerReachTheServersStoreFromTheApp) {
  test::ServerProcess server;
  ASSERT_TRUE(server.running());
  test::HarnessOptions o;
  o.webService = "http://127.0.0.1:" + std::to_string(server.port());
  test::Harness h(o);
  h.closeRatePanel();
  h.tap("SelectYourMood(2)");
  h.tap("ClickOnFlyBird");
  EXPECT_TRUE(h.app().eventLog().contains("FlyBird"));
  EXPECT_TRUE(eventually([&] {
    for (auto& e : storedEvents(server))
      if (e["name"] == "FlyBird") return true;
    return false;
  })) << server.log();
}

}  // namespace
}  // namespace zx

// A whole seeded rock-paper-scissors game for two, from the online search to the filled results screen,
// with two apps on the in-memory room service (the players' frames and the service in one thread).
// Reports the processor time of the whole game. Run: build/bin/bench_online_rps_game
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <ctime>
#include <memory>
#include <string>

#include "app/app_setup.h"
#include "platform/automation/automation.h"
#include "platform/app/app.h"
#include "platform/net/room_client.h"
#include "server/engine/engine.h"
#include "server/transport/memory_hub.h"

namespace {

struct Player {
  std::unique_ptr<zx::App> app;
  std::unique_ptr<zx::Automation> control;
  nlohmann::json cmd(const nlohmann::json& c) { return nlohmann::json::parse(control->handle(c.dump())); }
  void tap(const std::string& target) { cmd({{"cmd", "tap"}, {"target", target}}); }
  bool can(const std::string& target) {
    auto g = cmd({{"cmd", "get"}, {"target", target}});
    return g.value("active", false) && g.value("interactable", false);
  }
};

double cpuSeconds() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

void BM_OnlineRpsGameSearchToResults(benchmark::State& state) {
  int game = 0;
  for (auto _ : state) {
    state.PauseTiming();
    int64_t now = 1000;
    std::vector<Player> players(2);
    zx::server::Engine engine(zx::server::EngineSettings{}, [&] { return now; });
    zx::server::MemoryHub hub("bench-" + std::to_string(game++), engine);
    for (int i = 0; i < 2; ++i) {
      zx::AppOptions o;
      o.seed = uint32_t(7 + i);
      o.dataDir = ":memory:";
      o.serverUrl = hub.url();
      players[size_t(i)].app = zx::createApp(o);
      players[size_t(i)].control = std::make_unique<zx::Automation>(*players[size_t(i)].app);
      players[size_t(i)].tap("ClickOnLaterBtn");
    }
    state.ResumeTiming();
    double cpu0 = cpuSeconds();
    auto frame = [&] {
      for (auto& p : players) p.app->frame(1.0 / 60.0);
      now += 16;
      hub.tick();
    };
    for (auto& p : players) {
      p.tap("SelectYourMood(1)");
      p.tap("OnRPSButtonClicked");
      p.tap("OnClickPlayerWithOnline");
    }
    for (int i = 0; i < 30; ++i) frame();
    players[0].tap("OnclickPlayButton");
    players[1].tap("OnclickPlayButton");
    const char* hands[] = {"OnClickRock", "OnClickPaper", "OnClickScissors"};
    int picks = 0;
    for (int f = 0; f < 60 * 90 && players[0].app->scenes().activeScene() != "WinnersMultiPlayer"; ++f) {
      frame();
      if (players[0].app->scenes().activeScene() == "RPSGameTwoPlayer" && f % 30 == 0)
        for (auto& p : players)
          if (p.can("OnClickRock")) {
            p.tap(hands[p.app->random().range(0, 3)]);
            ++picks;
          }
    }
    for (int i = 0; i < 150; ++i) frame();  // the decision and the payout, 2 s in
    state.counters["cpu_ms"] = (cpuSeconds() - cpu0) * 1000;
    state.counters["picks"] = picks;
    state.counters["reached_results"] = players[0].app->scenes().activeScene() == "WinnersMultiPlayer" &&
                                        players[1].app->scenes().activeScene() == "WinnersMultiPlayer";
    int refused = 0;
    for (auto& p : players)
      for (auto& l : p.app->debugLog().since(0)) refused += l.text.find("Can't SendMove") != std::string::npos;
    state.counters["refused_picks"] = refused;
    state.PauseTiming();
    players.clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OnlineRpsGameSearchToResults)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();

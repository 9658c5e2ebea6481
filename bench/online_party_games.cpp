// Whole seeded four-player games of memory, the quiz and bingo, from the online search to the filled
// results screens, with four apps and the room service on the in-memory transport in one thread. Each
// app is played by its game's own bot rule (the one `zarnimix --bot` plays by) through the automation
// commands, a look every half second. Reports the processor time of the whole game, all apps and the
// service included, and what each player sent and received through the service: messages, their bytes,
// and the bytes a WebSocket adds to them (2 to 4 bytes a frame from the service, 6 to 8 with the mask
// from a player). Run: build/bin/bench_online_party_games
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <ctime>
#include <memory>
#include <string>

#include "app/app_setup.h"
#include "platform/app/app.h"
#include "platform/automation/automation.h"
#include "platform/net/room_client.h"
#include "server/engine/engine.h"
#include "server/transport/memory_hub.h"
#include "shell/bot_player.h"
#include "shell/game_registry.h"

namespace {

double cpuSeconds() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// One app, seen through the automation commands as the bot sees it.
class Player : public zx::BotPlayer {
 public:
  Player(const std::string& url, uint32_t seed) {
    zx::AppOptions o;
    o.seed = seed;
    o.dataDir = ":memory:";
    o.serverUrl = url;
    app_ = zx::createApp(o);
    control_ = std::make_unique<zx::Automation>(*app_);
    tap("ClickOnLaterBtn");
  }
  nlohmann::json cmd(const nlohmann::json& c) { return nlohmann::json::parse(control_->handle(c.dump())); }
  nlohmann::json get(const std::string& target) { return cmd({{"cmd", "get"}, {"target", target}}); }
  zx::App& app() override { return *app_; }
  zx::Random& random() override { return app_->random(); }
  bool tap(const std::string& target) override { return cmd({{"cmd", "tap"}, {"target", target}}).value("ok", false); }
  bool active(const std::string& target) override { return get(target).value("active", false); }
  bool interactable(const std::string& target) override {
    auto g = get(target);
    return g.value("active", false) && g.value("interactable", false);
  }
  std::string text(const std::string& target) override { return get(target).value("text", ""); }
  std::string sprite(const std::string& target) override { return get(target).value("sprite", ""); }
  void say(const std::string&) override {}
  std::string scene() { return app_->scenes().activeScene(); }

 private:
  std::unique_ptr<zx::App> app_;
  std::unique_ptr<zx::Automation> control_;
};

void playWholeGame(benchmark::State& state, const char* botName) {
  const zx::PartyGame* game = zx::games().findBot(botName);
  const std::string scene = *game->onlineScene(4);
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    int64_t now = 1000;
    zx::server::Engine engine(zx::server::EngineSettings{}, [&] { return now; });
    zx::server::MemoryHub hub(std::string("bench-") + botName + std::to_string(run++), engine);
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < 4; ++i) players.push_back(std::make_unique<Player>(hub.url(), uint32_t(7 + 13 * i)));
    state.ResumeTiming();
    double cpu0 = cpuSeconds();
    int frames = 0;
    auto frame = [&] {
      for (auto& p : players) p->app().frame(1.0 / 60.0);
      now += 16;
      hub.tick();
      ++frames;
    };
    for (auto& p : players) {
      p->tap("SelectYourMood(1)");
      p->tap(game->menuAction);
      p->tap("OnClickPlayerWithOnline");
      p->tap("SelectionPlayerButton(4)");
    }
    for (int i = 0; i < 30; ++i) frame();
    players[0]->tap("OnclickPlayButton");
    for (int i = 0; i < 60; ++i) frame();
    for (int i = 1; i < 4; ++i) players[size_t(i)]->tap("OnclickPlayButton");
    auto allOn = [&](const std::string& s) {
      for (auto& p : players)
        if (p->scene() != s) return false;
      return true;
    };
    auto decided = [&] {
      for (auto& p : players)
        if (p->scene() != "WinnersMultiPlayer" || p->text("winnerTitleText").empty()) return false;
      return true;
    };
    // The players' looks at the screen are timed apart: they stand for people, not for the apps.
    double playersCpu = 0;
    for (int f = 0; f < 60 * 240; ++f) {
      frame();
      if (f % 30 != 0) continue;
      double look0 = cpuSeconds();
      bool done = decided();
      for (auto& p : players)
        if (p->scene() == scene) game->botMove(*p);
      playersCpu += cpuSeconds() - look0;
      if (done) break;
    }
    state.counters["cpu_ms"] = (cpuSeconds() - cpu0 - playersCpu) * 1000;
    state.counters["players_cpu_ms"] = playersCpu * 1000;
    state.counters["game_s"] = frames / 60.0;
    state.counters["reached_results"] = allOn("WinnersMultiPlayer") && decided();
    const zx::server::EngineStats& s = engine.stats();
    state.counters["sent_msgs_per_player"] = double(s.messagesIn) / 4;
    state.counters["sent_KiB_per_player"] = double(s.bytesIn) / 4 / 1024;
    state.counters["recv_msgs_per_player"] = double(s.messagesOut) / 4;
    state.counters["recv_KiB_per_player"] = double(s.bytesOut) / 4 / 1024;
    // On a WebSocket: a player's frames carry a mask (6 bytes a small frame), the service's 2 to 4.
    state.counters["wire_KiB_per_player"] =
        (double(s.bytesIn) + 6.0 * double(s.messagesIn) + double(s.bytesOut) + 3.0 * double(s.messagesOut)) / 4 / 1024;
    state.PauseTiming();
    players.clear();
    state.ResumeTiming();
  }
}

void BM_OnlineMemoryFourPlayers(benchmark::State& state) { playWholeGame(state, "memory"); }
void BM_OnlineQuizFourPlayers(benchmark::State& state) { playWholeGame(state, "quiz"); }
void BM_OnlineBingoFourPlayers(benchmark::State& state) { playWholeGame(state, "bingo"); }
BENCHMARK(BM_OnlineMemoryFourPlayers)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OnlineQuizFourPlayers)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OnlineBingoFourPlayers)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

#pragma once
// What the benchmarks of whole online games share: two to four seeded headless apps and the room service
// on the in-memory transport, in one thread and on one virtual clock. Every player taps its way from the
// menu into the random search (the first one a second before the others, so it opens the room they
// join), plays the game through the game's own bot rule (its descriptor's botMove, every half second, as
// `zarnimix --bot` does), and waits on the results until the decision and payout 2 s in.
//
// Reported: the processor time of the whole run from the first search tap to the filled results (all
// apps and the service, and apart the bots' looks at the screen), and what crossed the wire from connecting to the filled results: the
// MessagePack messages and bytes each way, and the same with the WebSocket frame headers they would have
// had over a socket (6 bytes a client frame, masked, 2 a server frame; a frame of 126 bytes or more has 2
// more, which these small messages hardly ever need).
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/app_setup.h"
#include "app/automation_bot_player.h"
#include "game_driver.h"
#include "platform/net/room_client.h"
#include "server/engine/engine.h"
#include "server/transport/memory_hub.h"
#include "shell/game_registry.h"
#include "shell/scene_names.h"

namespace zx::bench {

inline double processSeconds() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

struct OnlineGameRun {
  double cpuMs = 0;
  double botsCpuMs = 0;  // of cpuMs, the bots' looks at the screen through the automation commands
  bool reachedResults = false;
  int frames = 0;
  double gameSeconds = 0;  // virtual time from the first search tap to the filled results
  uint64_t bytesUp = 0, bytesDown = 0;  // MessagePack bytes, all players together
  uint64_t messagesUp = 0, messagesDown = 0;
  uint64_t frameBytesUp() const { return bytesUp + 6 * messagesUp; }  // with WebSocket frame headers
  uint64_t frameBytesDown() const { return bytesDown + 2 * messagesDown; }
};

// A quiet bot player: the benchmark's apps say nothing.
class QuietBotPlayer : public AutomationBotPlayer {
 public:
  using AutomationBotPlayer::AutomationBotPlayer;
  void say(const std::string&) override {}
};

inline OnlineGameRun playOnlineGame(const std::string& gameKey, int players, uint32_t firstSeed, const std::string& hubName) {
  OnlineGameRun run;
  const PartyGame* game = games().findParty(gameKey);
  if (!game || !game->botMove || !game->onlineScene(players)) return run;
  const std::string scene = *game->onlineScene(players);
  int64_t now = 1000;
  server::Engine engine(server::EngineSettings{}, [&] { return now; });
  server::MemoryHub hub(hubName, engine);
  std::vector<std::unique_ptr<App>> apps;
  std::vector<std::unique_ptr<QuietBotPlayer>> bots;
  for (int i = 0; i < players; ++i) {
    AppOptions o = headlessOptions(firstSeed + uint32_t(i) * 101);
    o.serverUrl = hub.url();
    o.settings.roomServiceUrl = hub.url();
    apps.push_back(createApp(o));
    bots.push_back(std::make_unique<QuietBotPlayer>(*apps.back()));
    if (bots.back()->active("rateasObj")) bots.back()->tap("ClickOnLaterBtn");
  }
  auto frame = [&] {
    for (auto& a : apps) a->frame(1.0 / 60.0);
    now += 16;
    hub.tick();
    ++run.frames;
  };
  auto allIn = [&](const std::string& s) {
    for (auto& a : apps)
      if (a->scenes().activeScene() != s) return false;
    return true;
  };
  for (auto& b : bots) {
    b->tap("SelectYourMood(1)");
    b->tap(game->menuAction);
    b->tap("OnClickPlayerWithOnline");
    b->tap("SelectionPlayerButton(" + std::to_string(players) + ")");
  }
  for (int i = 0; i < 30; ++i) frame();
  const int firstFrame = run.frames;
  double cpu0 = processSeconds();
  bots[0]->tap("OnclickPlayButton");
  for (int i = 0; i < 60; ++i) frame();
  for (size_t i = 1; i < bots.size(); ++i) bots[i]->tap("OnclickPlayButton");
  for (int f = 0; f < 60 * 300 && !allIn(scene::kWinnersMulti); ++f) {
    frame();
    if (f % 30 != 0) continue;
    double look0 = processSeconds();
    for (size_t i = 0; i < bots.size(); ++i)
      if (apps[i]->scenes().activeScene() == scene) game->botMove(*bots[i]);
    run.botsCpuMs += (processSeconds() - look0) * 1000;
  }
  for (int i = 0; i < 150; ++i) frame();  // the decision and the payout, 2 s in
  run.cpuMs = (processSeconds() - cpu0) * 1000;
  run.reachedResults = allIn(scene::kWinnersMulti);
  run.gameSeconds = (run.frames - firstFrame) / 60.0;
  const server::EngineStats& after = engine.stats();
  run.bytesUp = after.bytesIn;
  run.bytesDown = after.bytesOut;
  run.messagesUp = after.messagesIn;
  run.messagesDown = after.messagesOut;
  bots.clear();
  apps.clear();
  return run;
}

// The run's figures as the benchmark's counters (the last iteration's; the runs are seeded, so alike).
template <class State>
void reportOnlineGame(State& state, const OnlineGameRun& run, int players) {
  state.counters["cpu_ms"] = run.cpuMs;
  // The players' part: a bot that reads thirty cards a look costs more than the apps it plays.
  state.counters["apps_cpu_ms"] = run.cpuMs - run.botsCpuMs;
  state.counters["reached_results"] = run.reachedResults;
  state.counters["game_s"] = run.gameSeconds;
  state.counters["up_B_per_player"] = double(run.bytesUp) / players;
  state.counters["down_B_per_player"] = double(run.bytesDown) / players;
  state.counters["msgs_per_player"] = double(run.messagesUp + run.messagesDown) / players;
  state.counters["wire_KiB_per_player"] = double(run.frameBytesUp() + run.frameBytesDown()) / players / 1024.0;
}

}  // namespace zx::bench

// A rewarded video on a results screen, from the tap on "watch a video" to the 500 coins paid, against a
// zarnimix-server it starts on loopback (house adverts): how long the player waits for the video (the
// internet check and the advert already loaded), and how long from closing it to the coins. The video's
// own 15 s are played in virtual time. Run: build/bin/bench_rewarded_flow [rounds]
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "ads/ads_demo.h"
#include "platform/prefs/prefs.h"
#include "support/game_driver.h"

// Stays outside the unnamed namespace below: declared in there it would name a different variable,
// not the C library's environment that the server is started with.
extern char** environ;

namespace {

// Takes the VmRSS line of /proc/self/status, skips its six-character label and lets stol pass the
// padding and stop at the unit: "VmRSS:   51200 kB" gives 51200. Without such a line the result is
// -1.
long residentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

using Clock = std::chrono::steady_clock;
double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
  // Declared before the driver, so it is destroyed after the app whose data lies inside it. The
  // process id keeps two runs apart.
  zx::bench::TempFolder dir("zx-bench-rewarded-" + std::to_string(::getpid()));
  std::string portFile = dir.path + "/port";
  // Port 0 lets the system pick a free port, which is read back from the port file below.
  std::vector<std::string> args = {std::string(ZX_BIN_DIR) + "/zarnimix-server", "--port", "0", "--port-file", portFile,
                                   "--log-level", "warn", "--analytics-dir", dir.path + "/analytics"};
  // These pointers lead into the strings of args, which must stay unchanged until the spawn; the
  // list has to end in a null pointer.
  std::vector<char*> cargv;
  for (auto& a : args) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, cargv[0], nullptr, nullptr, cargv.data(), environ) != 0) return 1;
  int port = 0;
  // Up to 1000 tries 5 ms apart, about 5 s; a file that is absent or still empty leaves port at 0
  // and the loop goes on.
  for (int i = 0; i < 1000 && !port; ++i) {
    std::ifstream in(portFile);
    in >> port;
    if (!port) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  zx::AppOptions o = zx::bench::headlessOptions(1, dir.path + "/data");
  o.settings.webServiceBase = "http://127.0.0.1:" + std::to_string(port);
  zx::bench::GameDriver d(o);
  auto active = [&](const std::string& name) {
    auto a = d.cmd({{"cmd", "get"}, {"target", name}});
    return a.value("ok", false) && a.value("active", false);
  };
  // Steps the app a sixtieth of a game second at a time, with a short real sleep so that the
  // server and background work can get on. The 10 s limit is real time; a condition that already
  // holds runs no frame.
  auto until = [&](const std::function<bool()>& done) {
    auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!done() && Clock::now() < deadline) {
      d.app->frame(1.0 / 60.0);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
  };
  std::vector<double> toVideo, toCoins;
  {
    // The menu's wheel panel mid-spin, drawn.
    zx::CurrentAppScope scope(*d.app);
    if (active("rateasObj")) d.cmd({{"cmd", "tap"}, {"target", "ClickOnLaterBtn"}});
    d.cmd({{"cmd", "tap"}, {"target", "OpenspinnerObj"}});
    d.cmd({{"cmd", "tap"}, {"target", "TurnButton"}});
    d.app->advance(2);
    d.cmd({{"cmd", "screenshot"}, {"path", dir.path + "/wheel.png"}});
    std::printf("resident memory with the wheel spinning, drawn: %.1f MiB\n", residentKiB() / 1024.0);
    d.app->advance(3);
  }
  for (int r = 0; r < rounds; ++r) {
    zx::CurrentAppScope scope(*d.app);
    d.app->prefs().setString("GameName", "Memory");
    d.app->prefs().setInt("PlayerScore", 9);
    d.app->scenes().load("WinnersSinglePlayer");
    d.app->frame(1.0 / 60.0);
    auto* ads = d.app->world().findComponent<zx::Ads_ForGameOver>();
    until([&] { return ads->interstitial && ads->interstitial->isLoaded(); });
    d.app->advance(1.6);
    // An interstitial that came up is closed here, before any timing starts.
    if (active("InterstitialAd")) {
      d.app->advance(5.1);
      d.cmd({{"cmd", "tap"}, {"target", "CloseAd"}});
    }
    // Loading ends before the clock starts, so it is not in the figures. A round that fails here
    // adds to neither list.
    if (!until([&] { return ads->rewardedAd && ads->rewardedAd->isLoaded() && active("rewardadObj"); })) {
      std::fprintf(stderr, "round %d: no video\n", r);
      continue;
    }
    int before = d.app->prefs().getInt("coin");
    auto tap = Clock::now();
    d.cmd({{"cmd", "tap"}, {"target", "rewardadObj"}});
    until([&] { return active("RewardedVideoAd"); });
    toVideo.push_back(ms(Clock::now() - tap));
    // Done after the first figure is stored and before the closing clock starts, so the drawing
    // counts in neither.
    if (r == 0) {
      // The app's memory with the video on screen, drawn (fonts, pictures and textures loaded).
      d.app->advance(3);
      d.cmd({{"cmd", "screenshot"}, {"path", dir.path + "/video.png"}});
      std::printf("resident memory with the rewarded video drawn: %.1f MiB\n", residentKiB() / 1024.0);
    }
    d.app->advance(15.2);
    auto close = Clock::now();
    d.cmd({{"cmd", "tap"}, {"target", "CloseAd"}});
    // Compared with the balance read before the tap, since each payout raises it for the next
    // round.
    until([&] { return d.app->prefs().getInt("coin") == before + 500; });
    toCoins.push_back(ms(Clock::now() - close));
  }
  kill(pid, SIGTERM);
  // Waits for the server to exit before its folder is removed.
  waitpid(pid, nullptr, 0);
  // Sorts a copy; with 20 values it takes v[10], the upper of the middle two.
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
  };
  auto worst = [](const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); };
  std::printf("rewarded video on a results screen, %zu rounds against a local zarnimix-server\n", toVideo.size());
  std::printf("  tap -> video on screen   median %.2f ms, worst %.2f ms (internet check, then the loaded video)\n",
              median(toVideo), worst(toVideo));
  std::printf("  close -> 500 coins paid  median %.2f ms, worst %.2f ms (the tap's two frames)\n", median(toCoins),
              worst(toCoins));
  return 0;
}

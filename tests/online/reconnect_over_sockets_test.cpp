// Whole apps in this process against a real zarnimix-server on loopback, run in real time, when the
// network fails them mid-game: a connection cut by a proxy (and kept down for a while), a connection gone
// silent, the server killed or stopped and started again, and the master's network gone silent. A player
// who comes back in time plays the game to its results with every coin paid once; one who cannot gets the
// panel and the fee back, and so does the player left alone.
//
// The server drops a silent connection after 5 s here (--idle-timeout-ms), so a client that notices the
// silence after its own 10 s finds its old place inactive and takes it back: with the server's default of
// 30 s it would be refused while the server still holds the old connection. The cut cases close the
// proxy's connections hard, so the server sees them go at once. A restarted server knows no room of the
// process that went and refuses the rejoin; the devices try until the room's time to live (3 s here) has
// passed, then give up.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/cutting_proxy.h"
#include "platform/net/room_client.h"
#include "platform/prefs/prefs.h"
#include "server/socket_support.h"
#include "support/harness.h"

namespace zx::test {
namespace {

using Seconds = std::chrono::duration<double>;

// Apps on the given room service URLs, each frame as long as the real time that passed since the last.
class LiveTable {
 public:
  explicit LiveTable(const std::vector<std::string>& urls) {
    uint32_t seed = 21;
    for (const std::string& url : urls) {
      HarnessOptions o;
      o.seed = seed += 101;
      o.server = url;
      players_.push_back(std::make_unique<Harness>(o));
      players_.back()->closeRatePanel();
    }
    last_ = std::chrono::steady_clock::now();
  }
  Harness& operator[](size_t i) { return *players_[i]; }
  size_t size() const { return players_.size(); }

  bool runUntil(const std::function<bool()>& done, double seconds) {
    auto deadline = std::chrono::steady_clock::now() + Seconds(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return done();
      step();
    }
    return true;
  }
  void run(double seconds) { runUntil([] { return false; }, seconds); }
  // Runs until `done`, noting whether `seen` held at some frame on the way.
  bool runUntil(const std::function<bool()>& done, double seconds, const std::function<bool()>& seen, bool& wasSeen) {
    return runUntil([&] {
      wasSeen = wasSeen || seen();
      return done();
    }, seconds);
  }

 private:
  void step() {
    auto now = std::chrono::steady_clock::now();
    double dt = std::clamp(Seconds(now - last_).count(), 0.001, 1.0 / 30);
    last_ = now;
    for (auto& p : players_) p->app().frame(dt);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  std::vector<std::unique_ptr<Harness>> players_;
  std::chrono::steady_clock::time_point last_;
};

int coins(Harness& h) { return h.app().prefs().getInt("coin"); }
bool inScene(LiveTable& t, const std::string& scene) {
  for (size_t i = 0; i < t.size(); ++i)
    if (t[i].scene() != scene) return false;
  return true;
}

// Every app on the friends page of the game; player 0 opens a room that keeps a lost player's place for
// `ttlMs`, the others join it, and the room's master takes them to the game.
void meet(LiveTable& t, const char* gameButton, const char* scene, int ttlMs) {
  for (size_t i = 0; i < t.size(); ++i) {
    t[i].tap("SelectYourMood(1)");
    t[i].tap(gameButton);
    t[i].tap("OnClickPlayWithFriendButton");
  }
  ASSERT_TRUE(t.runUntil([&] {
    for (size_t i = 0; i < t.size(); ++i)
      if (!t[i].app().rooms().isConnectedAndReady()) return false;
    return true;
  }, 10));
  net::RoomOptions o;
  o.maxPlayers = int(t.size());
  o.playerTtlMs = ttlMs;
  ASSERT_TRUE(t[0].app().rooms().createRoom("Reconnect", o));
  ASSERT_TRUE(t.runUntil([&] { return t[0].app().rooms().inRoom(); }, 5));
  for (size_t i = 1; i < t.size(); ++i) t[i].app().rooms().joinRoom("Reconnect");
  ASSERT_TRUE(t.runUntil([&] { return inScene(t, scene); }, 15));
}

// Tic-tac-toe: crosses are player 0 (the room's master), circles player 1.
constexpr const char* kTicTacToe = "Tic tac toe Game twoplayers";
std::string cell(int i) { return "clickbutton[" + std::to_string(i) + "]"; }
bool myTurn(Harness& h) { return h.text("CurrentTurnText") == "Current Turn : " + h.app().rooms().nickname(); }
void move(LiveTable& t, size_t who, int c) {
  ASSERT_TRUE(t.runUntil([&] { return myTurn(t[who]); }, 5)) << "player " << who << " to move onto " << c;
  t[who].tap(cell(c));
}

// Plays crosses to their line 0-3-6 from crosses 4, 0 and circles 1: a fork, then the line.
void playCrossesToTheirWin(LiveTable& t) {
  move(t, 1, 8);
  move(t, 0, 6);
  move(t, 1, 2);
  move(t, 0, 3);
  ASSERT_TRUE(t.runUntil([&] { return inScene(t, "WinnersMultiPlayer"); }, 5));
  t.run(2.6);
  EXPECT_EQ(t[0].text("winnerTitleText"), "Cogratulations");
  EXPECT_EQ(t[1].text("winnerTitleText"), "You Lost");
  EXPECT_EQ(coins(t[0]), 2500) << "the fee once, the pot once";
  EXPECT_EQ(coins(t[1]), 1500);
}

// How the connection goes: cut (and kept down for a while), or gone silent.
class ConnectionLostOverSockets : public ::testing::TestWithParam<bool> {};

TEST_P(ConnectionLostOverSockets, IsTakenUpAgainAndTheGameFinishes) {
  const bool silent = GetParam();
  ServerProcess server({"--idle-timeout-ms", "5000"});
  ASSERT_TRUE(server.running());
  CuttingProxy proxy(server.port());
  LiveTable t({server.url(), proxy.url()});
  meet(t, "OnTicTacToeGameButtonClick", kTicTacToe, 20000);
  move(t, 0, 4);
  move(t, 1, 1);
  ASSERT_TRUE(t.runUntil([&] { return myTurn(t[0]); }, 5));
  if (silent) {
    proxy.silence();
  } else {
    proxy.refuse(true);
    proxy.cut();
  }
  // Crosses see circles away, and move meanwhile.
  ASSERT_TRUE(t.runUntil([&] { return t[0].active("WaitingForPlayerBanner"); }, 10)) << server.log();
  t[0].tap(cell(0));
  proxy.refuse(false);
  bool covered = false;
  ASSERT_TRUE(t.runUntil([&] { return !t[0].active("WaitingForPlayerBanner"); }, 15,
                         [&] { return t[1].active("ReconnectingPanel"); }, covered))
      << "circles came back";
  EXPECT_TRUE(covered) << "circles were told the connection was lost";
  t.run(0.2);
  EXPECT_FALSE(t[1].active("ReconnectingPanel"));
  EXPECT_TRUE(t[1].active("CrossPictures[0]")) << "the move made while circles were away";
  EXPECT_TRUE(myTurn(t[1]));
  playCrossesToTheirWin(t);
}

INSTANTIATE_TEST_SUITE_P(CutOrSilent, ConnectionLostOverSockets, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Silent" : "Cut"; });

TEST(ReconnectOverSockets, APlayerWhoCannotComeBackInTimeAndThePlayerLeftAloneGetTheirFeeBack) {
  ServerProcess server;
  CuttingProxy proxy(server.port());
  LiveTable t({server.url(), proxy.url()});
  meet(t, "OnTicTacToeGameButtonClick", kTicTacToe, 3000);
  move(t, 0, 4);
  proxy.refuse(true);  // the network stays down for longer than the room keeps the place
  proxy.cut();
  ASSERT_TRUE(t.runUntil([&] { return t[1].active("ReconnectingPanel"); }, 2));
  EXPECT_EQ(t[1].text("ReconnectingText"), "Connection lost – reconnecting…");
  ASSERT_TRUE(t.runUntil([&] { return t[1].active("ConnectionLostPanel") && t[0].active("EveryoneLeftPanel"); }, 8));
  EXPECT_FALSE(t[1].active("ReconnectingPanel"));
  t.run(1);
  EXPECT_EQ(coins(t[0]), 2000);
  EXPECT_EQ(coins(t[1]), 2000);
  t[1].tap("ClickOnMenuButton");
  t[0].tap("ClickOnMenuButton");
  t.run(0.3);
  EXPECT_TRUE(inScene(t, "MainMenu 1"));
}

// How the server goes: SIGKILL, or SIGTERM.
class ServerRestartedUnderTheGame : public ::testing::TestWithParam<bool> {};

TEST_P(ServerRestartedUnderTheGame, AndTheGameIsLostForEveryoneWithTheirFeeBack) {
  const bool kill = GetParam();
  uint16_t port = freeLoopbackPort();
  std::vector<std::string> args{"--port", std::to_string(port)};
  auto server = std::make_unique<ServerProcess>(args);
  ASSERT_TRUE(server->running());
  LiveTable t({server->url(), server->url()});
  meet(t, "OnRPSButtonClicked", "RPSGameTwoPlayer", 3000);
  ASSERT_TRUE(t.runUntil([&] { return t[0].text("TurnText") == "1"; }, 5));
  t[0].tap("OnClickRock");
  if (kill)
    server->killNow();
  else
    server->stop();
  ASSERT_TRUE(t.runUntil([&] { return t[0].active("ReconnectingPanel") && t[1].active("ReconnectingPanel"); }, 3));
  // Back on the same port, without the rooms of the process that went.
  server = std::make_unique<ServerProcess>(args);
  ASSERT_TRUE(server->running());
  ASSERT_TRUE(t.runUntil([&] { return t[0].active("ConnectionLostPanel") && t[1].active("ConnectionLostPanel"); }, 8));
  t.run(0.5);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(coins(t[i]), 2000) << "player " << i << ": the fee back, once";
    EXPECT_FALSE(t[i].get("OnClickRock").value("interactable", true));
  }
  t[0].tap("ClickOnMenuButton");
  t.run(0.3);
  EXPECT_EQ(t[0].scene(), "MainMenu 1");
}

INSTANTIATE_TEST_SUITE_P(KillOrTerm, ServerRestartedUnderTheGame, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "SIGKILL" : "SIGTERM"; });

TEST(ReconnectOverSockets, TheMastersNetworkGoneSilentLeavesTheOtherPlayingAsTheNewMaster) {
  ServerProcess server({"--idle-timeout-ms", "5000"});
  CuttingProxy proxy(server.port());
  LiveTable t({proxy.url(), server.url()});
  meet(t, "OnRPSButtonClicked", "RPSGameTwoPlayer", 20000);
  auto canPick = [&](size_t i) { return t[i].get("OnClickRock").value("interactable", false); };
  auto awaitTurn = [&](int turn) {
    return t.runUntil([&] { return t[0].text("TurnText") == std::to_string(turn) && t[1].text("TurnText") == std::to_string(turn) &&
                                   canPick(0) && canPick(1); }, 30);
  };
  ASSERT_TRUE(awaitTurn(1));
  t[0].tap("OnClickRock");
  t[1].tap("OnClickScissors");
  ASSERT_TRUE(awaitTurn(2));
  proxy.silence();
  t[1].tap("OnClickPaper");
  // The service drops the silent master; the other player is the master now and waits for it.
  ASSERT_TRUE(t.runUntil([&] { return t[1].app().rooms().isMasterClient(); }, 10)) << server.log();
  EXPECT_EQ(t[1].text("WaitingForPlayerText"), "Waiting for " + t[0].app().rooms().nickname() + "…");
  // The old master notices the silence, takes its place back and picks.
  ASSERT_TRUE(t.runUntil([&] { return !t[1].active("WaitingForPlayerBanner") && canPick(0); }, 15));
  EXPECT_FALSE(t[0].app().rooms().isMasterClient());
  t[0].tap("OnClickScissors");
  // The new master begins the next turns and takes both to the results.
  for (int turn = 3; turn <= 5; ++turn) {
    ASSERT_TRUE(awaitTurn(turn)) << "turn " << turn;
    t[0].tap("OnClickRock");
    t[1].tap("OnClickPaper");
  }
  ASSERT_TRUE(t.runUntil([&] { return inScene(t, "WinnersMultiPlayer"); }, 10));
  EXPECT_EQ(t[0].app().prefs().getInt("PlayerScore"), 200) << "turns 1 and 2";
  EXPECT_EQ(t[1].app().prefs().getInt("PlayerScore"), 300) << "turns 3 to 5";
  t.run(2.6);
  EXPECT_EQ(coins(t[1]), 2500);
  EXPECT_EQ(coins(t[0]), 1500);
}

}  // namespace
}  // namespace zx::test

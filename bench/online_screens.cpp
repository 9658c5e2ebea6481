// Screenshots of every online screen, for looking at them: two to four whole apps meet on the in-memory
// room service (as the multi-player tests do), play their way through the menu's online pages, the
// searching and waiting screens, rock-paper-scissors for two, the results and the rematch dialogs, and
// save a PNG of each state. Not a benchmark; nothing is timed.
//
//   bench_online_screens [OUT_DIR]      (default /tmp/zarnimix-online)
// prints the path of every picture it writes.
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/app_setup.h"
#include "platform/automation/automation.h"
#include "platform/app/app.h"
#include "platform/net/room_client.h"
#include "party/tictactoe/outcome_flags.h"
#include "platform/prefs/prefs.h"
#include "server/engine/engine.h"
#include "server/transport/memory_hub.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Main overwrites this with the first argument before a step runs, and Player::shot builds every
// picture's path from it.
std::string outDir = "/tmp/zarnimix-online";
// Counts failed commands and waits that ran out. Neither stops the run, so the later pictures are
// still attempted, and main turns a count above zero into exit code 1.
int failures = 0;

// One player's whole app with its own data folder, driven through the automation commands.
class Player {
 public:
  Player(uint32_t seed, const std::string& server) {
    static std::atomic<int> n{0};
    // The process id keeps two runs at the same time apart, and the counter keeps the players of
    // one run apart. Process ids get used again, so a folder left under the same name is cleared
    // before it is created afresh.
    dir_ = (fs::temp_directory_path() / ("zx-online-screens-" + std::to_string(::getpid()) + "-" + std::to_string(n++))).string();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    zx::AppOptions o;
    o.headless = true;
    o.seed = seed;
    // A fixed start time, together with the seed, keeps the time of day and the date of the run
    // out of the pictures.
    o.clockStart = zx::Clock::parse("2026-12-23T10:00:00");
    o.dataDir = dir_;
    o.serverUrl = server;
    o.settings.roomServiceUrl = server;
    app_ = zx::createApp(o);
    automation_ = std::make_unique<zx::Automation>(*app_);
  }
  // The order matters: the Automation was built on a reference to the app, so it goes first, and
  // the folder is removed only once the app that uses it is gone. The error_code overload reports
  // a failed removal through ec instead of throwing out of a destructor.
  ~Player() {
    automation_.reset();
    app_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  zx::App& app() { return *app_; }
  // Returns the answer even when the command failed, so callers read fields from it with a
  // default. An answer without "ok" counts as a failure too.
  json cmd(const json& c) {
    json a = json::parse(automation_->handle(c.dump()));
    if (!a.value("ok", false)) {
      std::fprintf(stderr, "command failed: %s -> %s\n", c.dump().c_str(), a.dump().c_str());
      ++failures;
    }
    return a;
  }
  void tap(const std::string& target) { cmd({{"cmd", "tap"}, {"target", target}}); }
  void type(const std::string& target, const std::string& text) { cmd({{"cmd", "type"}, {"target", target}, {"text", text}}); }
  json get(const std::string& target) { return cmd({{"cmd", "get"}, {"target", target}}); }
  // Bypasses cmd on purpose: a target that cannot be found yet is an ordinary "no" here and must
  // not raise the failure count. That makes it fit for polling inside Table::until.
  bool active(const std::string& target) {
    json a = json::parse(automation_->handle(json{{"cmd", "get"}, {"target", target}}.dump()));
    return a.value("active", false);
  }
  std::string text(const std::string& target) { return get(target).value("text", ""); }
  std::string scene() { return cmd({{"cmd", "scene"}}).value("scene", ""); }
  // Only a picture that was really saved has its path printed to standard output. A failed one is
  // reported by cmd on standard error.
  void shot(const std::string& name) {
    std::string path = outDir + "/" + name + ".png";
    if (cmd({{"cmd", "screenshot"}, {"path", path}}).value("ok", false)) std::printf("%s\n", path.c_str());
  }
  void closeRatePanel() {
    if (active("rateasObj")) tap("ClickOnLaterBtn");
  }

 private:
  std::string dir_;
  std::unique_ptr<zx::App> app_;
  std::unique_ptr<zx::Automation> automation_;
};

// Gives each Table a hub of its own within the process, which ticTacToeTwo needs because its two
// tables are alive at the same time.
std::string uniqueHubName() {
  static std::atomic<int> n{0};
  return "online-screens-" + std::to_string(n++);
}

// The players around one room service, in lockstep on their virtual clocks.
class Table {
 public:
  // The engine takes its time from the players through nowMs, not from the system clock. The
  // players are made last because each needs the hub's address. Seeds are 101 apart, so a table of
  // three with the default seed uses 11, 112 and 213.
  explicit Table(int players, uint32_t firstSeed = 11)
      : engine_(zx::server::EngineSettings{}, [this] { return nowMs(); }), hub_(uniqueHubName(), engine_) {
    for (int i = 0; i < players; ++i) {
      players_.push_back(std::make_unique<Player>(firstSeed + uint32_t(i) * 101, hub_.url()));
      players_.back()->closeRatePanel();
    }
  }
  // Each player is taken out of the list before it is destroyed. Its app may still talk to the
  // service while closing, and the service may then ask nowMs for the time, which must not walk
  // over an app that is half gone.
  ~Table() {
    while (!players_.empty()) {
      auto last = std::move(players_.back());
      players_.pop_back();
      last.reset();
    }
  }
  Player& operator[](size_t i) { return *players_[i]; }
  size_t size() const { return players_.size(); }

  // Rounds to the nearest whole frame at 60 per second: 0.15 s is 9 frames, and 0.09 s is 5.4, so
  // 5. Every app runs the same frame before the hub ticks once, which keeps the players in step.
  // Anything under half a frame runs nothing.
  void advance(double seconds) {
    int frames = int(seconds * 60 + 0.5);
    for (int f = 0; f < frames; ++f) {
      for (auto& p : players_) p->app().frame(1.0 / 60.0);
      hub_.tick();
    }
  }
  // The limit is in game seconds, not real ones; 5 means about 300 frames. The condition is tested
  // before each frame, so one that already holds costs no time. On giving up it counts a failure
  // and returns false, and the step carries on from whatever state it has reached.
  bool until(const std::function<bool()>& done, double limit, const char* what) {
    for (double t = 0; t < limit; t += 1.0 / 60.0) {
      if (done()) return true;
      advance(1.0 / 60.0);
    }
    // The loop tests before it advances, so the state after the last frame still needs a look.
    if (done()) return true;
    std::fprintf(stderr, "gave up waiting: %s\n", what);
    ++failures;
    return false;
  }
  // Every player on the online (or friends) page of a game, connected.
  void openOnline(const std::string& gameButton, bool friends = false) {
    // All taps are made before any frame runs, so the players connect side by side during the wait
    // below.
    for (auto& p : players_) {
      p->tap("SelectYourMood(1)");
      p->tap(gameButton);
      p->tap(friends ? "OnClickPlayWithFriendButton" : "OnClickPlayerWithOnline");
    }
    until([&] {
      for (auto& p : players_)
        if (!p->app().rooms().isConnectedAndReady()) return false;
      return true;
    }, 5, "every player connected");
  }
  // Zero stands for not being in a room, so a wait can compare the count before the player has
  // joined one.
  int playersInRoom(size_t i) {
    const zx::net::Room* r = (*this)[i].app().rooms().currentRoom();
    return r ? r->playerCount() : 0;
  }
  // Every device loads `scene` by itself, staying in its room.
  void loadEverywhere(const std::string& scene) {
    for (auto& p : players_) p->app().scenes().load(scene);
  }
  bool allIn(const std::string& scene) {
    for (auto& p : players_)
      if (p->scene() != scene) return false;
    return true;
  }

 private:
  // The furthest player clock plus 1000 ms: players at 4000 and 4016 give 5016. The result is kept
  // and only ever grows, so the service's time does not step back when players are removed in the
  // destructor, and with no players left it stays at the last value. The null test covers the
  // moment when a player has been moved out of its slot.
  int64_t nowMs() const {
    for (auto& p : players_)
      if (p) lastNowMs_ = std::max(lastNowMs_, p->app().clock().tickCountMs() + 1000);
    return lastNowMs_;
  }
  // Declared before engine_ so that it holds its value before anything that reads the clock is
  // built. The 1000 matches the offset in nowMs: a player at tick 0 leaves it unchanged.
  mutable int64_t lastNowMs_ = 1000;
  zx::server::Engine engine_;
  // Works on engine_, so it must be declared after it, to be built later and destroyed earlier.
  zx::server::MemoryHub hub_;
  std::vector<std::unique_ptr<Player>> players_;
};

// ---- the menu's online pages ------------------------------------------------------------------------------

void onlinePages() {
  Table t(1);
  t.openOnline("OnRPSButtonClicked");
  t.advance(0.5);
  t[0].shot("01-online-page-rps");
}

void onlinePageMemory() {
  Table t(1);
  t.openOnline("OnMemoryButtonClicked");
  t[0].tap("SelectionPlayerButton(4)");
  t.advance(0.5);
  t[0].shot("02-online-page-memory");
}

void onlinePageTicTacToe() {
  Table t(1);
  t.openOnline("OnTicTacToeGameButtonClick");
  t.advance(0.5);
  t[0].shot("03-online-page-tictactoe");
}

// Player 0 looks for a game for two while players 1 and 2 look for one for three, so its search
// cannot fill their room.
void searching() {
  Table t(3);
  t.openOnline("OnRPSButtonClicked");
  // Two players, searching alone: the countdown runs.
  t[0].tap("OnclickPlayButton");
  t.advance(0.4);
  t[0].shot("04-searching-start");
  t.advance(5.0);
  t[0].shot("05-searching-running");
  // Three players: two meet, the third place stays open.
  for (size_t i = 1; i < 3; ++i) t[i].tap("SelectionPlayerButton(3)");
  t[1].tap("OnclickPlayButton");
  // Player 2 starts only after this, so the next picture shows player 1 still alone.
  t.advance(10.0);
  t[1].shot("06-searching-three-alone");
  t[2].tap("OnclickPlayButton");
  t.until([&] { return t.playersInRoom(1) == 2; }, 12, "two in the three-player room");
  t.advance(0.5);
  t[1].shot("07-searching-three-two-names");
  t[2].shot("08-searching-three-two-names-other");
}

// Three players ask for a game for four, so the room cannot fill and the searching screen stays up
// for the picture.
void searchingMemoryFour() {
  Table t(3);
  t.openOnline("OnMemoryButtonClicked");
  for (size_t i = 0; i < 3; ++i) t[i].tap("SelectionPlayerButton(4)");
  t[0].tap("OnclickPlayButton");
  t.advance(1.0);
  t[1].tap("OnclickPlayButton");
  t[2].tap("OnclickPlayButton");
  t.until([&] { return t.playersInRoom(0) == 3; }, 14, "three in the four-player room");
  t.advance(0.5);
  t[0].shot("09-searching-memory-four-three-names");
}

void twoPlayersMeet() {
  Table t(2);
  t.openOnline("OnRPSButtonClicked");
  t[0].tap("OnclickPlayButton");
  t.advance(1.0);
  t[1].tap("OnclickPlayButton");
  t.until([&] { return t.playersInRoom(1) == 2; }, 12, "two in the room");
  t.advance(1.0 / 60);  // the screens show what a frame's dispatch brought on the next frame
  t[1].shot("10-searching-two-met");
  t.advance(0.3);
  t[0].shot("11-loading-after-meeting");
}

void noPlayers() {
  Table t(1);
  t.openOnline("OnRPSButtonClicked");
  t[0].tap("SelectionPlayerButton(3)");
  t[0].tap("OnclickPlayButton");
  // Asks through active, since the panel is not showing for most of this wait and a "no" must not
  // count as a failure.
  t.until([&] { return t[0].active("NoOnePlayerLivePanel"); }, 25, "the no-players panel");
  t.advance(0.4);
  t[0].shot("12-no-players");
}

void friendsPages() {
  Table t(3);
  t.openOnline("OnRPSButtonClicked", true);
  t.advance(0.5);
  t[0].shot("13-friends-page-rps");
  // A room for three: the creator sees the code, a friend who joins does not.
  t[0].tap("SelectionPlayerButton(3)");
  t[0].tap("OnclickNextButton");
  t.until([&] { return t[0].app().rooms().inRoom(); }, 5, "the friend room made");
  t.advance(0.5);
  t[0].shot("14-waiting-creator");
  const zx::net::Room* room = t[0].app().rooms().currentRoom();
  // The code friends type is the room's name, read from the room client, not from the screen. The
  // pointer is null if the wait above ran out.
  std::string code = room ? room->name() : "";
  // The joiner picks the same size as the creator before typing the code.
  t[1].tap("SelectionPlayerButton(3)");
  t[1].type("RPSJoinRoomInputField", code);
  t.advance(0.1);
  t[1].shot("15-friends-page-code-typed");
  t[1].tap("OnCheckJoinRoomButton");
  t.until([&] { return t.playersInRoom(1) == 2; }, 5, "the friend joined");
  t.advance(0.5);
  t[1].shot("16-waiting-joiner");
  t[0].shot("17-waiting-creator-two");
}

void friendsMemory() {
  Table t(1);
  t.openOnline("OnMemoryButtonClicked", true);
  t.advance(0.5);
  t[0].shot("18-friends-page-memory");
  t[0].tap("SelectionPlayerButton(4)");
  t[0].tap("OnclickNextButton");
  t.until([&] { return t[0].app().rooms().inRoom(); }, 5, "the friend room made");
  t.advance(0.5);
  t[0].shot("19-waiting-memory-four");
}

void friendsTicTacToe() {
  Table t(1);
  t.openOnline("OnTicTacToeGameButtonClick", true);
  t.advance(0.5);
  t[0].shot("20-friends-page-tictactoe");
  t[0].tap("OnclickNextButton");
  t.until([&] { return t[0].app().rooms().inRoom(); }, 5, "the friend room made");
  t.advance(0.5);
  t[0].shot("21-waiting-tictactoe");
}

// ---- rock-paper-scissors for two, the results and the rematch ----------------------------------------------

bool canPick(Player& p) { return p.get("OnClickRock").value("interactable", false); }

// Needs a table of exactly two. No size is tapped, so it relies on the page starting out at two
// players. Player 0 gets a second's start in the search.
void meetInRps(Table& t) {
  t.openOnline("OnRPSButtonClicked");
  t[0].tap("OnclickPlayButton");
  t.advance(1.0);
  t[1].tap("OnclickPlayButton");
  t.until([&] { return t.allIn("RPSGameTwoPlayer"); }, 25, "both in the game");
}

// The turn number is checked as well as the buttons, so buttons still open from one turn are not
// taken for the next. The number is read from player 0's screen only.
void waitTurn(Table& t, int turn) {
  t.until([&] { return canPick(t[0]) && canPick(t[1]) && t[0].text("TurnText") == std::to_string(turn); }, 25,
          "the next turn");
}

// In the decided game player 0 wins four turns to one: scissors over paper in turn 1, then rock
// over scissors in turns 2, 4 and 5, with turn 3 lost to paper. In the drawn game both pick rock
// five times. Only the decided game goes on to the rematch.
void rpsAndResults(bool draw) {
  Table t(2);
  meetInRps(t);
  if (!draw) {
    waitTurn(t, 1);
    t.advance(0.3);
    t[0].shot("22-rps-turn-start");
    t.advance(6.0);
    t[0].shot("23-rps-turn-thinking");
    t[1].tap("OnClickPaper");
    t.advance(0.6);
    t[0].shot("24-rps-opponent-picked");
    t[1].shot("25-rps-own-pick");
    t[0].tap("OnClickScissors");
    t.advance(0.15);
    t[0].shot("26-rps-result-win");
    t[1].shot("27-rps-result-lose");
  }
  // The decided game has already played turn 1 above, picture by picture, so its loop begins at 2.
  for (int turn = draw ? 1 : 2; turn <= 5; ++turn) {
    waitTurn(t, turn);
    t.advance(0.5);
    t[0].tap("OnClickRock");
    t[1].tap(draw ? "OnClickRock" : (turn == 3 ? "OnClickPaper" : "OnClickScissors"));
    t.advance(0.15);
    if (draw && turn == 1) t[0].shot("28-rps-result-draw");
    if (!draw && turn == 4) t[0].shot("29-rps-late-turn");
  }
  t.until([&] { return t.allIn("WinnersMultiPlayer"); }, 10, "both on the results");
  // The results are pictured 0.5, 3 and 6 seconds after both arrive. The drawn game waits just as
  // long but keeps only the last state.
  t.advance(0.5);
  if (!draw) t[0].shot("30-results-cover");
  t.advance(2.5);
  if (!draw) t[0].shot("31-results-winner-early");
  t.advance(3.0);
  if (draw) {
    t[0].shot("34-results-draw");
    t[1].shot("35-results-draw-other");
    return;
  }
  t[0].shot("32-results-winner");
  t[1].shot("33-results-loser");
  // The rematch: the loser invites, the winner says no.
  t[1].tap("OnRematchButtonClicked");
  t.advance(0.5);
  t[1].shot("36-rematch-sent");
  t[0].shot("37-rematch-invitation");
  t[0].tap("OnNoButtonClickedInRematchInvitationPanel");
  t.advance(0.5);
  t[1].shot("38-rematch-rejected");
  // The rejection is closed before the second rematch is tried.
  t[1].tap("OnOkButtonClickedInRejectRematchInvitationPanel");
  // Not enough coins for a rematch.
  t[1].app().prefs().setInt("coin", 300);
  t[1].tap("OnRematchButtonClicked");
  t.advance(0.5);
  t[1].shot("39-rematch-not-enough-coins");
}

// Four players of one room on the results with the scores 500, 500, 500, 200: three share the pot. The
// players meet in a friend room and each goes straight to the results with the scores handed over as a
// game would, so any party game's results can be shown (a room's master may not move the others from the
// menu to the results, so each device loads them itself).
void resultsFour() {
  Table t(4);
  t.openOnline("OnMemoryButtonClicked", true);
  for (size_t i = 0; i < 4; ++i) t[i].tap("SelectionPlayerButton(4)");
  t[0].tap("OnclickNextButton");
  t.until([&] { return t[0].app().rooms().inRoom(); }, 5, "the friend room made");
  std::string code = t[0].app().rooms().currentRoom()->name();
  for (size_t i = 1; i < 4; ++i) {
    t[i].type("MemoryJoinRoomInputField", code);
    t[i].tap("OnCheckJoinRoomButton");
  }
  t.until([&] { return t.playersInRoom(0) == 4; }, 5, "four in the room");
  // Player 1 holds the low score, which is why the losing picture is taken from it and the tied
  // one from player 0.
  const int scores[] = {500, 200, 500, 500};
  for (size_t i = 0; i < 4; ++i) {
    t[i].app().prefs().setString("GameName", "Memory");
    t[i].app().prefs().setInt("PlayerScore", scores[i]);
  }
  t.loadEverywhere("WinnersMultiPlayer");
  t.until([&] { return t.allIn("WinnersMultiPlayer"); }, 10, "all on the results");
  // As long as rpsAndResults waits in its three parts, 0.5 + 2.5 + 3.0, before the final results
  // picture.
  t.advance(6.0);
  t[0].shot("40-results-four-tied");
  t[1].shot("41-results-four-lost");
}

// Three players, one clear winner.
void resultsThree() {
  Table t(3);
  t.openOnline("OnQuizButtonClicked", true);
  for (size_t i = 0; i < 3; ++i) t[i].tap("SelectionPlayerButton(3)");
  t[0].tap("OnclickNextButton");
  t.until([&] { return t[0].app().rooms().inRoom(); }, 5, "the friend room made");
  std::string code = t[0].app().rooms().currentRoom()->name();
  for (size_t i = 1; i < 3; ++i) {
    t[i].type("QuizJoinRoomInputField", code);
    t[i].tap("OnCheckJoinRoomButton");
  }
  t.until([&] { return t.playersInRoom(0) == 3; }, 5, "three in the room");
  // The winner is player 1, who joined the room, not player 0, who made it.
  const int scores[] = {400, 900, 400};
  for (size_t i = 0; i < 3; ++i) {
    t[i].app().prefs().setString("GameName", "Quiz");
    t[i].app().prefs().setInt("PlayerScore", scores[i]);
  }
  t.loadEverywhere("WinnersMultiPlayer");
  t.until([&] { return t.allIn("WinnersMultiPlayer"); }, 10, "all on the results");
  t.advance(6.0);
  t[1].shot("42-results-three-winner");
  t[0].shot("43-results-three-lost");
}

// Tic-tac-toe hands its outcome over instead of scores: the master won.
void resultsTicTacToe() {
  Table t(2);
  t.openOnline("OnTicTacToeGameButtonClick", true);
  t[0].tap("OnclickNextButton");
  t.until([&] { return t[0].app().rooms().inRoom(); }, 5, "the friend room made");
  std::string code = t[0].app().rooms().currentRoom()->name();
  t[1].type("TicTacToeJoinRoomInputField", code);
  t[1].tap("OnCheckJoinRoomButton");
  t.until([&] { return t.playersInRoom(0) == 2; }, 5, "two in the room");
  t.advance(0.3);
  t[1].shot("44-waiting-tictactoe-joiner");
  for (size_t i = 0; i < 2; ++i) {
    t[i].app().prefs().setString("GameName", "Tic Tac Toe");
    // Both apps get the same flags although one wins and one loses, because they tell the outcome
    // from the master's side. Player 0 made the room, so its screen shows the win.
    zx::ticTacToeTwoPlayerOutcome(t[i].app()) = {true, false, false};
  }
  t.loadEverywhere("WinnersMultiPlayer");
  t.until([&] { return t.allIn("WinnersMultiPlayer"); }, 10, "both on the results");
  t.advance(6.0);
  t[0].shot("45-results-tictactoe-winner");
  t[1].shot("46-results-tictactoe-loser");
}

// The opponent leaves in the middle of a game.
void opponentLeaves() {
  Table t(2);
  meetInRps(t);
  waitTurn(t, 1);
  // Leaves through the room client, without touching a button, while neither player has picked.
  t[1].app().rooms().leaveRoom();
  t.advance(1.0);
  t[0].shot("47-rps-opponent-left");
}

// Rock-paper-scissors for three: a turn under way, the results of one, and players leaving.
void rpsThree() {
  Table t(3);
  t.openOnline("OnRPSButtonClicked");
  for (size_t i = 0; i < 3; ++i) t[i].tap("SelectionPlayerButton(3)");
  t[0].tap("OnclickPlayButton");
  t.advance(1.0);
  t[1].tap("OnclickPlayButton");
  t[2].tap("OnclickPlayButton");
  t.until([&] { return t.allIn("RPSGameThreePlayer"); }, 25, "all three in the game");
  // waitTurn looks at two players only, so this step needs its own test for three.
  auto everyoneCanPick = [&] { return canPick(t[0]) && canPick(t[1]) && canPick(t[2]); };
  t.until(everyoneCanPick, 10, "the first turn");
  t.advance(3.0);
  // Paper against two rocks makes player 1 the only winner of the turn.
  t[1].tap("OnClickPaper");
  t.advance(0.6);
  t[0].shot("50-rps3-one-picked");
  t[0].tap("OnClickRock");
  t[2].tap("OnClickRock");
  t.advance(0.5);
  t[0].shot("51-rps3-revealed");
  t.advance(0.8);
  t[1].shot("52-rps3-result-win");
  t[0].shot("53-rps3-result-lose");
  t.until(everyoneCanPick, 10, "the second turn");
  // The second turn is open for all three when player 2 goes, so the other two finish it between
  // them: scissors beat paper, and the picture is the loser's.
  t[2].app().rooms().leaveRoom();
  t.advance(0.5);
  t[0].shot("54-rps3-player-left");
  t[0].tap("OnClickScissors");
  t[1].tap("OnClickPaper");
  t.advance(1.3);
  t[1].shot("55-rps3-two-left-result");
  t[0].app().rooms().leaveRoom();
  t.advance(0.6);
  t[1].shot("56-rps3-left-alone");
}

// Tic-tac-toe for two: whose turn it is, a game won by a line, and a player who walks away.
void ticTacToeTwo() {
  Table t(2);
  t.openOnline("OnTicTacToeGameButtonClick");
  t[0].tap("OnclickPlayButton");
  t.advance(1.0);
  t[1].tap("OnclickPlayButton");
  t.until([&] { return t.allIn("Tic tac toe Game twoplayers"); }, 25, "both in the game");
  t.advance(0.5);
  t[0].shot("60-ttt2-your-turn");
  t[1].shot("61-ttt2-their-turn");
  // Taken in turns from player 0, so it gets cells 4 and 3 and player 1 gets 0 and 8. Cell 5 below
  // then completes the middle row 3, 4, 5.
  const int cells[] = {4, 0, 3, 8};
  for (size_t m = 0; m < 4; ++m) {
    Player& mover = t[m % 2];
    // Each mover waits for its own screen to name it, so no tap is made out of turn. This depends
    // on the two nicknames being different.
    t.until([&] { return mover.text("CurrentTurnText") == "Current Turn : " + mover.app().rooms().nickname(); }, 3, "a turn");
    mover.tap("clickbutton[" + std::to_string(cells[m]) + "]");
  }
  t.advance(0.6);
  t[1].shot("62-ttt2-mid-game");
  t.until([&] { return t[0].text("CurrentTurnText") == "Current Turn : " + t[0].app().rooms().nickname(); }, 3, "a turn");
  t[0].tap("clickbutton[5]");
  // Five frames only, to catch the loser's board soon after the winning move.
  t.advance(0.09);
  t[1].shot("63-ttt2-lost");

  // A fresh game on a second service. The first table stays alive until the function ends, and
  // seeds 31 and 132 differ from its 11 and 112.
  Table u(2, 31);
  u.openOnline("OnTicTacToeGameButtonClick");
  u[0].tap("OnclickPlayButton");
  u.advance(1.0);
  u[1].tap("OnclickPlayButton");
  u.until([&] { return u.allIn("Tic tac toe Game twoplayers"); }, 25, "both in the game");
  u[0].tap("clickbutton[4]");
  u.advance(1.5);
  // Leaves by the button on the screen, unlike opponentLeaves, which goes through the room client.
  u[1].tap("HomeButtonclicked");
  u.advance(0.6);
  u[0].shot("64-ttt2-left-alone");
}

// A friend types a code no room has.
void wrongCode() {
  Table t(1);
  t.openOnline("OnRPSButtonClicked", true);
  // The only player on this table's own service has made no room, so no code can match.
  t[0].type("RPSJoinRoomInputField", "1111");
  t[0].tap("OnCheckJoinRoomButton");
  t.advance(1.0);
  t[0].shot("48-waiting-no-such-room");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) outDir = argv[1];
  fs::create_directories(outDir);
  // Arguments after the folder choose steps by name: "out rps draw" leaves rps and draw here. The
  // min keeps the start from passing the end when no argument is given, so the list is then empty
  // and every step runs.
  std::vector<std::string> only(argv + std::min(argc, 2), argv + argc);
  struct Step {
    const char* name;
    std::function<void()> run;
  };
  // Each step builds its own tables, so any selection can run by itself. Steps run in this order
  // whatever the order on the command line.
  const Step steps[] = {
      {"pages", onlinePages},
      {"memory", onlinePageMemory},
      {"tictactoe", onlinePageTicTacToe},
      {"searching", searching},
      {"four", searchingMemoryFour},
      {"meet", twoPlayersMeet},
      {"noplayers", noPlayers},
      {"friends", friendsPages},
      {"friendsmemory", friendsMemory},
      {"friendsttt", friendsTicTacToe},
      {"rps", [] { rpsAndResults(false); }},
      {"draw", [] { rpsAndResults(true); }},
      {"results4", resultsFour},
      {"results3", resultsThree},
      {"resultsttt", resultsTicTacToe},
      {"left", opponentLeaves},
      {"rps3", rpsThree},
      {"ttt2", ticTacToeTwo},
      {"wrongcode", wrongCode},
  };
  for (auto& s : steps) {
    bool wanted = only.empty();
    // Compares as std::string, by content. A name that matches no step selects nothing.
    for (auto& o : only) wanted = wanted || o == s.name;
    if (wanted) s.run();
  }
  if (failures) std::fprintf(stderr, "%d step(s) did not go as planned\n", failures);
  return failures ? 1 : 0;
}

// The online bot: a headless app that plays like a person at the screen. It taps its way from the menu
// into an online search, plays the game with a simple move rule, and ends on the results screen with a
// one-line summary on standard output. A player alone can always try online play against it.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "app/app_setup.h"
#include "app/run_loops.h"
#include "online/dummy_player.h"
#include "platform/automation/automation.h"
#include "platform/app/app.h"
#include "platform/net/room_client.h"
#include "platform/prefs/prefs.h"
#include "shell/audio_manager.h"
#include "shell/scene_names.h"

namespace zx {

namespace {

using nlohmann::json;

// What the bot knows of a game: how to reach it on the menu, its online scene, and its move rule (called
// every half second while the game scene runs; taps through the automation commands).
struct BotGame {
  std::string menuButton;
  std::string onlineScene;
  std::string singleScene;  // where a search that ran out leads
  std::vector<int> counts;
  std::function<void(class BotDriver&)> move;
};

class BotDriver {
 public:
  BotDriver(App& app, const BotGame& game, int players) : app_(app), automation_(app), game_(game), players_(players) {}

  json cmd(const json& c) { return json::parse(automation_.handle(c.dump())); }
  bool ok(const json& c) { return cmd(c).value("ok", false); }
  bool tap(const std::string& target) { return ok({{"cmd", "tap"}, {"target", target}}); }
  json get(const std::string& target) { return cmd({{"cmd", "get"}, {"target", target}}); }
  bool active(const std::string& target) { return get(target).value("active", false); }
  bool interactable(const std::string& target) {
    json g = get(target);
    return g.value("active", false) && g.value("interactable", false);
  }
  std::string scene() { return app_.scenes().activeScene(); }
  Random& random() { return app_.random(); }
  void say(const std::string& line) { std::fprintf(stderr, "bot: %s\n", line.c_str()); }

  // One look at the screen and at most one action. Returns false when the bot is done.
  bool step(double now) {
    CurrentAppScope scope(app_);
    std::string s = scene();
    // An advert on screen is closed as soon as it lets itself be closed, as a person would; the game
    // under it waits meanwhile.
    if (active("AdOverlay")) {
      if (active("CloseAd")) tap("CloseAd");
      else if (active("SkipAd")) tap("SkipAd");
      since_ = now;
      return true;
    }
    switch (state_) {
      case State::Menu:
        if (s != scene::kMainMenu) return true;
        if (active("rateasObj")) tap("ClickOnLaterBtn");
        tap("SelectYourMood(1)");
        tap(game_.menuButton);
        tap("OnClickPlayerWithOnline");
        tap("SelectionPlayerButton(" + std::to_string(players_) + ")");
        say("connecting to the room service");
        state_ = State::Connecting;
        since_ = now;
        return true;
      case State::Connecting:
        if (app_.rooms().isConnectedAndReady()) {
          tap("OnclickPlayButton");
          say("searching for " + std::to_string(players_) + " players");
          state_ = State::Searching;
          since_ = now;
        } else if (now - since_ > 20) {
          say("could not reach the room service; trying again");
          app_.scenes().load(scene::kMainMenu);
          state_ = State::Menu;
        }
        return true;
      case State::Searching:
        if (s == game_.onlineScene) {
          say("in the game");
          state_ = State::Playing;
        } else if (s == game_.singleScene || active("NoOnePlayerLivePanel")) {
          // Nobody came in time: a bot waits for people rather than playing the computer.
          say("nobody came; searching again");
          dummyOpponent(app_).end();
          app_.scenes().load(scene::kMainMenu);
          state_ = State::Menu;
        }
        return true;
      case State::Playing:
        if (s == scene::kWinnersMulti) {
          state_ = State::Results;
          since_ = now;
          return true;
        }
        if (s == game_.onlineScene && game_.move) game_.move(*this);
        return true;
      case State::Results:
        if (now - since_ < 4) return true;  // the decision is taken 2 s in; the cover lifts later
        summary();
        return false;
    }
    return true;
  }

  void summary() {
    json out = {{"ok", true},
                {"game", game_.onlineScene},
                {"scene", scene()},
                {"title", get("winnerTitleText").value("text", "")},
                {"score", app_.prefs().getInt("PlayerScore")},
                {"coins", app_.prefs().getInt("coin")},
                {"nickname", app_.rooms().nickname()}};
    std::printf("%s\n", out.dump().c_str());
    std::fflush(stdout);
  }

 private:
  enum class State { Menu, Connecting, Searching, Playing, Results };
  App& app_;
  Automation automation_;
  const BotGame& game_;
  int players_;
  State state_ = State::Menu;
  double since_ = 0;
};

const std::map<std::string, BotGame>& botGames() {
  static const std::map<std::string, BotGame> games = {
      {"rps",
       {"OnRPSButtonClicked", scene::kRpsTwo, scene::kRpsSingle, {2},
        [](BotDriver& bot) {
          // Any hand, as soon as the turn is open.
          static const char* hands[] = {"OnClickRock", "OnClickPaper", "OnClickScissors"};
          if (bot.interactable("OnClickRock")) bot.tap(hands[bot.random().range(0, 3)]);
        }}},
  };
  return games;
}

}  // namespace

int runBot(App& app, const std::string& gameName, int players) {
  std::string key;
  for (char c : gameName) key += char(std::tolower(static_cast<unsigned char>(c)));
  auto it = botGames().find(key);
  if (it == botGames().end()) {
    std::fprintf(stderr, "zarnimix: the bot plays rps; \"%s\" is not one of its games\n", gameName.c_str());
    return 2;
  }
  const BotGame& game = it->second;
  if (std::find(game.counts.begin(), game.counts.end(), players) == game.counts.end()) {
    std::fprintf(stderr, "zarnimix: the bot plays %s with %d players only\n", key.c_str(), game.counts.front());
    return 2;
  }
  BotDriver bot(app, game, players);
  double lastLook = -1;
  // A look at the screen every half second, between frames in real time.
  return runHeadlessRealtime(app, [&](double now) {
    if (now - lastLook < 0.5) return true;
    lastLook = now;
    return bot.step(now);
  });
}

}  // namespace zx

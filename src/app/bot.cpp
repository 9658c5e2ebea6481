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
#include "app/automation_bot_player.h"
#include "app/run_loops.h"
#include "online/dummy_player.h"
#include "platform/automation/automation.h"
#include "platform/app/app.h"
#include "platform/net/room_client.h"
#include "platform/prefs/prefs.h"
#include "shell/audio_manager.h"
#include "shell/bot_player.h"
#include "shell/game_registry.h"
#include "shell/scene_names.h"

namespace zx {

namespace {

using nlohmann::json;

// Drives one app from the menu through the search into the game, where the game's own rule plays, and
// on to the results.
class BotDriver : public AutomationBotPlayer {
 public:
  BotDriver(App& app, const PartyGame& game, int players) : AutomationBotPlayer(app), game_(game), players_(players) {
    const std::string* scene = game.onlineScene(players);
    onlineScene_ = scene ? *scene : "";
  }

  std::string scene() { return app_.scenes().activeScene(); }
  static constexpr double kResultsPatience = 120;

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
        tap(game_.menuAction);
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
        if (s == onlineScene_) {
          say("in the game");
          state_ = State::Playing;
        } else if (s == game_.singlePlayerScene || active("NoOnePlayerLivePanel")) {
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
        if (s == onlineScene_) game_.botMove(*this);
        return true;
      case State::Results:
        if (now - since_ < 4) return true;  // the decision is taken 2 s in; the cover lifts later
        // A player who finished first (a bingo line) waits for the others' scores: the decision comes
        // with them.
        if (text("winnerTitleText").empty() && now - since_ < kResultsPatience) return true;
        summary();
        return false;
    }
    return true;
  }

  void summary() {
    json out = {{"ok", true},
                {"game", onlineScene_},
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
  const PartyGame& game_;
  int players_;
  std::string onlineScene_;
  State state_ = State::Menu;
  double since_ = 0;
};

}  // namespace

std::string botGameNames() {
  std::string names;
  for (const PartyGame& g : games().party())
    if (g.botMove) names += (names.empty() ? "" : ", ") + g.botName;
  return names;
}

int runBot(App& app, const std::string& gameName, int players) {
  std::string key;
  for (char c : gameName) key += char(std::tolower(static_cast<unsigned char>(c)));
  const PartyGame* game = games().findBot(key);
  if (!game) {
    std::fprintf(stderr, "zarnimix: the bot plays %s; \"%s\" is not one of its games\n", botGameNames().c_str(),
                 gameName.c_str());
    return 2;
  }
  std::vector<int> counts = game->onlineCounts();
  if (std::find(counts.begin(), counts.end(), players) == counts.end()) {
    std::string offered;
    for (int n : counts) offered += (offered.empty() ? "" : " or ") + std::to_string(n);
    std::fprintf(stderr, "zarnimix: the bot plays %s with %s players\n", key.c_str(), offered.c_str());
    return 2;
  }
  BotDriver bot(app, *game, players);
  double lastLook = -1;
  // A look at the screen every half second, between frames in real time.
  return runHeadlessRealtime(app, [&](double now) {
    if (now - lastLook < 0.5) return true;
    lastLook = now;
    return bot.step(now);
  });
}

}  // namespace zx

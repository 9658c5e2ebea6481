#pragma once
// The games of the app as modules. Each game folder describes its game once, in a descriptor: its key (the
// stored "GameName", or the arcade flag it sets), title, icon, accent colour, the scenes it plays in, the
// names of its online screens, its analytics names, and how the results screen reads its outcome. It also
// registers its own pictures and sounds. The app's module list (src/app/game_modules.cpp) registers every
// game once while the program starts, in menu order.
//
// The menu, the loading screen, the online screens and the results screens loop over this registry and
// never name a game. A key that names no game is logged loudly with the key (gameOrLog).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/scenes.h"
#include "shell/audio_manager.h"
#include "shell/menu_state.h"

namespace zx {

class App;
class BotPlayer;

// What a game against the computer hands to its results screen, read through its descriptor.
struct SinglePlayerResult {
  enum class Kind {
    Scores,   // the player's and the opponent's score (rock-paper-scissors)
    Solo,     // the player's score alone: above zero is a win (memory, quiz, bingo)
    Outcome,  // won, lost or drawn, without scores (tic-tac-toe)
  };
  enum class Outcome { None, PlayerWin, OpponentWin, Draw };

  Kind kind = Kind::Solo;
  int playerScore = 0;
  int opponentScore = 0;
  // Solo: the score counts right answers (100 each) of the questions asked, shown beside the name as
  // "(right/total)" (the quiz).
  bool countsQuestions = false;
  int totalQuestions = 0;
  Outcome outcome = Outcome::None;
};

// How an online game of two ended when it hands over an outcome instead of scores (tic-tac-toe): the
// first player is the room's master.
struct TwoPlayerOutcome {
  bool firstPlayerWin = false;
  bool secondPlayerWin = false;
  bool draw = false;
};

// The names of a party game's online screens, as the lobby controller and automation know them: per
// offered player count, the searching screen, its countdown label and the friend waiting screen, and the
// room-code display each waiting screen uses.
struct OnlineScreenNames {
  std::vector<std::string> searching;
  std::vector<std::string> timers;
  std::vector<std::string> friendWaiting;
  std::vector<int> roomCodeIndex;
  // The two players' names sit on each page's own panel, not on the searching and waiting screens.
  bool namesOnModePanel = false;
  // A friend who joins keeps the creator's part of the waiting screen.
  bool joinerKeepsHostArea = false;
  // Joining a friend's room takes the player count from the lobby controller (the count it was offered
  // on its page), not the menu's.
  bool joinCountFromLobby = false;
};

// The names memory, quiz and bingo share for two to four players (their irregular spellings, "Sarchingfor",
// "Foure", are kept as spelled: saved games, room messages, other players' devices and automation use these names): "<prefix>TwoPlayerMode", its timer
// "<prefix>Sarchingfor_2_PlayerTimer", "<prefix>TwoPlaywithfriendMode" … with the room-code displays
// firstRoomCode, +1, +2.
OnlineScreenNames twoToFourPlayerScreens(const std::string& prefix, int firstRoomCode);

// A scene a game brings, by the name it is loaded by.
using SceneEntry = std::pair<std::string, SceneBuilder>;

struct PartyGame {
  std::string key;     // "RPS": the stored "GameName" and the rooms' "gn"
  std::string prefix;  // "RPS", "TicTacToe": how its objects' names begin (RPSPlayMode, RPSGameIcon, …)
  std::string title;
  std::string icon;
  Color accent;
  std::string blurb;       // the line under the title on its mode panel
  std::string menuAction;  // the button that chooses it on the menu: "OnRPSButtonClicked"
  std::string singlePlayerScene;
  // The online scene for each offered player count, in the order the menu offers them.
  std::vector<std::pair<int, std::string>> onlineScenes;
  OnlineScreenNames online;
  std::string analyticsSinglePlayer;  // logged when its game against the computer starts
  std::vector<std::pair<int, std::string>> analyticsOnline;  // by player count
  // Reads what the last game against the computer handed over.
  std::function<SinglePlayerResult(App&)> singlePlayerResult;
  // Games that end online with an outcome instead of a score hand it over here; empty for the others.
  std::function<TwoPlayerOutcome(App&)> onlineOutcome;
  std::vector<SceneEntry> scenes;  // the scenes it builds (a scene it names but does not build yet logs
                                   // "scene not found" when asked for)
  std::vector<Sound> sounds;       // the sound player's entries for the sounds its screens play
  // The online bot (zarnimix --bot NAME): the name it is asked for by, and its move rule, called every
  // half second while the game's online scene runs. A game without one cannot be played by the bot.
  std::string botName;
  std::function<void(BotPlayer&)> botMove;

  // Derived from onlineScenes.
  std::vector<int> onlineCounts() const;
  const std::string* onlineScene(int players) const;
  std::string objectName(std::string_view suffix) const { return prefix + std::string(suffix); }
};

struct ArcadeGame {
  std::string key;  // the menu's analytics event and routing key: "FlyBird", "KnifeShoot"
  std::string title;
  std::string icon;
  Color accent;
  std::string menuAction;  // the button that chooses it: "ClickOnFlyBird", "ClickOnSinglePlayerGame(2)"
  // The flag of the menu's choice it sets; nullptr for a game without one (routed by its key).
  bool MenuChoice::*flag = nullptr;
  // The number ClickOnSinglePlayerGame(n) chooses it by; 0 for none.
  int singlePlayerNumber = 0;
  std::string scene;
  std::string loadingPicture;  // the name of its picture on the loading screen: "BirdObj"
  std::vector<SceneEntry> scenes;
};

class GameRegistry {
 public:
  void add(PartyGame game);
  void add(ArcadeGame game);

  const std::vector<PartyGame>& party() const { return party_; }
  const std::vector<ArcadeGame>& arcade() const { return arcade_; }
  const PartyGame* findParty(std::string_view key) const;
  const ArcadeGame* findArcade(std::string_view key) const;
  const ArcadeGame* arcadeByNumber(int singlePlayerNumber) const;
  // The party game the bot plays under `name` ("rps"), or nullptr.
  const PartyGame* findBot(std::string_view name) const;
  // The arcade game the menu's choice names (by its flag, else by its key), or nullptr.
  const ArcadeGame* chosenArcade(const MenuChoice& choice) const;

 private:
  std::vector<PartyGame> party_;
  std::vector<ArcadeGame> arcade_;
};

// The process-wide registry. Games are registered while the program starts; after that it is only read.
GameRegistry& gameRegistry();
inline const GameRegistry& games() { return gameRegistry(); }

// The party game of `key`; nullptr with a loud log line naming the key (and `where`) for an unknown one.
const PartyGame* partyGameOrLog(std::string_view key, std::string_view where);

}  // namespace zx

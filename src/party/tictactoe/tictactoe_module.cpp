/*
 * Describes the game to the shell by filling one PartyGame record and handing it to the registry.
 * The record ties the game's key to its scenes, labels and three callbacks. Two callbacks read the
 * outcome flags that a match leaves behind and turn them into the results' form; the third plays a
 * bot's turn through the screen's own text and buttons, so it depends on the names the online
 * scene gives them.
 */
#include "party/tictactoe/tictactoe_module.h"

#include <string>
#include <vector>

#include "party/tictactoe/outcome_flags.h"
#include "party/tictactoe/tictactoe_art.h"
#include "party/tictactoe/tictactoe_single_scene.h"
#include "party/tictactoe/tictactoe_two_players_scene.h"
#include "platform/app/app.h"
#include "platform/core/random.h"
#include "platform/net/room_client.h"
#include "shell/bot_player.h"
#include "shell/game_registry.h"
#include "shell/scene_names.h"

namespace zx {

void registerTicTacToeGame(GameRegistry& games) {
  PartyGame g;
  g.key = tictactoe::kGameKey;
  g.prefix = "TicTacToe";
  g.title = "Tic Tac Toe";
  g.icon = "icon_tictactoe";
  g.accent = tictactoe::kAccent;
  g.blurb = "Three in a row wins. Can you beat the computer?";
  g.menuAction = "OnTicTacToeGameButtonClick";
  g.singlePlayerScene = scene::kTicTacToeSingle;
  g.onlineScenes = {{2, scene::kTicTacToeTwo}};
  g.online.searching = {"TicTacToePlayerSarchingMode"};
  g.online.timers = {"TicTacToePlayerTimer"};
  g.online.friendWaiting = {"TicTacToePlayWithFriend"};
  g.online.roomCodeIndex = {5};
  g.online.namesOnModePanel = true;
  g.analyticsSinglePlayer = "TTT_SinglePlayer";
  g.analyticsOnline = {{2, "TTT_MultiPlayer"}};
  // No scores: the game hands over who won through its outcome flags.
  g.singlePlayerResult = [](App& app) {
    const TicTacToeSingleOutcome& o = ticTacToeSingleOutcome(app);
    SinglePlayerResult r;
    r.kind = SinglePlayerResult::Kind::Outcome;
    using O = SinglePlayerResult::Outcome;
    // The flags are tested in a fixed order: if more than one is set, CPU_Win decides before
    // Player_Win and Player_Win before Draw. With none set the outcome is None.
    r.outcome = o.CPU_Win ? O::OpponentWin : o.Player_Win ? O::PlayerWin : o.Draw ? O::Draw : O::None;
    return r;
  };
  g.onlineOutcome = [](App& app) {
    // The results count the room's master as the first player; the flags count the player of crosses.
    const TicTacToeTwoPlayerOutcome& o = ticTacToeTwoPlayerOutcome(app);
    // True also when both sides are false: a local player who had circles and is not the master
    // faces a master who had crosses, so the flags pass through unswapped. If just one side is
    // true, the two win flags trade places.
    bool masterPlaysCrosses = o.localPlayedCrosses == app.rooms().isMasterClient();
    return masterPlaysCrosses ? TwoPlayerOutcome{o.firstplayerwin, o.secondplayerwin, o.Draw}
                              : TwoPlayerOutcome{o.secondplayerwin, o.firstplayerwin, o.Draw};
  };
  g.scenes = {{scene::kTicTacToeSingle, buildTicTacToeSingleScene},
              {scene::kTicTacToeTwo, buildTicTacToeTwoPlayersScene}};
  g.botName = "tictactoe";
  // The turn is recognised by comparing the whole label text, so a change to its wording must be
  // made here too.
  g.botMove = [](BotPlayer& bot) {
    // A free cell, when the turn is the bot's.
    if (bot.text("CurrentTurnText") != "Current Turn : " + bot.app().rooms().nickname()) return;
    std::vector<std::string> free;
    for (int i = 0; i < 9; ++i)
      if (std::string cell = "clickbutton[" + std::to_string(i) + "]"; bot.interactable(cell)) free.push_back(cell);
    // With no cell taking taps the bot does nothing on this call.
    if (!free.empty()) bot.tap(free[size_t(bot.random().range(0, int(free.size())))]);
  };
  registerTicTacToePictures();
  games.add(std::move(g));
}

}  // namespace zx

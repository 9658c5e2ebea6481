#include "party/tictactoe/tictactoe_module.h"

#include "party/tictactoe/outcome_flags.h"
#include "party/tictactoe/tictactoe_art.h"
#include "party/tictactoe/tictactoe_single_scene.h"
#include "platform/app/app.h"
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
    r.outcome = o.CPU_Win ? O::OpponentWin : o.Player_Win ? O::PlayerWin : o.Draw ? O::Draw : O::None;
    return r;
  };
  g.onlineOutcome = [](App& app) {
    const TicTacToeTwoPlayerOutcome& o = ticTacToeTwoPlayerOutcome(app);
    return TwoPlayerOutcome{o.firstplayerwin, o.secondplayerwin, o.Draw};
  };
  g.scenes = {{scene::kTicTacToeSingle, buildTicTacToeSingleScene}};
  registerTicTacToePictures();
  games.add(std::move(g));
}

}  // namespace zx

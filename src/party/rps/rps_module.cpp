/*
 * Describes the game to the shell by filling one PartyGame record with its scenes, preference
 * keys, sounds and callbacks, then adding it to the registry. The two callbacks capture nothing
 * and work only from their arguments, so they stay valid after registration returns.
 */
#include "party/rps/rps_module.h"

#include "party/rps/rps_art.h"
#include "party/rps/rps_single_scene.h"
#include "party/rps/rps_sounds.h"
#include "party/rps/rps_three_player_scene.h"
#include "party/rps/rps_two_player_scene.h"
#include "platform/app/app.h"
#include "platform/core/random.h"
#include "platform/prefs/prefs.h"
#include "shell/bot_player.h"
#include "shell/game_registry.h"
#include "shell/scene_names.h"

namespace zx {

void registerRpsGame(GameRegistry& games) {
  PartyGame g;
  g.key = rps::kGameKey;
  g.prefix = "RPS";
  g.title = "Rock Paper Scissors";
  g.icon = "icon_rps";
  g.accent = rps::kAccent;
  g.blurb = "Five rounds. Rock breaks scissors, scissors cut paper, paper wraps rock.";
  g.menuAction = "OnRPSButtonClicked";
  g.singlePlayerScene = scene::kRpsSingle;
  g.onlineScenes = {{2, scene::kRpsTwo}, {3, scene::kRpsThree}};
  // The name lists here run in the order of onlineScenes: the entry for two players first, then
  // the one for three.
  g.online.searching = {"RPSTwoPlayerMode", "RPSThreePlayerMode"};
  g.online.timers = {"Sarchingfor_2_PlayerTimer", "Sarchingfor_3_PlayerTimer"};
  g.online.friendWaiting = {"RPSTwoPlaywithfriendMode", "RPSThreePlaywithfriendMode"};
  g.online.roomCodeIndex = {0, 1};
  g.online.joinCountFromLobby = true;
  g.analyticsSinglePlayer = "RPS_SinglePlayer";
  g.analyticsOnline = {{2, "RPS_TwoPlayer"}, {3, "RPS_ThreePlayer"}};
  // The game against the computer hands over both scores under keys of its own.
  g.singlePlayerResult = [](App& app) {
    SinglePlayerResult r;
    r.kind = SinglePlayerResult::Kind::Scores;
    // These keys must match the ones RPSGameSinglePlayer writes after its last turn.
    r.playerScore = app.prefs().getInt("RPSPlayerScore");
    r.opponentScore = app.prefs().getInt("RPSCPUScore");
    return r;
  };
  g.scenes = {{scene::kRpsSingle, buildRpsSingleScene},
              {scene::kRpsTwo, buildRpsTwoPlayerScene},
              {scene::kRpsThree, buildRpsThreePlayerScene}};
  // The game code plays these by name, so a spelling such as RPSLoose has to stay the same in both
  // places.
  g.sounds = {{"RPSTap", "RPSTap", 0.9f}, {"RPSWin", "RPSWin", 1.0f}, {"RPSLoose", "RPSLoose", 1.0f},
              {"RPSDraw", "RPSDraw", 1.0f}};
  g.botName = "rps";
  g.botMove = [](BotPlayer& bot) {
    // Any hand, as soon as the turn is open.
    static const char* hands[] = {"OnClickRock", "OnClickPaper", "OnClickScissors"};
    // Testing one button is enough because the games enable and disable all three together. The
    // draw gives 0 to 2, one index for each entry.
    if (bot.interactable("OnClickRock")) bot.tap(hands[bot.random().range(0, 3)]);
  };
  registerRpsArt();
  registerRpsSounds();
  // The record is moved away here, so every field has to be set before this call.
  games.add(std::move(g));
}

}  // namespace zx

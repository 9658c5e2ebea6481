// The games of the app, in menu order: one line a game. A game module lives in its own folder and brings
// its descriptor, scenes, pictures and sounds (see shell/game_registry.h); adding a game is adding its
// folder and its line here.
#include "app/game_modules.h"

#include <mutex>

#include "arcade/arena/arena_module.h"
#include "arcade/attack/attack_module.h"
#include "arcade/flybird/flybird_module.h"
#include "arcade/helix/helix_module.h"
#include "arcade/jumpup/jumpup_module.h"
#include "arcade/knife/knife_module.h"
#include "arcade/stack/stack_module.h"
#include "party/bingo/bingo_module.h"
#include "party/memory/memory_module.h"
#include "party/quiz/quiz_module.h"
#include "party/rps/rps_module.h"
#include "party/tictactoe/tictactoe_module.h"
#include "shell/art/shell_art.h"
#include "shell/game_registry.h"
#include "shell/shell_sounds.h"

namespace zx {

namespace {

void registerAll() {
  registerShellArt();
  registerShellSounds();
  GameRegistry& games = gameRegistry();
  // Party games.
  registerRpsGame(games);
  registerMemoryGame(games);
  registerQuizGame(games);
  registerBingoGame(games);
  registerTicTacToeGame(games);
  // Arcade games.
  registerFlyBirdGame(games);
  registerJumpUpGame(games);
  registerColorHelixGame(games);
  registerAttackGame(games);
  registerStackBallGame(games);
  registerKnifeShootGame(games);
  registerArenaGame(games);
}

// Done while the program starts, before main: every table the modules fill (games, pictures, sounds) is
// complete before anything reads it, tests that never start an app included.
[[maybe_unused]] const bool registeredAtStart = (registerGameModules(), true);

}  // namespace

void registerGameModules() {
  static std::once_flag once;
  std::call_once(once, registerAll);
}

}  // namespace zx

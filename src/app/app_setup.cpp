#include "app/app_setup.h"

#include <mutex>

#include "party/rps/rps_art.h"
#include "party/rps/rps_single_scene.h"
#include "party/tictactoe/tictactoe_art.h"
#include "party/tictactoe/tictactoe_single_scene.h"
#include "results/results_single_scene.h"
#include "party/memory/memory_single_player_scene.h"
#include "party/bingo/bingo_art.h"
#include "party/bingo/bingo_scenes.h"
#include "party/quiz/quiz_art.h"
#include "party/quiz/quiz_game_single_player_scene.h"
#include "app/embedded_room_service.h"
#include "online/online_menu_scene.h"
#include "party/rps/rps_two_player_scene.h"
#include "results/results_multi_scene.h"
#include "shell/art/shell_art.h"
#include "shell/main_menu_scene.h"
#include "shell/save_trouble_notice.h"
#include "shell/scene_names.h"

namespace zx {

const SceneRegistry& appScenes() {
  static const SceneRegistry registry = [] {
    SceneRegistry r;
    addShellScenes(r);
    addRpsScenes(r);
    addRpsTwoPlayerScene(r);
    addResultsMultiScene(r);
    addResultsScenes(r);
    addMemorySinglePlayerScene(r);
    addBingoScenes(r);
    addQuizSinglePlayerScene(r);
    addTicTacToeScenes(r);
    return r;
  }();
  return registry;
}

void registerAppContent() {
  static std::once_flag once;
  std::call_once(once, [] {
    registerShellArt();
    registerOnlineMenu();
    registerSaveTroubleNotice();
    registerRpsArt();
    registerBingoArt();
    registerQuizArt();
    registerTicTacToePictures();
  });
}

std::unique_ptr<App> createApp(AppOptions options) {
  registerAppContent();
  if (options.firstScene.empty()) options.firstScene = scene::kMainMenu;
  if (!options.startEmbeddedRoomService) options.startEmbeddedRoomService = startEmbeddedRoomService;
  auto app = std::make_unique<App>(std::move(options), appScenes());
  // The first frame starts the menu's objects, so the app answers in a settled state.
  app->runFrames(1);
  return app;
}


}  // namespace zx

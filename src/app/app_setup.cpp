#include "app/app_setup.h"

#include <mutex>

#include "app/embedded_room_service.h"
#include "app/game_modules.h"
#include "app/room_scene_rule.h"
#include "online/online_menu_scene.h"
#include "results/results_multi_scene.h"
#include "results/results_single_scene.h"
#include "shell/game_registry.h"
#include "shell/main_menu_scene.h"
#include "shell/save_trouble_notice.h"
#include "shell/scene_names.h"

namespace zx {

const SceneRegistry& appScenes() {
  static const SceneRegistry registry = [] {
    registerGameModules();
    SceneRegistry r;
    addShellScenes(r);
    addResultsMultiScene(r);
    addResultsScenes(r);
    for (const PartyGame& g : games().party())
      for (auto& [name, build] : g.scenes) r.add(name, build);
    for (const ArcadeGame& g : games().arcade())
      for (auto& [name, build] : g.scenes) r.add(name, build);
    return r;
  }();
  return registry;
}

void registerAppContent() {
  static std::once_flag once;
  std::call_once(once, [] {
    registerGameModules();
    registerOnlineMenu();
    registerSaveTroubleNotice();
  });
}

std::unique_ptr<App> createApp(AppOptions options) {
  registerAppContent();
  if (options.firstScene.empty()) options.firstScene = scene::kMainMenu;
  if (!options.startEmbeddedRoomService) options.startEmbeddedRoomService = startEmbeddedRoomService;
  if (!options.acceptRoomSceneLoad) options.acceptRoomSceneLoad = acceptRoomSceneLoad;
  auto app = std::make_unique<App>(std::move(options), appScenes());
  // The first frame starts the menu's objects, so the app answers in a settled state.
  app->runFrames(1);
  return app;
}

}  // namespace zx

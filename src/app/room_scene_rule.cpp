#include "app/room_scene_rule.h"

#include "platform/app/app.h"
#include "platform/prefs/prefs.h"
#include "shell/game_registry.h"
#include "shell/scene_names.h"

namespace zx {

bool roomMayMove(const PartyGame* game, const std::string& current, const std::string& target) {
  if (!game) return false;
  auto isGameScene = [&](const std::string& s) {
    for (auto& [count, scene] : game->onlineScenes)
      if (scene == s) return true;
    return false;
  };
  const bool fromMenu = current == scene::kMainMenu || current == scene::kMainMenuShort;
  if (isGameScene(target)) {
    // Into the game from the menu; a rematch from the results, or a fresh round from the game itself.
    return fromMenu || current == scene::kWinnersMulti || isGameScene(current);
  }
  if (target == scene::kWinnersMulti) return isGameScene(current);
  return false;
}

bool acceptRoomSceneLoad(App& app, const std::string& current, const std::string& target) {
  return roomMayMove(games().findParty(app.prefs().getString("GameName")), current, target);
}

}  // namespace zx

#include "arcade/arena/arena_module.h"

#include "shell/art/shell_art.h"
#include "shell/game_registry.h"
#include "shell/scene_names.h"

namespace zx {

void registerArenaGame(GameRegistry& games) {
  ArcadeGame g;
  g.key = arena::kGameKey;
  g.title = "Color Chase";
  g.icon = "icon_arena";
  g.accent = arena::kAccent;
  g.menuAction = "ClickOnArena";
  g.flag = nullptr;  // routed by its key
  g.scene = scene::kArena;
  g.loadingPicture = "ArenaObj";
  addToArtSet(arenaIconPictures());
  games.add(std::move(g));
}

}  // namespace zx

/*
 * Registers the arena with the app by filling one descriptor with its key, texts and scene
 * builder, adding its pictures and sounds, and moving the descriptor into the registry last.
 */
#include "arcade/arena/arena_module.h"

#include "arcade/kit2d/kit2d_art.h"
#include "shell/art/shell_art.h"
#include "shell/game_registry.h"
#include "shell/scene_names.h"

namespace zx {

const std::vector<std::pair<std::string, Color>>& arena::ballColors() {
  // Built once, on the first call, so the returned reference stays valid. Pictures, balls and
  // joysticks share its indices.
  static const std::vector<std::pair<std::string, Color>> balls = {
      {"Pink", Color::hex(0xFF4F9A)}, {"Blue", Color::hex(0x36A2FF)},   {"Green", Color::hex(0x2FD37A)},
      {"Gold", Color::hex(0xFFC23D)}, {"Purple", Color::hex(0xA06BFF)},
  };
  return balls;
}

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
  g.scenes = {{scene::kArena, buildArenaScene}};
  addToArtSet(arenaIconPictures());
  addToArtSet(arenaPictures());
  kit2d::registerKit2dArt();
  registerArenaSounds();
  games.add(std::move(g));
}

}  // namespace zx

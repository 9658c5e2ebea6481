/*
 * Describes the knife game to the shell: one ArcadeGame record with its menu entry, choice flag
 * and two scene builders goes to the registry, after the game's pictures, sounds and icon have
 * been registered.
 */
#include "arcade/knife/knife_module.h"

#include "arcade/knife/knife_art.h"
#include "arcade/knife/knife_scenes.h"
#include "arcade/knife/knife_sounds.h"
#include "platform/app/app.h"
#include "shell/art/shell_art.h"
#include "shell/game_registry.h"
#include "shell/scene_names.h"

namespace zx {

void registerKnifeShootGame(GameRegistry& games) {
  ArcadeGame g;
  g.key = knife::kGameKey;
  g.title = "Knife Hit";
  g.icon = "icon_knife";
  g.accent = knife::kAccent;
  g.menuAction = "ClickOnSinglePlayerGame(2)";
  g.flag = &MenuChoice::isKnifeShoot;
  g.singlePlayerNumber = 2;
  g.scene = scene::kKnifeShoot;
  g.loadingPicture = "KnifeShootObj";
  g.scenes = {{scene::kKnifeShoot, knife::buildKnifeShootScene}, {scene::kCharacter, knife::buildCharacterScene}};
  knife::registerKnifePictures();
  knife::registerKnifeSounds();
  addToArtSet(knifeIconPictures());
  // The record is moved away, so `g` must be complete by now.
  games.add(std::move(g));
}

}  // namespace zx

/*
 * Describes the attack ball to the shell: its key, menu entry, icon and scene builder go into one
 * ArcadeGame record, which is then moved into the registry.
 */
#include "arcade/attack/attack_module.h"

#include "arcade/attack/attack_scene.h"
#include "shell/art/shell_art.h"
#include "shell/game_registry.h"
#include "shell/scene_names.h"

namespace zx {

void registerAttackGame(GameRegistry& games) {
  ArcadeGame g;
  g.key = attack::kGameKey;
  g.title = "Attack Ball";
  g.icon = "icon_attack";
  g.accent = attack::kAccent;
  g.menuAction = "ClickOnAttackBall";
  g.flag = &MenuChoice::isattackBall;
  g.scene = scene::kAttack;
  g.loadingPicture = "AttackBallObj";
  g.scenes = {{scene::kAttack, buildAttackScene}};
  // The record names its icon by string, so the picture is added too.
  addToArtSet(attackIconPictures());
  games.add(std::move(g));
}

}  // namespace zx

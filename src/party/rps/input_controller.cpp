/*
 * Turns the name of the selected object into a choice and passes it to the game first, then to the
 * animations. With nothing selected, the empty name still goes through choiceFromName and its
 * result reaches the game.
 */
#include "party/rps/input_controller.h"

#include "party/rps/animation_controller.h"
#include "party/rps/rps_game_single_player.h"
#include "party/rps/rps_rules.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/ui/event_system.h"

namespace zx {

void InputController::GetChoice() {
  GameObject* selected = app().ui().selected();
  std::string name = selected ? selected->name() : "";
  logLine(name);
  GameChoices choice = choiceFromName(name);
  if (gameplayController) gameplayController->SetChoices(choice);
  if (animationController) animationController->PlayerMadeChoice();
}

}  // namespace zx

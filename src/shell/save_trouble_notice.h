#pragma once
// Tells the player, once, when their progress cannot be saved: the preference store keeps the values in
// memory and writes them when the disk takes them again, and the menu shows "Your progress cannot be
// saved: the disk is full" (or the store's other reason) in a dialog of its own. A trouble that began
// while no menu was up (during a game) is shown when the menu next opens; a trouble that ended and began
// again is told again.
#include <string>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx {

namespace ui {
class Text;
}

// The sentence the player reads, for the store's reason ("the disk is full").
std::string saveTroubleMessage(const std::string& problem);

class SaveTroubleNotice : public Component {
 public:
  Ref<GameObject> SaveTroublePanel;
  Ref<ui::Text> Message;

  void update() override;
};

// Adds the dialog and its controller to the menu scene (once per process).
void registerSaveTroubleNotice();

}  // namespace zx

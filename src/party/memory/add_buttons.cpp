/*
 * Fills the board's container on awake, naming the cards by index so that other code can find
 * their places; both fields must be set before then.
 */
#include "party/memory/add_buttons.h"

#include <string>

#include "platform/core/log.h"

namespace zx {

void AddButtons::awake() {
  if (!btn || !memoryField) {
    logError("AddButtons: no card template or no board container; the board stays empty");
    return;
  }
  for (int i = 0; i < kButtons; ++i) {
    GameObject* card = btn(memoryField.get());
    if (!card) continue;
    card->setName(std::to_string(i));
    if (card->parent() != memoryField.get()) card->setParent(memoryField.get());
  }
}

}  // namespace zx

/*
 * Builds the memory board and later gathers its buttons. The tray holds a grid container, and
 * AddButtons fills that container through the card template. The buttons are then found by tag and
 * ordered by name, so collecting them before the cards exist gives an empty list.
 */
#include "party/memory/memory_board.h"

#include "party/memory/add_buttons.h"
#include "party/memory/memory_card.h"
#include "party/memory/memory_rules.h"
#include "platform/core/log.h"
#include "platform/ui/builder.h"

namespace zx {

GameObject* memoryCardTemplate(GameObject* parent) {
  GameObject* o = parent->world().create("card", parent);
  o->setTag(memory::kCardTag);
  MemoryCard* face = o->addComponent<MemoryCard>();
  // Set before the card's first update, which adopts the first picture without a flip.
  face->sprite = memory::kCardBack;
  ui::Button* b = o->addComponent<ui::Button>();
  // A found card stays bright: its golden rim, not a grey veil, says it is done.
  b->disabledTint = Color(255, 255, 255, 255);
  return o;
}

AddButtons* buildMemoryBoard(GameObject* parent, RectF where) {
  ui::Image* tray = ui::image(parent, "Board", Color(255, 255, 255, 34));
  tray->cornerRadius = theme::kCardRadius;
  tray->raycastTarget = false;
  ui::place(&tray->gameObject(), where);
  GameObject* field = ui::node(&tray->gameObject(), "memoryField");
  ui::GridLayout* grid = field->addComponent<ui::GridLayout>();
  // Thirty cards in five columns make six rows: 5 * 176 + 4 * 18 = 952 wide and 6 * 206 + 5 * 14 =
  // 1306 high.
  grid->cellSize = {176, 206};
  grid->spacing = {18, 14};
  grid->columns = 5;
  AddButtons* board = tray->gameObject().addComponent<AddButtons>();
  board->btn = memoryCardTemplate;
  board->memoryField = Ref<GameObject>(field);
  return board;
}

std::vector<Ref<ui::Button>> collectCardButtons(World& world) {
  std::vector<GameObject*> found = world.findWithTag(memory::kCardTag, true);
  std::vector<Ref<ui::Button>> btns(found.size());
  for (GameObject* o : found) {
    auto index = memory::cardIndex(o->name());
    auto* button = o->getComponent<ui::Button>();
    // The list is as long as the number of cards found, so with 29 cards the name "29" is refused.
    // A second button of the same name is refused too, and the unfilled entry stays an empty
    // reference.
    if (!index || *index >= int(found.size()) || !button || btns[size_t(*index)]) {
      logError("memory: card button \"" + o->name() + "\" has no place on the board");
      continue;
    }
    btns[size_t(*index)] = Ref<ui::Button>(button);
  }
  return btns;
}

}  // namespace zx

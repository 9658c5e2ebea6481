#pragma once
// The memory board both memory scenes show: a soft tray whose container lays out the thirty card buttons
// in five columns of six.
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace zx {

namespace ui {
class Button;
}
class AddButtons;
class GameObject;
class World;

// The card button template: a face-down card (its picture shows through MemoryCard) tagged "MemoryBtn".
GameObject* memoryCardTemplate(GameObject* parent);
// Builds the tray at `where` inside `parent`; its AddButtons makes the cards when the scene starts.
AddButtons* buildMemoryBoard(GameObject* parent, RectF where);
// The card buttons of the scene by their tag, entry i the button named i (a button whose name is no
// place on the board is logged and left out).
std::vector<Ref<ui::Button>> collectCardButtons(World& world);

}  // namespace zx

#pragma once
// The memory board both memory scenes show: a soft tray whose container lays out the thirty card buttons
// in five columns of six.
#include "platform/core/math.h"

namespace zx {

class AddButtons;
class GameObject;

// The card button template: a face-down card (its picture shows through MemoryCard) tagged "MemoryBtn".
GameObject* memoryCardTemplate(GameObject* parent);
// Builds the tray at `where` inside `parent`; its AddButtons makes the cards when the scene starts.
AddButtons* buildMemoryBoard(GameObject* parent, RectF where);

}  // namespace zx

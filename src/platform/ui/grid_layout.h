#pragma once
// Lays the active children of its object out in a grid of equal cells, row by row from the top left,
// centred in the object's rectangle.
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace zx::ui {

class GridLayout : public Component {
 public:
  Vec2 cellSize{200, 200};
  Vec2 spacing{20, 20};
  int columns = 0;  // fixed number of columns; 0: as many as fit the width

  // Rectangle of the cell at `index` for a grid of `count` cells inside `area`.
  RectF cell(int index, int count, RectF area, float scale) const;
  // Index of `child` among the active children (-1 when inactive).
  int indexOf(const GameObject& child) const;
  int activeCount() const;
};

}  // namespace zx::ui

/*
 * Places the cells of a grid centred in its area: activeCount() and indexOf() number the active
 * children, and cell() turns such a number into a rectangle.
 */
#include "platform/ui/grid_layout.h"

#include <algorithm>

namespace zx::ui {

int GridLayout::activeCount() const {
  int n = 0;
  for (auto& ch : gameObject().children()) n += ch->activeSelf() ? 1 : 0;
  return n;
}

int GridLayout::indexOf(const GameObject& child) const {
  int i = 0;
  for (auto& ch : gameObject().children()) {
    // Inactive children take no number, so the grid closes up; they and objects that are not
    // children give -1.
    if (ch.get() == &child) return ch->activeSelf() ? i : -1;
    if (ch->activeSelf()) ++i;
  }
  return -1;
}

RectF GridLayout::cell(int index, int count, RectF area, float scale) const {
  float cw = cellSize.x * scale, ch = cellSize.y * scale;
  float sx = spacing.x * scale, sy = spacing.y * scale;
  // An area 500 wide with cells of 100 and gaps of 20 fits int(520 / 120) = 4 columns.
  int cols = columns > 0 ? columns : std::max(1, int((area.w + sx) / (cw + sx)));
  cols = std::max(1, std::min(cols, std::max(count, 1)));
  // Rounds up: 7 cells in 3 columns need 3 rows.
  int rows = (std::max(count, 1) + cols - 1) / cols;
  float gridW = cols * cw + (cols - 1) * sx;
  float gridH = rows * ch + (rows - 1) * sy;
  float x0 = area.x + (area.w - gridW) * 0.5f;
  float y0 = area.y + (area.h - gridH) * 0.5f;
  int col = index % cols, row = index / cols;
  return {x0 + col * (cw + sx), y0 + row * (ch + sy), cw, ch};
}

}  // namespace zx::ui

/*
 * Builds scene pieces under a parent object from fixed rectangles and returns pointers to the
 * parts a scene may need to change later. Marks and winning lines both take their positions from
 * cellCentre, so their layer must share the origin and size of the board that boardFrame makes.
 * Both are left inactive; activating one starts its motion component, which also plays the sound
 * set here.
 */
#include "party/tictactoe/tictactoe_scene_parts.h"

#include <cmath>

#include "party/tictactoe/tictactoe_motion.h"
#include "party/tictactoe/tictactoe_rules.h"

namespace zx::tictactoe {

using namespace ui;

RectF aroundCentre(Vec2 centre, Vec2 size) { return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y}; }

// The integer remainder and quotient give column and row before the half is added: cell 5 is
// column 2, row 1, so its centre is (725, 435).
Vec2 cellCentre(int cell) { return {(cell % 3 + 0.5f) * kCellSide, (cell / 3 + 0.5f) * kCellSide}; }

TitleBar titleBar(GameObject* screen, std::function<void()> home) {
  Button* button = onClick(iconButton(screen, "HomeButtonclicked", "glyph_home"), std::move(home));
  place(&button->gameObject(), {40, 50, 120, 120});
  Image* icon = picture(screen, "Icon", "icon_tictactoe");
  place(&icon->gameObject(), {186, 48, 124, 124});
  Text* title = label(screen, "Title", "Tic Tac Toe", 66, theme::kTextOnDark, true);
  place(&title->gameObject(), {320, 50, 440, 120});
  title->halign = HAlign::Left;
  title->shadowColor = theme::kTextShadow;
  return {button, icon, title};
}

PlayerCard playerCard(GameObject* screen, const std::string& name, RectF where, const std::string& mark,
                      const std::string& side) {
  Image* c = card(screen, name, theme::kCard, 44);
  // The card is only a backdrop and should not catch taps.
  c->raycastTarget = false;
  place(&c->gameObject(), where);
  GameObject* o = &c->gameObject();
  Image* disc = pillShape(o, "AvatarDisc", theme::kCardTint);
  place(&disc->gameObject(), {22, 30, 160, 160});
  Image* avatar = picture(&disc->gameObject(), "Avatar", "avatar_guest");
  stretch(&avatar->gameObject(), 8, 8, 8, 8);
  Text* who = label(o, "Name", "", 46, theme::kTextDark, true);
  // Starting at 198, a width of where.w - 214 leaves a margin of 16 at the card's right edge.
  place(&who->gameObject(), {198, 34, where.w - 214, 80});
  who->halign = HAlign::Left;
  who->wrap = false;  // a long name gets smaller on its one line
  Image* m = picture(o, "Mark", mark);
  place(&m->gameObject(), {196, 118, 78, 78});
  Text* s = label(o, "Side", side, theme::kSmallSize, theme::kTextMuted, true);
  place(&s->gameObject(), {284, 122, where.w - 294, 70});
  s->halign = HAlign::Left;
  return {c, avatar, who, m};
}

GameObject* boardFrame(GameObject* screen, RectF where) {
  GameObject* board = node(screen, "Board");
  place(board, where);
  Image* back = card(board, "BoardCard", Color(255, 255, 255, 34), 64);
  back->raycastTarget = false;
  // Negative insets push the backing 24 beyond the board on each side, and the grid below 12,
  // without changing the board's own rectangle that cells are placed in.
  stretch(&back->gameObject(), -24, -24, -24, -24);
  Image* grid = picture(board, "Grid", "ttt_board");
  stretch(&grid->gameObject(), -12, -12, -12, -12);
  return board;
}

Image* markPicture(GameObject* layer, const std::string& name, const std::string& sprite, int cell) {
  Image* p = picture(layer, name, sprite);
  // A mark of 236 in a cell of 290 leaves 27 free on each side.
  placeCentred(&p->gameObject(), aroundCentre(cellCentre(cell), {236, 236}));
  MarkPop* pop = p->gameObject().addComponent<MarkPop>();
  pop->sound = "Pop";
  p->gameObject().setActive(false);
  return p;
}

Image* winLine(GameObject* layer, const std::string& name, const char* sprite, int line) {
  const ttt::Line& cells = ttt::kPictureLines[size_t(line)];
  Vec2 a = cellCentre(cells[0]), b = cellCentre(cells[2]);
  // Exact comparison of floats works here because cells in the same column or row get their
  // coordinate from the same calculation.
  const bool diagonal = a.x != b.x && a.y != b.y;
  const float reach = diagonal ? 1.30f : 0.92f;  // beyond the outer cells' centres
  // Length is measured between the outer cells' centres, then extended by the reach. A row gives
  // 580 + 266.8 = 846.8, just inside the 870 board; a diagonal gives about 820.2 + 377 = 1197.2,
  // short of the board's own diagonal of about 1230.
  float length = (a.x == b.x ? std::abs(b.y - a.y) : std::abs(b.x - a.x)) * (diagonal ? 1.41421f : 1.0f);
  length += kCellSide * reach;
  float angle = 0;
  if (a.x == b.x) angle = 90;
  else if (diagonal) angle = b.x > a.x ? 45 : 135;
  Image* img = decor(layer, name, Color());
  img->sprite = sprite;
  img->rotation = angle;
  // The rectangle describes the stroke before rotation, so its length is the width even for a
  // column.
  placeCentred(&img->gameObject(), aroundCentre((a + b) * 0.5f, {length, 175}));
  LineSweep* sweep = img->gameObject().addComponent<LineSweep>();
  sweep->sound = "Whoosh";
  img->gameObject().setActive(false);
  return img;
}

}  // namespace zx::tictactoe

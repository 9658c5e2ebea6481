// Building blocks of the rock-paper-scissors screens, shared by the game against the computer and the
// online games: the turn-marker rows, the player strips, the arena with its thrown hands and its badge, and
// the square hand buttons.
#include "party/rps/rps_widgets.h"

#include "party/rps/rps_art.h"
#include "party/rps/rps_view.h"
#include "platform/ui/motion.h"

namespace zx {

using namespace ui;

// A row of five turn markers, their children 0 to 4.
GameObject* roundIndicator(GameObject* parent, const std::string& name, RectF where) {
  GameObject* row = node(parent, name);
  place(row, where);
  // Markers are squares as high as the row, and the leftover width is split into four gaps. A row
  // of 256 by 48 gives gaps of 4 and markers at 0, 52, 104, 156 and 208. A row narrower than five
  // times its height would make the gap negative and the markers overlap.
  float size = where.h, gap = (where.w - 5 * size) / 4;
  for (int i = 0; i < 5; ++i) {
    Image* marker = picture(row, std::to_string(i), "round_empty");
    place(&marker->gameObject(), {i * (size + gap), 0, size, size});
  }
  return row;
}

// Builds the translucent strip with a face, a small caption and a name, and returns the parts a
// caller goes on to fill or extend, such as by adding a score pill to the strip's object.
Strip playerStrip(GameObject* parent, const std::string& name, float y, const std::string& avatarName,
                  const std::string& avatarPicture, const std::string& nameLabel, const std::string& nameText,
                  const std::string& caption) {
  Image* strip = pillShape(parent, name, Color(255, 255, 255, 38));
  place(&strip->gameObject(), {30, y, 1020, 150});
  GameObject* s = &strip->gameObject();
  Image* disc = pillShape(s, "AvatarDisc", Color(255, 255, 255, 230));
  place(&disc->gameObject(), {12, 12, 126, 126});
  Image* avatar = picture(&disc->gameObject(), avatarName, avatarPicture);
  // Insets the face by 10 on each side, leaving a rim of the 126-wide disc visible around a
  // 106-wide picture.
  stretch(&avatar->gameObject(), 10, 10, 10, 10);
  Text* cap = label(s, "Caption", caption, 28, Color(255, 255, 255, 190), true);
  place(&cap->gameObject(), {160, 22, 360, 40});
  cap->halign = HAlign::Left;
  Text* n = label(s, nameLabel, nameText, theme::kHeadingSize, theme::kTextOnDark, true);
  place(&n->gameObject(), {160, 58, 380, 74});
  n->halign = HAlign::Left;
  n->shadowColor = theme::kTextShadow;
  // Filled by position, so this order must match the order of Strip's members.
  return {avatar, n, s};
}

// A hand thrown into the arena.
GameObject* thrownHand(GameObject* arena, const std::string& name, const std::string& sprite, bool computer) {
  Image* img = picture(arena, name, sprite);
  GameObject* o = &img->gameObject();
  // The place is set before HandEntrance is added, so the resting position that component records
  // is the final one. The two hands sit a quarter of the arena's height from the top and from the
  // bottom.
  anchorAt(o, {0.5f, computer ? 0.25f : 0.75f}, {kHandSize, kHandSize});
  if (computer) img->rotation = 180;  // the computer's hand reaches down from the top, mirrored
  // The offset points to the hand's own edge: the computer's starts 260 above its place, the
  // player's 260 below.
  o->addComponent<HandEntrance>()->from = {0, computer ? -260.0f : 260.0f};
  // Starts hidden; activating the object later runs HandEntrance's onEnable, which is what plays
  // the throw.
  o->setActive(false);
  return o;
}

// One of the three square hand buttons: the hand above its name, on a glossy tile.
Button* handButton(GameObject* parent, const std::string& name, const std::string& caption, const std::string& sprite,
                   RectF where) {
  // The face image is on the same object as the Button, so code holding the button can reach its
  // tile and change the sprite to show a pick.
  Image* face = image(parent, name, Color());
  face->sprite = kRpsTilePurple;
  face->shadowColor = theme::kSoftShadow;
  GameObject* o = &face->gameObject();
  place(o, where);
  Button* b = o->addComponent<Button>();
  Image* icon = picture(o, "Icon", sprite);
  // Icon and caption are sized from the tile: at a height of 330 the icon spans 18 to 248 and the
  // caption box 242 to 306. The tile must be wider than 60 and higher than 100, or the icon's size
  // drops to zero or below.
  place(&icon->gameObject(), {30, 18, where.w - 60, where.h - 100});
  Text* t = label(o, "Text", caption, 46, theme::kTextOnDark, true);
  place(&t->gameObject(), {10, where.h - 88, where.w - 20, 64});
  t->shadowColor = theme::kTextShadow;
  return b;
}

std::array<Button*, 3> handButtons(GameObject* parent, const std::array<std::string, 3>& names) {
  // x0 centres three buttons and two gaps in a width of 1080. With a button width of 300, say, the
  // group is 952 wide, so x0 is 64 and the buttons start at 64, 390 and 716.
  const float w = kHandButtonWidth, h = 330, gap = 26, x0 = (1080 - 3 * w - 2 * gap) / 2, y = 1540;
  // Captions, sprites, the caller's names and the returned buttons share one index, so names must
  // come in the order rock, paper, scissors.
  const char* captions[] = {"Rock", "Paper", "Scissors"};
  const char* sprites[] = {"hand_rock", "hand_paper", "hand_scissors"};
  std::array<Button*, 3> out{};
  for (size_t i = 0; i < 3; ++i)
    out[i] = handButton(parent, names[i], captions[i], sprites[i], {x0 + float(i) * (w + gap), y, w, h});
  return out;
}

GameObject* arenaFloor(GameObject* parent, RectF where) {
  Image* floor = picture(parent, "Arena", kRpsArena);
  // Lets the picture stretch to fill the given rectangle whatever its own proportions.
  floor->preserveAspect = false;
  place(&floor->gameObject(), where);
  return &floor->gameObject();
}

void vsBadge(GameObject* arena, float size, float fontSize) {
  Image* badge = pillShape(arena, "VsBadge", theme::kGold);
  badge->gradientBottom = theme::kGoldDark;
  badge->shadowColor = theme::kSoftShadow;
  // Anchored to the arena's middle, so the badge stays between the hands if the arena's size
  // changes; equal sides make the pill a circle.
  anchorAt(&badge->gameObject(), {0.5f, 0.5f}, {size, size});
  Text* text = label(&badge->gameObject(), "Text", "VS", fontSize, theme::kTextOnDark, true);
  text->shadowColor = theme::kTextShadow;
  badge->gameObject().addComponent<Bob>()->amplitude = 6;
}

// Puts the coloured band and the text on one object, so both are placed, shown and hidden
// together. The text has no words yet; both parts are returned for the caller to fill and
// recolour.
ResultRibbon resultRibbon(GameObject* panel, RectF where, Color color) {
  GameObject* ribbon = node(panel, "ResultText");
  place(ribbon, where);
  Image* band = ribbon->addComponent<Image>();
  band->color = color;
  band->cornerRadius = 40;
  // Keeps the band from catching taps, since it is decoration.
  band->raycastTarget = false;
  Text* text = ribbon->addComponent<Text>();
  text->fontSize = 88;
  text->bold = true;
  text->color = theme::kTextOnDark;
  text->shadowColor = theme::kTextShadow;
  return {band, text};
}

}  // namespace zx

#pragma once
// Building blocks of the rock-paper-scissors screens (see rps_widgets.cpp).
#include <array>
#include <string>

#include "platform/ui/builder.h"

namespace zx {

inline constexpr float kHandSize = 420;

// A row of five turn markers, its children 0 to 4.
GameObject* roundIndicator(GameObject* parent, const std::string& name, RectF where);

// A translucent strip with an avatar and a name.
struct Strip {
  ui::Image* avatar;
  ui::Text* name;
  GameObject* object;
};
Strip playerStrip(GameObject* parent, const std::string& name, float y, const std::string& avatarName,
                  const std::string& avatarPicture, const std::string& nameLabel, const std::string& nameText,
                  const std::string& caption);

// A hand thrown into the arena (the opponent's from above, mirrored), hidden until shown.
GameObject* thrownHand(GameObject* arena, const std::string& name, const std::string& sprite, bool opponent);

// One of the three square hand buttons: the hand above its name, on a glossy tile.
ui::Button* handButton(GameObject* parent, const std::string& name, const std::string& caption,
                       const std::string& sprite, RectF where);

// The three hand buttons (rock, paper, scissors, in that order) side by side along the bottom of the
// screen, under the given object names.
inline constexpr float kHandButtonWidth = 316;
std::array<ui::Button*, 3> handButtons(GameObject* parent, const std::array<std::string, 3>& names);

// The arena's floor, "Arena", at `where`; both hands are thrown onto it.
GameObject* arenaFloor(GameObject* parent, RectF where);

// The gold "VS" badge bobbing in the middle of the arena.
void vsBadge(GameObject* arena, float size, float fontSize);

// The turn result's ribbon: the object "ResultText" (the result panel's first child) drawing a rounded band
// in `color` under its big result text. Returns the band and the text.
struct ResultRibbon {
  ui::Image* band;
  ui::Text* text;
};
ResultRibbon resultRibbon(GameObject* panel, RectF where, Color color);

}  // namespace zx

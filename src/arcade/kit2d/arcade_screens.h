#pragma once
// The screen pieces the 2D arcade games build alike: the main canvas with its safe-area node, a headline
// label with the app's soft shadow, and the flash layer above everything.
#include <string>

#include "arcade/kit2d/effects2d.h"
#include "platform/ui/builder.h"

namespace zx::kit2d {

// The game's main canvas ("Canvas", order 0) and the node inside it that fills the device's safe area.
GameObject* safeScreen(World& world);

// A bold label with the app's soft text shadow, placed at `where`.
ui::Text* headline(GameObject* parent, const std::string& name, const std::string& text, float size, RectF where,
                   Color color = theme::kTextOnDark);

// A full-screen flash above every other canvas, hidden until flashed.
ScreenFlash* addFlashLayer(World& world);

// Lets a dialog's card (made by ui::dialog) wait `delay` seconds after its panel is shown, so the burst
// of a game's end is seen first; then the panel fades in and the card pops.
void popInLate(GameObject* card, double delay);

// The screen rectangle of a world object whose scale is its size (bars, pillars, walls).
RectF scaledRect(const physics2d::WorldDrawContext& ctx, const GameObject& object);

}  // namespace zx::kit2d

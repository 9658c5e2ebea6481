#pragma once
// Pictures the 2D arcade games share: the pause and music-off glyphs (white on transparent, in the weight
// of the app's glyphs) and the glossy ball every one of them rolls, bounces or chases, painted in any colour.
#include "platform/core/math.h"
#include "platform/render/paint_canvas.h"

namespace zx::kit2d {

// Adds "arcade_pause", "arcade_music_off" and "arcade_glow" (a soft white disc) to the app's picture
// set; safe to call more than once.
void registerKit2dArt();

// A glossy ball filling the canvas: darker rim, light-to-dark body, the soft top highlight and a glint.
void paintGlossyBall(PaintCanvas& c, Color color);

}  // namespace zx::kit2d

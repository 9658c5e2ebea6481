#pragma once
// Pieces that several pictures share: the cartoon hands, the numbered ball and the X and O marks.
#include "shell/art/art_kit.h"

namespace zx::art {

enum class HandPose { Rock, Paper, Scissors };

// A cartoon hand, fingers up and wrist down, centred at `at` (design units), `scale` of the full box,
// turned `rotationDeg` clockwise.
void paintHand(PaintCanvas& c, const Box& d, HandPose pose, Vec2 at, float scale, float rotationDeg,
               Color sleeve = Color::hex(0x8a4dff));

// A glossy ball with a white disc in its middle holding `label` (may be empty).
void paintBall(PaintCanvas& c, const Box& d, Vec2 at, float radius, Color col, const char* label);

// The tic-tac-toe marks, `size` design units from the centre to the end of a stroke.
void paintX(PaintCanvas& c, const Box& d, Vec2 at, float size, Color col = Color::hex(0xff4f7a));
void paintO(PaintCanvas& c, const Box& d, Vec2 at, float size);

}  // namespace zx::art

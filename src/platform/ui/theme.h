#pragma once
// The one look of the app: palette, corner radii and type sizes (each game brings its own accent colour in
// its module). Every screen builds from these so all of them belong together.
#include <string_view>

#include "platform/core/math.h"

namespace zx::theme {

// Backdrop: a deep violet-to-blue vertical gradient behind everything.
constexpr Color kBackdropTop = Color::hex(0x3B1478);
constexpr Color kBackdropBottom = Color::hex(0x1B3FA6);

// Cards and panels.
constexpr Color kCard = Color::hex(0xFFFFFF);
constexpr Color kCardTint = Color::hex(0xF3EDFF);
constexpr Color kCardShadow = Color(20, 6, 48, 110);
constexpr Color kScrim = Color(14, 6, 34, 170);  // dims the screen behind a dialog
// A translucent dark backing for chips, pills and tracks that sit on the backdrop.
constexpr Color kShade = Color(20, 8, 60, 120);
// The soft shadow under raised discs, tags and buttons.
constexpr Color kSoftShadow = Color(20, 6, 48, 90);

// Pills.
constexpr Color kPink = Color::hex(0xFF4F9A);
constexpr Color kPinkDark = Color::hex(0xD92F78);
constexpr Color kPurple = Color::hex(0x8A4DFF);
constexpr Color kPurpleDark = Color::hex(0x6430D6);
constexpr Color kGreen = Color::hex(0x2FD37A);
constexpr Color kGreenDark = Color::hex(0x17A85B);
constexpr Color kGold = Color::hex(0xFFC23D);
constexpr Color kGoldDark = Color::hex(0xE59A12);
constexpr Color kRed = Color::hex(0xFF5A5F);
constexpr Color kRedDark = Color::hex(0xD63A40);
constexpr Color kGrey = Color::hex(0xB7B1C9);
constexpr Color kGreyDark = Color::hex(0x8F88A6);

// Text.
constexpr Color kTextOnDark = Color::hex(0xFFFFFF);
constexpr Color kTextDark = Color::hex(0x2A1458);
constexpr Color kTextMuted = Color::hex(0x7A6E99);
constexpr Color kTextShadow = Color(20, 4, 50, 120);

// Shapes and sizes (reference pixels).
constexpr float kCardRadius = 48;
constexpr float kPillRadius = 999;  // clamped to half the height: a full pill
constexpr float kTitleSize = 72;
constexpr float kHeadingSize = 56;
constexpr float kBodySize = 44;
constexpr float kSmallSize = 34;

// Panels fade and slide in over this long.
constexpr double kAppearSeconds = 0.2;

}  // namespace zx::theme

#pragma once
// Building blocks for scene content: every screen is made of these, in the app's one look. Positions are
// reference pixels inside the parent's rectangle (top-left origin) unless a function says otherwise.
#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/theme.h"
#include "platform/ui/toggle.h"

namespace zx::ui {

// ---- placing --------------------------------------------------------------------------------------------

// Fixed rectangle inside the parent, from its top-left corner.
void place(GameObject* o, RectF r);
// Like place(), but the pivot is the centre, so the object grows and shrinks about its middle (pops, beats).
void placeCentred(GameObject* o, RectF r);
// Fills the parent, inset by the given margins.
void stretch(GameObject* o, float left = 0, float top = 0, float right = 0, float bottom = 0);
// Centred on a point of the parent given as fractions (0.5, 0.5 = centre), moved by offset, of size.
void anchorAt(GameObject* o, Vec2 anchor, Vec2 size, Vec2 offset = {0, 0});
// Against the parent's left (side 0) or right (side 1) edge, `inset` in from it and `width` wide, spanning
// the parent's height from fraction yMin to yMax less `vInset` at top and bottom (icons, knobs).
void pinToSide(GameObject* o, float side, float inset, float width, float vInset = 0, float yMin = 0, float yMax = 1);

// In a window of another shape than 9:16 (see ScreenEdge): a top bar keeps to the safe area's top edge,
// bottom controls to its bottom edge, and a backdrop or dim layer covers the whole window.
void keepToTop(GameObject* o);
void keepToBottom(GameObject* o);
void coverWindow(GameObject* o);

// ---- objects --------------------------------------------------------------------------------------------

// A root object holding a canvas (draw order by sortingOrder).
GameObject* canvas(World& world, std::string name, int sortingOrder = 0);
// An empty UI object filling its parent.
GameObject* node(GameObject* parent, std::string name);

Image* image(GameObject* parent, std::string name, Color color);
// A coloured shape that only decorates: taps pass through it to what lies below.
Image* decor(GameObject* parent, std::string name, Color color);
// A decorating shape with fully round ends (a pill; a circle when square): tags, chips, discs, tracks.
Image* pillShape(GameObject* parent, std::string name, Color color);
Image* picture(GameObject* parent, std::string name, std::string sprite, Color tint = Color());
Text* label(GameObject* parent, std::string name, std::string text, float size = theme::kBodySize,
            Color color = theme::kTextDark, bool bold = false);

// A white rounded card with a soft shadow.
Image* card(GameObject* parent, std::string name, Color color = theme::kCard, float radius = theme::kCardRadius);
// A dimmed layer over the whole window that also swallows taps meant for what lies below.
Image* scrim(GameObject* parent, std::string name);

struct ButtonStyle {
  Color top, bottom;
  Color text = theme::kTextOnDark;
  float radius = theme::kPillRadius;
  float fontSize = theme::kHeadingSize;
  static ButtonStyle pink() { return {theme::kPink, theme::kPinkDark}; }
  static ButtonStyle purple() { return {theme::kPurple, theme::kPurpleDark}; }
  static ButtonStyle green() { return {theme::kGreen, theme::kGreenDark}; }
  static ButtonStyle gold() { return {theme::kGold, theme::kGoldDark, theme::kTextDark}; }
  static ButtonStyle red() { return {theme::kRed, theme::kRedDark}; }
  static ButtonStyle grey() { return {theme::kGrey, theme::kGreyDark}; }
  static ButtonStyle accent(Color c);
};

// A bold pill with a caption (child "Text") and optionally an icon on its left (child "Icon").
Button* button(GameObject* parent, std::string name, std::string caption, const ButtonStyle& style,
               std::string icon = "");
// Adds a click action and returns the button, so a scene can build and wire it in one line.
template <class Fn>
Button* onClick(Button* b, Fn fn) {
  b->onClick.subscribe(std::move(fn));
  return b;
}

// A dialog: a dimmed screen (the object named `name`) with a centred white card of the given height that pops
// in, titled at its top. Returns the card.
Image* dialog(GameObject* parent, const std::string& name, float height, const std::string& title);

// A round icon-only button (back, close, settings…): a glyph on a translucent disc.
Button* iconButton(GameObject* parent, std::string name, std::string glyph, Color disc = Color(255, 255, 255, 60));

// A text entry on a light rounded field; the text child is "Text", the placeholder "Placeholder".
InputField* inputField(GameObject* parent, std::string name, std::string placeholder,
                       InputField::ContentType type = InputField::ContentType::Standard, int limit = 0);
// A switch: a pill track with a knob that sits right when on.
Toggle* toggle(GameObject* parent, std::string name, bool on);
// A horizontal slider with a coloured fill and a round handle.
Slider* slider(GameObject* parent, std::string name, float min, float max, float value, bool wholeNumbers);

// A loading bar: a translucent track 800 wide at height y with a gold fill (child "ProgressBar", filled
// from the left) and the percentage label ("LoadingIndicationNumberText") `labelGap` below the track.
struct ProgressBarParts {
  Image* fill;
  Text* percent;
};
ProgressBarParts progressBar(GameObject* parent, float y, float labelGap = 90);

// The red "No internet connection" banner, hidden until the screen's controller shows it; placed at
// height y (800 wide, centred). Named "InternetIssue", as the controllers' field.
GameObject* internetIssueBanner(GameObject* parent, float y);

// A gold pill with a coin and an amount; the amount label object gets `labelName` (e.g. "CoinsText").
Text* coinCounter(GameObject* parent, std::string name, std::string labelName);

}  // namespace zx::ui

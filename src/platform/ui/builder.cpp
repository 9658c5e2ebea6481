/*
 * Builds interface objects in layers: canvas() or node() creates a stretched object, image() and
 * label() put a graphic on it, and the larger builders add a control, child graphics and the
 * references between them. The placing functions write the layout fields of an object's transform;
 * as node() has already stretched the object, a later placement simply replaces that default.
 * Nothing is remembered here between calls: the result lives in the world's object tree, and the
 * returned pointer is the handle for adjusting it further.
 */
#include "platform/ui/builder.h"

#include "platform/ui/motion.h"

namespace zx::ui {

namespace {
// Scales the three colour channels and keeps alpha. Products are cut, not rounded (255 * 0.78 =
// 198.9 gives 198), and f must stay within 0 to 1 so that they fit a uint8_t.
Color darker(Color c, float f) { return Color(uint8_t(c.r * f), uint8_t(c.g * f), uint8_t(c.b * f), c.a); }
}  // namespace

// Derives the lower gradient colour from the upper one; text colour, radius and font size keep the
// defaults of ButtonStyle.
ButtonStyle ButtonStyle::accent(Color c) { return {c, darker(c, 0.78f)}; }

void place(GameObject* o, RectF r) {
  if (!o) return;  // a required child that was missing (already logged)
  auto& l = o->transform().rect;
  // With both anchors on one corner the parent's size plays no part, so sizeDelta is the plain
  // width and height.
  l.anchorMin = l.anchorMax = {0, 0};
  l.pivot = {0, 0};
  l.anchoredPosition = {r.x, r.y};
  l.sizeDelta = {r.w, r.h};
}

void keepToTop(GameObject* o) {
  // Touches only the edge tag, not the rectangle, so it can be called before or after place().
  if (o) o->transform().rect.edge = ScreenEdge::Top;
}

void keepToBottom(GameObject* o) {
  if (o) o->transform().rect.edge = ScreenEdge::Bottom;
}

void coverWindow(GameObject* o) {
  if (o) o->transform().rect.edge = ScreenEdge::Window;
}

void placeCentred(GameObject* o, RectF r) {
  if (!o) return;
  // place() supplies the anchors and size; the pivot then moves to the middle and the position by
  // half the size, which leaves the covered area unchanged. For {140, 100, 800, 70} the position
  // becomes (540, 135).
  place(o, r);
  auto& l = o->transform().rect;
  l.pivot = {0.5f, 0.5f};
  l.anchoredPosition = {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

// Unlike place(), this and the two functions below need a non-null object.
void stretch(GameObject* o, float left, float top, float right, float bottom) {
  auto& l = o->transform().rect;
  l.anchorMin = {0, 0};
  l.anchorMax = {1, 1};
  l.pivot = {0.5f, 0.5f};
  // Unequal margins shift the centre by half their difference, and the size shrinks by their sum.
  // Margins of 154 left and 24 right in a parent 600 wide give a shift of 65 and a width of 422,
  // so the object spans 154 to 576.
  l.anchoredPosition = {(left - right) * 0.5f, (top - bottom) * 0.5f};
  l.sizeDelta = {-(left + right), -(top + bottom)};
}

void anchorAt(GameObject* o, Vec2 anchor, Vec2 size, Vec2 offset) {
  auto& l = o->transform().rect;
  l.anchorMin = l.anchorMax = anchor;
  l.pivot = {0.5f, 0.5f};
  l.anchoredPosition = offset;
  l.sizeDelta = size;
}

void pinToSide(GameObject* o, float side, float inset, float width, float vInset, float yMin, float yMax) {
  auto& l = o->transform().rect;
  // `side` serves as both anchor and pivot, so the object's own left or right edge is what gets
  // measured from the same edge of the parent.
  l.anchorMin = {side, yMin};
  l.anchorMax = {side, yMax};
  l.pivot = {side, 0.5f};
  // The inset points into the parent, which means a negative x on the right side.
  l.anchoredPosition = {side > 0.5f ? -inset : inset, 0};
  // The height is relative to the anchored span: over a full parent 100 high, a vInset of 8 leaves
  // 84.
  l.sizeDelta = {width, -2 * vInset};
}

GameObject* canvas(World& world, std::string name, int sortingOrder) {
  // Created without a parent, because the event system looks for canvases on the world's root
  // objects only.
  GameObject* o = world.create(std::move(name));
  o->addComponent<Canvas>()->sortingOrder = sortingOrder;
  stretch(o);
  return o;
}

GameObject* node(GameObject* parent, std::string name) {
  // The child joins its parent's world, so parent must not be null.
  GameObject* o = parent->world().create(std::move(name), parent);
  stretch(o);
  return o;
}

Image* image(GameObject* parent, std::string name, Color color) {
  Image* img = node(parent, std::move(name))->addComponent<Image>();
  img->color = color;
  return img;
}

Image* decor(GameObject* parent, std::string name, Color color) {
  Image* img = image(parent, std::move(name), color);
  // Hit-testing collects only graphics with this flag set, so a press finds the next target
  // beneath.
  img->raycastTarget = false;
  return img;
}

Image* pillShape(GameObject* parent, std::string name, Color color) {
  Image* img = decor(parent, std::move(name), color);
  img->cornerRadius = theme::kPillRadius;
  return img;
}

Image* picture(GameObject* parent, std::string name, std::string sprite, Color tint) {
  Image* img = decor(parent, std::move(name), tint);
  img->sprite = std::move(sprite);
  // Keeps the sprite's proportions, so callers may give a box of another shape, such as the button
  // icon's.
  img->preserveAspect = true;
  return img;
}

Text* label(GameObject* parent, std::string name, std::string text, float size, Color color, bool bold) {
  Text* t = node(parent, std::move(name))->addComponent<Text>();
  t->text = std::move(text);
  t->fontSize = size;
  t->color = color;
  t->bold = bold;
  return t;
}

// Based on image() rather than decor(), so that presses on the card stop there instead of reaching
// what was drawn before it.
Image* card(GameObject* parent, std::string name, Color color, float radius) {
  Image* img = image(parent, std::move(name), color);
  img->cornerRadius = radius;
  img->shadowColor = theme::kCardShadow;
  img->shadowBlur = 36;
  img->shadowOffset = {0, 14};
  return img;
}

Image* scrim(GameObject* parent, std::string name) {
  Image* img = image(parent, std::move(name), theme::kScrim);
  // Only the edge tag changes; children are still laid out from a rectangle that began as a fill
  // of the parent.
  coverWindow(&img->gameObject());
  return img;
}

Button* button(GameObject* parent, std::string name, std::string caption, const ButtonStyle& style, std::string icon) {
  Image* face = image(parent, std::move(name), style.top);
  face->gradientBottom = style.bottom;
  face->cornerRadius = style.radius;
  face->shadowColor = theme::kSoftShadow;
  face->shadowBlur = 18;
  face->shadowOffset = {0, 10};
  // The control sits on the same object as its face, so a press on the face resolves to this
  // button directly.
  GameObject* o = &face->gameObject();
  Button* b = o->addComponent<Button>();
  float textLeft = 0;
  if (!icon.empty()) {
    Image* ic = picture(o, "Icon", std::move(icon));
    // The icon spans 28 to 138 from the left edge and the middle 76% of the height. The caption's
    // left margin becomes 24 + 130 = 154, leaving 16 between the two.
    pinToSide(&ic->gameObject(), 0, 28, 110, 0, 0.12f, 0.88f);
    textLeft = 130;
  }
  Text* t = label(o, "Text", std::move(caption), style.fontSize, style.text, true);
  stretch(&t->gameObject(), 24 + textLeft, 8, 24, 8);
  // Only captions in kTextOnDark get a shadow; for other text colours its alpha is zero.
  t->shadowColor = style.text == theme::kTextOnDark ? theme::kTextShadow : Color(0, 0, 0, 0);
  return b;
}

Image* dialog(GameObject* parent, const std::string& name, float height, const std::string& title) {
  // The card is a child of the dimmed layer, so showing, hiding or destroying the whole dialog
  // must be done on the card's parent, not on the returned card.
  Image* s = scrim(parent, name);
  Image* c = card(&s->gameObject(), "Card");
  anchorAt(&c->gameObject(), {0.5f, 0.5f}, {900, height});
  c->gameObject().addComponent<Appear>();
  Text* t = label(&c->gameObject(), "Title", title, theme::kHeadingSize, theme::kTextDark, true);
  // Margins of 40 on both sides fill the 900 wide card (40 + 820 + 40). The title ends at y = 130,
  // so content placed in the card belongs below that.
  place(&t->gameObject(), {40, 40, 820, 90});
  return c;
}

Button* iconButton(GameObject* parent, std::string name, std::string glyph, Color disc) {
  Image* face = image(parent, std::move(name), disc);
  face->cornerRadius = theme::kPillRadius;
  Button* b = face->gameObject().addComponent<Button>();
  // The glyph is decoration and lets presses through to the disc, which carries the Button.
  Image* g = picture(&face->gameObject(), "Icon", std::move(glyph));
  stretch(&g->gameObject(), 22, 22, 22, 22);
  return b;
}

InputField* inputField(GameObject* parent, std::string name, std::string placeholder, InputField::ContentType type,
                       int limit) {
  Image* face = image(parent, std::move(name), Color::hex(0xF4F0FF));
  face->cornerRadius = 36;
  face->outlineColor = Color::hex(0xB9A6F2);
  face->outlineWidth = 4;
  GameObject* o = &face->gameObject();
  InputField* f = o->addComponent<InputField>();
  f->pressScale = false;
  f->contentType = type;
  f->characterLimit = limit;
  Text* ph = label(o, "Placeholder", std::move(placeholder), theme::kBodySize, theme::kTextMuted);
  stretch(&ph->gameObject(), 36, 0, 36, 0);
  ph->halign = HAlign::Left;
  Text* t = label(o, "Text", "", theme::kBodySize, theme::kTextDark, true);
  // Same margins and alignment as the placeholder, so typed text starts exactly where the hint
  // did.
  stretch(&t->gameObject(), 36, 0, 36, 0);
  t->halign = HAlign::Left;
  t->wrap = false;
  // The field finds its two labels through these references, not by their names, so both must
  // exist first.
  f->textComponent = Ref<Text>(t);
  f->placeholder = Ref<Text>(ph);
  return f;
}

Toggle* toggle(GameObject* parent, std::string name, bool on) {
  Image* track = image(parent, std::move(name), theme::kGrey);
  track->cornerRadius = theme::kPillRadius;
  GameObject* o = &track->gameObject();
  Toggle* tg = o->addComponent<Toggle>();
  tg->pressScale = false;
  tg->isOn = on;
  // The "on" look: a green track with the knob on the right; the "off" look: the knob on the left.
  Image* onTrack = pillShape(o, "On", theme::kGreen);
  // This knob is a child of the green track, so switching that one object on or off takes the knob
  // along.
  Image* onKnob = pillShape(&onTrack->gameObject(), "Knob", theme::kCard);
  pinToSide(&onKnob->gameObject(), 1, 8, 84, 8);  // a round knob on a track about 100 high
  Image* offKnob = pillShape(o, "Off", theme::kCard);
  pinToSide(&offKnob->gameObject(), 0, 8, 84, 8);
  // The two looks are handed over as separate objects: graphic for on, offGraphic for off.
  tg->graphic = Ref<GameObject>(&onTrack->gameObject());
  tg->offGraphic = Ref<GameObject>(&offKnob->gameObject());
  // Shows the look that matches the starting value; exactly one of the two is active.
  onTrack->gameObject().setActive(on);
  offKnob->gameObject().setActive(!on);
  return tg;
}

Slider* slider(GameObject* parent, std::string name, float min, float max, float value, bool wholeNumbers) {
  Image* track = image(parent, std::move(name), Color(255, 255, 255, 70));
  track->cornerRadius = theme::kPillRadius;
  GameObject* o = &track->gameObject();
  Slider* s = o->addComponent<Slider>();
  s->minValue = min;
  s->maxValue = max;
  s->wholeNumbers = wholeNumbers;
  // The range and whole-number mode are set first, so the value is applied against the final
  // settings.
  s->setValue(value, false);
  Image* fill = pillShape(o, "Fill", theme::kGold);
  fill->gradientBottom = theme::kGoldDark;
  Image* handle = pillShape(o, "Handle", theme::kCard);
  handle->shadowColor = Color(0, 0, 0, 90);
  auto& lh = handle->gameObject().transform().rect;
  // Both anchors meet at the middle of the track's left end and the offset stays zero from node(),
  // so the 84 wide handle starts centred there, 42 of it beyond the end.
  lh.anchorMin = {0, 0.5f};
  lh.anchorMax = {0, 0.5f};
  lh.pivot = {0.5f, 0.5f};
  lh.sizeDelta = {84, 84};
  s->fillRect = Ref<GameObject>(&fill->gameObject());
  s->handleRect = Ref<GameObject>(&handle->gameObject());
  return s;
}

ProgressBarParts progressBar(GameObject* parent, float y, float labelGap) {
  Image* track = image(parent, "Track", Color(255, 255, 255, 50));
  track->cornerRadius = theme::kPillRadius;
  // In a parent 1080 wide the track is centred, with 140 free on either side.
  place(&track->gameObject(), {140, y, 800, 70});
  Image* fill = image(&track->gameObject(), "ProgressBar", theme::kGold);
  fill->gradientBottom = theme::kGoldDark;
  fill->cornerRadius = theme::kPillRadius;
  fill->fill = {FillMethod::Horizontal, 0, 0};
  // The margin leaves a rim of track visible: the fill area is 788 by 58 inside 800 by 70.
  stretch(&fill->gameObject(), 6, 6, 6, 6);
  Text* pct = label(parent, "LoadingIndicationNumberText", "0%", theme::kHeadingSize, theme::kTextOnDark, true);
  // labelGap is counted from the track's top. With 90 and a track 70 high, the label starts 20
  // below the bar.
  place(&pct->gameObject(), {140, y + labelGap, 800, 80});
  return {fill, pct};
}

GameObject* internetIssueBanner(GameObject* parent, float y) {
  Image* banner = pillShape(parent, "InternetIssue", theme::kRed);
  banner->gradientBottom = theme::kRedDark;
  place(&banner->gameObject(), {140, y, 800, 100});
  Image* wifi = picture(&banner->gameObject(), "Icon", "glyph_wifi_off");
  // The icon ends at x = 106, the text runs from 120 to 770, and 30 remain free at the right.
  place(&wifi->gameObject(), {30, 12, 76, 76});
  Text* t = label(&banner->gameObject(), "Text", "No internet connection", theme::kBodySize, theme::kTextOnDark, true);
  place(&t->gameObject(), {120, 0, 650, 100});
  // An inactive object is neither drawn nor hit-tested, so it must be activated to appear.
  banner->gameObject().setActive(false);
  return &banner->gameObject();
}

Text* coinCounter(GameObject* parent, std::string name, std::string labelName) {
  Image* pill = pillShape(parent, std::move(name), theme::kShade);
  GameObject* o = &pill->gameObject();
  Image* coin = picture(o, "Coin", "coin");
  pinToSide(&coin->gameObject(), 0, 6, 96, 6);  // drawn square (preserveAspect) at the pill's left end
  Text* t = label(o, std::move(labelName), "0", theme::kHeadingSize, theme::kGold, true);
  // The left margin of 110 clears the coin, which ends at 102. Aligned right, a longer amount
  // grows towards the coin.
  stretch(&t->gameObject(), 110, 4, 30, 4);
  t->halign = HAlign::Right;
  t->shadowColor = theme::kTextShadow;
  return t;
}

}  // namespace zx::ui

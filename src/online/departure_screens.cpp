/*
 * Builds the widgets of the departures component in code and hands them over hidden.
 * addPlayerDepartures creates the canvas and the component first, because the builders store Refs
 * in that component and the menu buttons of the end panels capture it. Nothing here decides when a
 * banner or panel appears; whoever holds the Refs switches it on and fills in the texts left
 * empty. buildLeaveGameDialog stands apart: it touches no departures component and answers through
 * the callback it is given.
 */
#include "online/departure_screens.h"

#include "online/online_view.h"
#include "online/player_departures.h"
#include "platform/app/app.h"
#include "platform/ui/builder.h"
#include "platform/ui/motion.h"
#include "shell/screen_components.h"

namespace zx {

namespace {

using namespace ui;

// A white pill across the top with a grey "user" disc and the name in bold.
void buildBanner(GameObject* screen, PlayerDepartures* departures, float top) {
  Image* banner = card(screen, "PlayerLeftBanner", theme::kCard, theme::kPillRadius);
  banner->raycastTarget = false;  // the game goes on under it
  // The rectangle is x, y, width, height inside the parent. With the default tops this pill ends
  // at 420 + 130 = 550 and the waiting banner starts at 570, so a taller pill needs new tops in
  // DepartureLayout too.
  place(&banner->gameObject(), {90, top, 900, 130});
  GameObject* b = &banner->gameObject();
  b->addComponent<Appear>();
  Image* disc = pillShape(b, "Disc", theme::kGrey);
  disc->gradientBottom = theme::kGreyDark;
  place(&disc->gameObject(), {18, 15, 100, 100});
  Image* who = picture(&disc->gameObject(), "Icon", "glyph_user");
  stretch(&who->gameObject(), 20, 20, 20, 20);
  Text* text = label(b, "PlayerLeftBannerText", "", theme::kBodySize, theme::kTextDark, true);
  // The disc ends at 18 + 100 = 118, and the text runs from 136 to 876 inside the 900 wide pill.
  // Wrapping is off, so a long name stays on one line instead of growing downwards.
  place(&text->gameObject(), {136, 0, 740, 130});
  text->halign = HAlign::Left;
  text->wrap = false;
  departures->PlayerLeftBanner = Ref<GameObject>(b);
  departures->PlayerLeftBannerText = Ref<Text>(text);
  // Hidden only once both Refs are stored; they are how the component reaches the banner again.
  b->setActive(false);
}

// A panel that ends the game for this device: a picture in a ringed disc, what happened, the fee back as
// a coin chip, and the menu button. Returns the dimmed screen the card sits on.
GameObject* buildEndPanel(GameObject* screen, PlayerDepartures* departures, const std::string& name,
                          const std::string& title, const std::string& textName, const std::string& text,
                          const std::string& sprite, Color tint, Color ring) {
  // What comes back is the card; the dimmed screen around it is its parent, which the last line
  // returns.
  Image* c = dialog(screen, name, 900, title);
  GameObject* co = &c->gameObject();
  Image* disc = pillShape(co, "Disc", theme::kCardTint);
  disc->outlineColor = ring;
  disc->outlineWidth = 8;
  // Centred on the 900 wide card: 340 + 220 + 340. The message, the chip and the button below keep
  // equal side margins in the same way.
  place(&disc->gameObject(), {340, 150, 220, 220});
  Image* face = picture(&disc->gameObject(), "Avatar", sprite, tint);
  stretch(&face->gameObject(), 16, 16, 16, 16);
  face->gameObject().addComponent<Bob>()->amplitude = 5;
  Text* message = label(co, textName, text, theme::kBodySize, theme::kTextMuted);
  place(&message->gameObject(), {60, 400, 780, 150});
  Image* chip = pillShape(co, "Refund", theme::kGold);
  chip->gradientBottom = theme::kGoldDark;
  place(&chip->gameObject(), {300, 570, 300, 100});
  Image* coin = picture(&chip->gameObject(), "Coin", "coin");
  place(&coin->gameObject(), {10, 8, 84, 84});
  // The number comes from the component's own constant, so the chip follows when the refund
  // changes. The chip only displays it; no coins are paid here.
  Text* amount = label(&chip->gameObject(), "Amount", "+" + std::to_string(PlayerDepartures::kRefund),
                       theme::kHeadingSize, theme::kTextDark, true);
  place(&amount->gameObject(), {100, 0, 180, 100});
  Button* menu = button(co, "ClickOnMenuButton", "Menu", ButtonStyle::purple(), "glyph_home");
  place(&menu->gameObject(), {120, 720, 660, 140});
  // Capturing the plain pointer works because the component sits on the canvas root, an ancestor
  // of this button, so the button does not outlive it.
  menu->onClick.subscribe([departures] { departures->ClickOnMenuButton(); });
  // Callers must switch the dimmed screen, not the card: hiding the card alone would leave the
  // game darkened.
  return co->parent();
}

// "Waiting for <name>…": a pill like the departure banner, below it, with the away player's face faded
// in a disc that ripples, as a place that is kept.
void buildWaitingBanner(GameObject* screen, PlayerDepartures* departures, float top) {
  Image* banner = card(screen, "WaitingForPlayerBanner", theme::kCard, theme::kPillRadius);
  banner->raycastTarget = false;  // the game goes on under it
  place(&banner->gameObject(), {90, top, 900, 130});
  GameObject* b = &banner->gameObject();
  b->addComponent<Appear>();
  // Ripple and disc both stretch over this node, so they share one centre and can be moved
  // together.
  GameObject* area = node(b, "Place");
  place(area, {18, 15, 100, 100});
  // The fill is fully transparent, so just the outline shows as a ring.
  Image* ripple = pillShape(area, "Ripple", Color(0, 0, 0, 0));
  ripple->outlineColor = theme::kPurple;
  ripple->outlineWidth = 5;
  stretch(&ripple->gameObject());
  ripple->gameObject().addComponent<Ripple>()->to = 1.35f;
  Image* disc = pillShape(area, "Disc", theme::kCardTint);
  stretch(&disc->gameObject());
  Image* who = picture(&disc->gameObject(), "Icon", "glyph_wifi_off", theme::kPurple);
  stretch(&who->gameObject(), 22, 22, 22, 22);
  Text* text = label(b, "WaitingForPlayerText", "", theme::kBodySize, theme::kTextDark, true);
  place(&text->gameObject(), {136, 0, 740, 130});
  text->halign = HAlign::Left;
  text->wrap = false;
  departures->WaitingForPlayerBanner = Ref<GameObject>(b);
  departures->WaitingForPlayerText = Ref<Text>(text);
  b->setActive(false);
}

// The cover while this device reconnects: the dimmed screen takes every tap meant for the game, and a
// card says what is going on, with a rippling "no signal" disc and the time the place is kept for.
void buildReconnectingCover(GameObject* screen, PlayerDepartures* departures) {
  Image* s = scrim(screen, "ReconnectingPanel");
  Image* c = card(&s->gameObject(), "Card");
  // Anchored by its middle rather than placed from a corner, so the card stays centred whatever
  // size the screen has.
  anchorAt(&c->gameObject(), {0.5f, 0.5f}, {900, 620});
  GameObject* co = &c->gameObject();
  co->addComponent<Appear>();
  GameObject* area = node(co, "Signal");
  place(area, {340, 70, 220, 220});
  for (int i = 0; i < 3; ++i) {
    Image* ripple = pillShape(area, "Ripple", Color(0, 0, 0, 0));
    ripple->outlineColor = theme::kPink;
    ripple->outlineWidth = 7;
    stretch(&ripple->gameObject(), 10, 10, 10, 10);
    auto* r = ripple->gameObject().addComponent<Ripple>();
    // The phases are 0, 1/3 and 2/3, so the three rings follow one another instead of moving as
    // one. The divisor has to be a float: i / 3 in integers would give 0 for all three.
    r->phase = i / 3.0f;
    r->from = 0.85f;
    r->to = 1.4f;
  }
  Image* disc = pillShape(area, "Disc", theme::kPink);
  disc->gradientBottom = theme::kPinkDark;
  // Insets count from each side: the disc is 220 - 2 * 20 = 180 wide, and the glyph inside it 180
  // - 2 * 40 = 100.
  stretch(&disc->gameObject(), 20, 20, 20, 20);
  Image* glyph = picture(&disc->gameObject(), "Icon", "glyph_wifi_off");
  stretch(&glyph->gameObject(), 40, 40, 40, 40);
  Text* title = label(co, "ReconnectingText", PlayerDepartures::kReconnectingText, theme::kHeadingSize,
                      theme::kTextDark, true);
  place(&title->gameObject(), {40, 330, 820, 140});
  // Starts empty and is written through its Ref as the time runs; the title above is fixed text,
  // so no Ref to it is kept.
  Text* time = label(co, "ReconnectingTimeText", "", theme::kBodySize, theme::kTextMuted);
  place(&time->gameObject(), {40, 480, 820, 80});
  // The Ref is to the dimmed screen, so switching it also switches the blocking of taps. Unlike
  // the banners, the cover is still visible on return; addPlayerDepartures hides it.
  departures->ReconnectingPanel = Ref<GameObject>(&s->gameObject());
  departures->ReconnectingTimeText = Ref<Text>(time);
}

}  // namespace

PlayerDepartures* addPlayerDepartures(App& app, DepartureListener* listener, DepartureLayout layout) {
  GameObject* root = canvas(app.world(), "DeparturesCanvas", 20);
  GameObject* screen = node(root, "SafeArea");
  screen->addComponent<SafeArea>();
  // The component goes on the canvas root and not on a banner or panel, so hiding those does not
  // deactivate it. It must exist before the builders run, since they write into it.
  auto* departures = root->addComponent<PlayerDepartures>();
  departures->listener = listener;
  buildBanner(screen, departures, layout.leftBannerTop);
  buildWaitingBanner(screen, departures, layout.waitingBannerTop);
  buildReconnectingCover(screen, departures);
  departures->EveryoneLeftPanel =
      Ref<GameObject>(buildEndPanel(screen, departures, "EveryoneLeftPanel", "Nobody else is here", "EveryoneLeftText",
                                    "Everyone else left – your entry fee is refunded", "avatar_guest", Color(), theme::kGold));
  departures->ConnectionLostPanel = Ref<GameObject>(
      buildEndPanel(screen, departures, "ConnectionLostPanel", "Connection lost", "ConnectionLostText",
                    "The game could not be rejoined – your entry fee is refunded", "glyph_wifi_off", theme::kPink, theme::kPink));
  // These three come back from their builders visible, while the two banners hid themselves. The
  // list holds pointers to the Ref members, which are filled by now; this loop must stay after the
  // last builder.
  for (auto* o : {&departures->EveryoneLeftPanel, &departures->ConnectionLostPanel, &departures->ReconnectingPanel})
    show(*o, false);
  return departures;
}

GameObject* buildLeaveGameDialog(GameObject* dialogs, const std::string& title, std::function<void()> leave) {
  using namespace ui;
  Image* card = dialog(dialogs, "LeaveDialog", 640, title);
  GameObject* o = &card->gameObject();
  // Moves the title that dialog() made down to 150, which leaves room for the icon above it,
  // ending at 30 + 110 = 140.
  place(o->require("Title"), {40, 150, 800, 90});
  Image* icon = picture(o, "Icon", "glyph_home", theme::kPurple);
  place(&icon->gameObject(), {390, 30, 120, 110});
  Text* msg = label(o, "Message", "The others play on without you, and your entry fee is not paid back.",
                    theme::kBodySize, theme::kTextMuted);
  place(&msg->gameObject(), {50, 250, 800, 150});
  Button* stay = button(o, "CloseLeaveDialog", "Keep playing", ButtonStyle::green());
  // The answer that keeps the game is the wider one: 50 to 510, then a gap of 30, then "Leave"
  // from 540 to 850.
  place(&stay->gameObject(), {50, 440, 460, 140});
  Button* quit = button(o, "OnLeaveGameClicked", "Leave", ButtonStyle::grey());
  place(&quit->gameObject(), {540, 440, 310, 140});
  GameObject* panel = o->parent();
  // The panel is an ancestor of the button, so the captured pointer is valid whenever the button
  // can be clicked.
  stay->onClick.subscribe([panel] { panel->setActive(false); });
  // Leaving does not close the panel here; the callback has to do that or change the scene.
  quit->onClick.subscribe(std::move(leave));
  panel->setActive(false);
  return panel;
}

}  // namespace zx

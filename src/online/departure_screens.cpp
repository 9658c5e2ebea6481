#include "online/departure_screens.h"

#include "online/player_departures.h"
#include "platform/app/app.h"
#include "platform/ui/builder.h"
#include "platform/ui/motion.h"
#include "shell/screen_components.h"

namespace zx {

namespace {

using namespace ui;

// A white pill across the top with a grey "user" disc and the name in bold.
void buildBanner(GameObject* screen, PlayerDepartures* departures) {
  Image* banner = card(screen, "PlayerLeftBanner", theme::kCard, theme::kPillRadius);
  banner->raycastTarget = false;  // the game goes on under it
  place(&banner->gameObject(), {90, 420, 900, 130});
  GameObject* b = &banner->gameObject();
  b->addComponent<Appear>();
  Image* disc = pillShape(b, "Disc", theme::kGrey);
  disc->gradientBottom = theme::kGreyDark;
  place(&disc->gameObject(), {18, 15, 100, 100});
  Image* who = picture(&disc->gameObject(), "Icon", "glyph_user");
  stretch(&who->gameObject(), 20, 20, 20, 20);
  Text* text = label(b, "PlayerLeftBannerText", "", theme::kBodySize, theme::kTextDark, true);
  place(&text->gameObject(), {136, 0, 740, 130});
  text->halign = HAlign::Left;
  text->wrap = false;
  departures->PlayerLeftBanner = Ref<GameObject>(b);
  departures->PlayerLeftBannerText = Ref<Text>(text);
  b->setActive(false);
}

// The panel of a device left alone: its fee back, shown as a coin chip, and the menu button.
void buildEveryoneLeftPanel(GameObject* screen, PlayerDepartures* departures) {
  Image* c = dialog(screen, "EveryoneLeftPanel", 900, "Nobody else is here");
  GameObject* co = &c->gameObject();
  Image* disc = pillShape(co, "Disc", theme::kCardTint);
  disc->outlineColor = theme::kGold;
  disc->outlineWidth = 8;
  place(&disc->gameObject(), {340, 150, 220, 220});
  Image* face = picture(&disc->gameObject(), "Avatar", "avatar_guest");
  stretch(&face->gameObject(), 16, 16, 16, 16);
  face->gameObject().addComponent<Bob>()->amplitude = 5;
  Text* message = label(co, "EveryoneLeftText", "Everyone else left – your entry fee is refunded", theme::kBodySize,
                        theme::kTextMuted);
  place(&message->gameObject(), {60, 400, 780, 150});
  Image* chip = pillShape(co, "Refund", theme::kGold);
  chip->gradientBottom = theme::kGoldDark;
  place(&chip->gameObject(), {300, 570, 300, 100});
  Image* coin = picture(&chip->gameObject(), "Coin", "coin");
  place(&coin->gameObject(), {10, 8, 84, 84});
  Text* amount = label(&chip->gameObject(), "Amount", "+" + std::to_string(PlayerDepartures::kRefund),
                       theme::kHeadingSize, theme::kTextDark, true);
  place(&amount->gameObject(), {100, 0, 180, 100});
  Button* menu = button(co, "ClickOnMenuButton", "Menu", ButtonStyle::purple(), "glyph_home");
  place(&menu->gameObject(), {120, 720, 660, 140});
  menu->onClick.subscribe([departures] { departures->ClickOnMenuButton(); });
  departures->EveryoneLeftPanel = Ref<GameObject>(co->parent());  // the dimmed screen the card sits on
}

}  // namespace

PlayerDepartures* addPlayerDepartures(App& app, DepartureListener* listener) {
  GameObject* root = canvas(app.world(), "DeparturesCanvas", 20);
  GameObject* screen = node(root, "SafeArea");
  screen->addComponent<SafeArea>();
  auto* departures = root->addComponent<PlayerDepartures>();
  departures->listener = listener;
  buildBanner(screen, departures);
  buildEveryoneLeftPanel(screen, departures);
  show(departures->EveryoneLeftPanel, false);
  return departures;
}

}  // namespace zx

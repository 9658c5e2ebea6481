// The menu's online screens: per party game a page to play online against random players (player count,
// search, the searching screens with their countdown) and a page to play with friends (create a room and
// pass its code on, or join one by code, and the waiting screens). Added to the menu scene with the lobby
// controller and the online half of the menu controller.
#include "online/online_menu_scene.h"

#include "online/network_manager.h"
#include "online/online_art.h"
#include "online/online_buttons.h"
#include "online/online_layouts.h"
#include "online/online_menu.h"
#include "online/online_view.h"
#include "platform/app/app.h"
#include "platform/ui/builder.h"
#include "platform/ui/layout.h"
#include "platform/ui/motion.h"
#include "shell/main_menu.h"
#include "shell/menu_contributions.h"
#include "shell/menu_widgets.h"
#include "shell/screen_components.h"
#include "shell/user_name.h"

namespace zx {

namespace {

using namespace ui;

const char* kWaiting = "Waiting…";

std::string indexed(const std::string& field, size_t i) { return field + "[" + std::to_string(i) + "]"; }

// A full-screen page on the backdrop colours, swallowing taps meant for the menu below; its backdrop
// covers the whole window, whatever its shape.
GameObject* page(GameObject* parent, const std::string& name) {
  Image* bg = image(parent, name, theme::kBackdropTop);
  bg->gradientBottom = theme::kBackdropBottom;
  GameObject* p = &bg->gameObject();
  coverWindow(p);
  p->addComponent<Appear>();
  return p;
}

Text* heading(GameObject* parent, const std::string& text, RectF where, float size = theme::kTitleSize) {
  Text* t = label(parent, "Title", text, size, theme::kTextOnDark, true);
  place(&t->gameObject(), where);
  t->shadowColor = theme::kTextShadow;
  return t;
}

Text* note(GameObject* parent, const std::string& name, const std::string& text, RectF where,
           float size = theme::kSmallSize, Color color = Color(255, 255, 255, 215), bool bold = false) {
  Text* t = label(parent, name, text, size, color, bold);
  place(&t->gameObject(), where);
  return t;
}

// A small pill with a picture and a caption (the entry fee, the pot).
Text* chip(GameObject* parent, const std::string& name, const std::string& icon, const std::string& text, RectF where,
           Color fillColor, Color textColor) {
  Image* pill = pillShape(parent, name, fillColor);
  place(&pill->gameObject(), where);
  Image* ic = picture(&pill->gameObject(), "Icon", icon);
  place(&ic->gameObject(), {10, 8, where.h - 16, where.h - 16});
  Text* t = label(&pill->gameObject(), "Text", text, 34, textColor, true);
  place(&t->gameObject(), {where.h + 4, 0, where.w - where.h - 20, where.h});
  t->wrap = false;
  return t;
}

// The "VS" between two players: a star burst with the letters on it, bobbing a little.
void vsBurst(GameObject* parent, Vec2 centre, float size) {
  Image* burst = picture(parent, "VsBadge", kOnlineBurst);
  placeCentred(&burst->gameObject(), {centre.x - size / 2, centre.y - size / 2, size, size});
  burst->gameObject().addComponent<Bob>()->amplitude = 6;
  Text* vs = label(&burst->gameObject(), "Text", "VS", size * 0.34f, theme::kTextOnDark, true);
  vs->shadowColor = theme::kTextShadow;
}

// A player's place on a waiting screen: a face in a white disc (a dashed circle while the place is
// free), the name label the lobby fills, and a tag. Upright, or, for wide short places, side by side.
Text* playerPlace(GameObject* parent, const std::string& labelName, RectF where, bool local, bool wide = false) {
  Image* tile = decor(parent, labelName + "Place", Color(255, 255, 255, 34));
  tile->cornerRadius = 44;
  tile->outlineColor = Color(255, 255, 255, local ? 120 : 60);
  tile->outlineWidth = 3;
  place(&tile->gameObject(), where);
  GameObject* t = &tile->gameObject();
  float a = wide ? where.h - 70 : std::min(where.w * 0.62f, where.h * 0.5f);
  RectF face = wide ? RectF{28, 35, a, a} : RectF{(where.w - a) / 2, 34, a, a};

  GameObject* freePlace = node(t, "FreePlace");
  place(freePlace, face);
  freePlace->addComponent<CanvasGroup>();
  Image* dashes = picture(freePlace, "Dashes", kOnlineFreePlace);
  stretch(&dashes->gameObject());
  Image* who = picture(freePlace, "Silhouette", "glyph_user", Color(255, 255, 255, 130));
  stretch(&who->gameObject(), a * 0.26f, a * 0.24f, a * 0.26f, a * 0.28f);

  Image* disc = pillShape(t, "AvatarDisc", theme::kCard);
  disc->outlineColor = local ? theme::kPink : theme::kGold;
  disc->outlineWidth = 8;
  disc->shadowColor = Color(20, 6, 48, 80);
  disc->shadowBlur = 16;
  disc->shadowOffset = {0, 8};
  placeCentred(&disc->gameObject(), face);
  Image* avatar = picture(&disc->gameObject(), "Avatar", "avatar_guest");
  stretch(&avatar->gameObject(), 12, 12, 12, 12);

  RectF nameRect = wide ? RectF{a + 56, where.h / 2 - 62, where.w - a - 76, 70}
                        : RectF{14, 34 + a + 16, where.w - 28, 68};
  Text* name = label(t, labelName, local ? "" : kWaiting, wide ? 44.0f : 46.0f, theme::kTextOnDark, true);
  place(&name->gameObject(), nameRect);
  name->shadowColor = theme::kTextShadow;
  if (wide) name->halign = HAlign::Left;

  RectF tagRect = wide ? RectF{a + 56, where.h / 2 + 16, 170, 52} : RectF{(where.w - 170) / 2, nameRect.bottom() + 8, 170, 52};
  Image* tag = pillShape(t, "Tag", local ? theme::kPink : theme::kGreen);
  tag->gradientBottom = local ? theme::kPinkDark : theme::kGreenDark;
  place(&tag->gameObject(), tagRect);
  Text* tagText = label(&tag->gameObject(), "Text", "YOU", 30, theme::kTextOnDark, true);
  if (!local) {
    Image* check = picture(&tag->gameObject(), "Check", "glyph_check");
    place(&check->gameObject(), {18, 10, 32, 32});
    tagText->text = "READY";
    place(&tagText->gameObject(), {46, 0, 124, 52});
  }

  auto* view = t->addComponent<PlayerPlace>();
  view->name = Ref<Text>(name);
  view->avatar = Ref<Image>(avatar);
  view->disc = Ref<GameObject>(&disc->gameObject());
  view->free = Ref<GameObject>(freePlace);
  view->tag = Ref<GameObject>(&tag->gameObject());
  view->placeholder = kWaiting;
  view->local = local;
  return name;
}

// Where the places of `count` players go, from `y` down.
std::vector<RectF> placeRects(int count, float y) {
  if (count == 2) return {{60, y, 420, 460}, {600, y, 420, 460}};
  if (count == 3) return {{45, y, 315, 460}, {383, y, 315, 460}, {720, y, 315, 460}};
  return {{45, y, 485, 240}, {550, y, 485, 240}, {45, y + 265, 485, 240}, {550, y + 265, 485, 240}};
}

// The local place and the opponents' places of a layout for `count` players. The opponent slots carry
// the lobby controller's field names; the local one `localName`.
struct Places {
  Text* local;
  std::vector<Ref<Text>> others;
};
Places playerPlaces(GameObject* panel, const std::string& localName, const std::string& prefix, const std::string& kind,
                    int count, float y) {
  std::vector<RectF> rects = placeRects(count, y);
  bool wide = count == 4;
  Places out;
  out.local = playerPlace(panel, localName, rects[0], true, wide);
  for (int k = 0; k < count - 1; ++k) {
    std::string name = count == 2 ? prefix + kind + "2Players"
                                  : indexed(prefix + kind + std::to_string(count) + "Players", size_t(k));
    out.others.push_back(Ref<Text>(playerPlace(panel, name, rects[size_t(k) + 1], false, wide)));
  }
  if (count == 2) vsBurst(panel, {540, y + 34 + 130}, 150);
  return out;
}

// The player places of the i-th searching or waiting screen of a page, from `y` down. The local name is
// the lobby controller's `kind` field, the opponents' its `slotKind` fields; tic-tac-toe writes its names
// on the page's mode panel underneath (see modePanelPlaces), so here they are only shown again.
void screenPlaces(GameObject* screen, const OnlineLayout& layout, size_t i, const std::string& kind,
                  const std::string& slotKind, float y, std::vector<Ref<Text>>& localNames,
                  std::vector<std::vector<Ref<Text>>>& slots) {
  int count = layout.counts[i];
  if (!layout.namesOnModePanel) {
    Places places = playerPlaces(screen, indexed(layout.prefix + kind + "LocalPlayerName", i), layout.prefix,
                                 slotKind, count, y);
    localNames.push_back(Ref<Text>(places.local));
    slots.push_back(places.others);
    return;
  }
  Places places = playerPlaces(screen, "LocalPlayerName", "", "Opponent", count, y);
  places.local->gameObject().addComponent<MirrorText>()->source = localNames[0];
  places.others[0]->gameObject().addComponent<MirrorText>()->source = slots[0][0];
}

// Tic-tac-toe names the two players on the mode panel of each page itself, side by side at `y`.
void modePanelPlaces(GameObject* mode, const OnlineLayout& layout, const std::string& kind, float y,
                     std::vector<Ref<Text>>& localNames, std::vector<std::vector<Ref<Text>>>& slots) {
  Text* me = playerPlace(mode, layout.prefix + kind + "LocalPlayerName", {45, y, 450, 250}, true, true);
  Text* other = playerPlace(mode, layout.prefix + kind + "Player1", {585, y, 450, 250}, false, true);
  vsBurst(mode, {540, y + 125}, 104);
  localNames = {Ref<Text>(me)};
  slots = {{Ref<Text>(other)}};
}

// "2 of 3 players here" on a searching or waiting screen.
RoomHeadcount* headcount(GameObject* screen, int count, float y) {
  Text* t = note(screen, "Headcount", "", {90, y, 900, 70}, theme::kBodySize, theme::kGold, true);
  t->shadowColor = theme::kTextShadow;
  auto* hc = t->gameObject().addComponent<RoomHeadcount>();
  hc->players = count;
  return hc;
}

// The player-count choice of a page, highlighted like the mode panels'. Each button sits exactly where
// the same-named button of the game's mode panel (still open underneath) sits, so a tap by name lands on
// the visible one.
void countButtons(GameObject* parent, MainMenu1* menu, const OnlineLayout& layout, GameObject* modePanel) {
  if (layout.counts.size() < 2) return;
  RectF origin = rectOf(*parent);
  float w = 200, gap = 30;
  float x = 60 + (960 - (layout.counts.size() * w + (layout.counts.size() - 1) * gap)) / 2;
  for (int n : layout.counts) {
    std::string name = "SelectionPlayerButton(" + std::to_string(n) + ")";
    RectF where{x, 1015, w, 110};
    if (GameObject* twin = modePanel ? modePanel->find(name) : nullptr) {
      RectF r = rectOf(*twin);
      where = {r.x - origin.x, r.y - origin.y, r.w, r.h};
    }
    ButtonStyle style = ButtonStyle::purple();
    style.fontSize = 64;
    Button* b = button(parent, name, std::to_string(n), style);
    place(&b->gameObject(), where);
    b->onClick.subscribe([menu, n] { menu->SelectionPlayerButton(n); });
    auto* hl = b->gameObject().addComponent<ChoiceHighlight>();
    hl->value = n;
    hl->chosen = [menu] { return menu->TotalNumberOfPlayers; };
    x += w + gap;
  }
}

// A back button of a searching or waiting screen: leaves the room and closes the screen.
void waitingBack(GameObject* panel) {
  Button* back = iconButton(panel, "OnBackButtonClickedInOnlineSearchingScreen", "glyph_back");
  place(&back->gameObject(), {40, 40, 120, 120});
  BackButton* b = panel->getOrAddComponent<BackButton>();
  back->onClick.subscribe([b, panel] {
    b->OnBackButtonClickedInOnlineSearchingScreen();
    panel->setActive(false);
  });
}

// The game's card at the top of its online and friends pages: its colour band with the bobbing icon,
// its name and a line about the mode.
void heroCard(GameObject* parent, const OnlineLayout& layout, const std::string& line, RectF where) {
  Color accent = layout.accent;
  Image* c = card(parent, "GameCard");
  c->raycastTarget = false;
  place(&c->gameObject(), where);
  GameObject* o = &c->gameObject();
  float bandH = where.h - 190;
  Image* band = decor(o, "Band", accent);
  band->gradientBottom = lerp(accent, Color(0, 0, 0), 0.25f);
  band->cornerRadius = theme::kCardRadius - 14;
  place(&band->gameObject(), {18, 18, where.w - 36, bandH});
  Image* glow = picture(o, "Glow", "spark", Color(255, 255, 255, 170));
  place(&glow->gameObject(), {where.w / 2 - bandH * 0.6f, 18 - bandH * 0.1f, bandH * 1.2f, bandH * 1.2f});
  glow->gameObject().addComponent<RotateObject>()->speed = 18;
  float iconSize = bandH - 40;
  Image* icon = picture(o, "Icon", layout.icon);
  place(&icon->gameObject(), {where.w / 2 - iconSize / 2, 38, iconSize, iconSize});
  icon->gameObject().addComponent<Bob>()->amplitude = 8;
  Text* g = label(o, "Game", layout.title, theme::kHeadingSize, theme::kTextDark, true);
  place(&g->gameObject(), {30, bandH + 30, where.w - 60, 76});
  Text* l = label(o, "Line", line, theme::kSmallSize, theme::kTextMuted);
  place(&l->gameObject(), {40, bandH + 104, where.w - 80, 56});
}

// The entry fee and the pot of the chosen count, side by side.
// `players` 0: the count chosen on the menu.
void stakes(GameObject* parent, MainMenu1* menu, int players, float y) {
  chip(parent, "EntryFee", "coin", "Entry 500", {130, y, 390, 90}, theme::kShade, theme::kGold);
  Text* pot = chip(parent, "Pot", "winner_cup", "", {560, y, 390, 90}, theme::kShade, theme::kGold);
  auto* preview = pot->gameObject().addComponent<PotPreview>();
  preview->menu = Ref<MainMenu1>(menu);
  preview->fixedPlayers = players;
}

// What is being waited for: the game's icon and name with the player count, on a pill.
void gameBadge(GameObject* parent, const OnlineLayout& layout, int count, float y) {
  Image* pill = pillShape(parent, "GameBadge", theme::kShade);
  place(&pill->gameObject(), {140, y, 800, 110});
  Image* ic = picture(&pill->gameObject(), "Icon", layout.icon);
  place(&ic->gameObject(), {14, 8, 94, 94});
  Text* t = label(&pill->gameObject(), "Text", layout.title + "  ·  " + std::to_string(count) + " players",
                  38, theme::kTextOnDark, true);
  place(&t->gameObject(), {120, 0, 660, 110});
  t->wrap = false;
}

// Three steps of an online game along the bottom of the online page.
void howItWorks(GameObject* parent, const OnlineLayout& layout, float y) {
  struct Step {
    const char* icon;
    const char* text;
  };
  const Step steps[] = {{"glyph_globe", "Meet players"}, {layout.icon.c_str(), "Play live"},
                        {"winner_cup", "Win the pot"}};
  for (int i = 0; i < 3; ++i) {
    float x = 60 + i * 330.0f;
    Image* disc = pillShape(parent, "Step" + std::to_string(i + 1), Color(255, 255, 255, 34));
    disc->outlineColor = Color(255, 255, 255, 70);
    disc->outlineWidth = 3;
    place(&disc->gameObject(), {x + 90, y, 150, 150});
    Image* ic = picture(&disc->gameObject(), "Icon", steps[i].icon);
    stretch(&ic->gameObject(), 30, 30, 30, 30);
    auto* bob = ic->gameObject().addComponent<Bob>();
    bob->amplitude = 5;
    bob->phase = i * 0.2f;
    Text* t = label(parent, "StepText", steps[i].text, theme::kSmallSize, Color(255, 255, 255, 220), true);
    place(&t->gameObject(), {x, y + 165, 330, 90});
    if (i < 2) {
      Text* arrow = label(parent, "StepArrow", "›", 90, Color(255, 255, 255, 120), true);
      place(&arrow->gameObject(), {x + 290, y + 20, 80, 110});
    }
  }
}

struct Built {
  OnlineMenu::Panels menuPanels;
  NetworkManager1::Screens screens;
};

// The countdown of a searching screen: the controller's label (kept, but drawn by the ring), the ring
// draining with it, the seconds left in its middle, and ripples and a comet around it.
Text* countdown(GameObject* panel, MainMenu1* menu, const std::string& timerName, RectF where) {
  GameObject* area = node(panel, "Countdown");
  place(area, where);
  for (int i = 0; i < 3; ++i) {
    // A plain ring shape: it is redrawn at a new size every frame, which shapes do cheaply.
    Image* ripple = pillShape(area, "Ripple", Color(0, 0, 0, 0));
    ripple->outlineColor = Color(255, 255, 255, 200);
    ripple->outlineWidth = 7;
    stretch(&ripple->gameObject(), 18, 18, 18, 18);
    auto* r = ripple->gameObject().addComponent<Ripple>();
    r->phase = i / 3.0f;
    r->from = 0.9f;
    r->to = 1.5f;
    r->opacity = 0.85f;
  }
  Image* track = picture(area, "Track", kOnlineRingTrack);
  stretch(&track->gameObject());
  Image* ring = picture(area, "Ring", kOnlineRing);
  stretch(&ring->gameObject());
  ring->fill = {FillMethod::Radial360, 1, 2, true};
  Image* comet = picture(area, "Comet", kOnlineArc, Color(255, 240, 200, 230));
  stretch(&comet->gameObject(), -26, -26, -26, -26);
  comet->gameObject().addComponent<RotateObject>()->speed = 150;
  Text* seconds = label(area, "SecondsLeft", "20", where.h * 0.36f, theme::kTextOnDark, true);
  placeCentred(&seconds->gameObject(), {0, where.h * 0.24f, where.w, where.h * 0.4f});
  seconds->shadowColor = theme::kTextShadow;
  Text* caption = label(area, "SecondsCaption", "seconds", 36, Color(255, 255, 255, 200), true);
  place(&caption->gameObject(), {0, where.h * 0.62f, where.w, 50});
  // The controller writes the countdown here ("0.20" … "0.00"); the ring and the seconds show it.
  Text* timer = label(area, timerName, "0.20", 30, Color(255, 255, 255, 0), true);
  place(&timer->gameObject(), {where.w * 0.3f, where.h * 0.72f, where.w * 0.4f, 40});
  auto* view = area->addComponent<CountdownRing>();
  view->source = Ref<Text>(timer);
  view->ring = Ref<Image>(ring);
  view->number = Ref<Text>(seconds);
  view->caption = Ref<Text>(caption);
  view->full = menu->Seconds;
  view->perSecond = menu->time;
  return timer;
}

// The searching screen of the i-th offered count: the countdown, the players' places and the game.
void searchingScreen(GameObject* panel, MainMenu1* menu, const OnlineLayout& layout, size_t i, HideWhileCovered* hide,
                     Built& out) {
  int count = layout.counts[i];
  GameObject* s = page(panel, layout.searching[i]);
  hide->pages.push_back(Ref<GameObject>(s));
  heading(s, "Finding players…", {180, 40, 720, 120}, theme::kHeadingSize);
  Text* timer = countdown(s, menu, layout.timers[i], {260, 220, 560, 560});
  headcount(s, count, 860);
  out.menuPanels.searching.push_back(Ref<GameObject>(s));
  out.menuPanels.timers.push_back(Ref<Text>(timer));
  out.screens.searching.push_back(Ref<GameObject>(s));
  screenPlaces(s, layout, i, "PlayerOnline", "PlayerOnlineSearching", 970, out.screens.onlineLocalName,
               out.screens.onlineSlots);
  gameBadge(s, layout, count, 1480);
  note(s, "Tip", "Stay on this screen: the game starts by itself when everybody is in.", {90, 1600, 900, 110});
  waitingBack(s);
  s->setActive(false);
}

void buildOnlinePage(GameObject* root, MainMenu1* menu, OnlineMenu* online, const OnlineLayout& layout,
                     GameObject* modePanel, Built& out) {
  GameObject* pg = page(root, layout.onlinePanel);
  out.menuPanels.online = Ref<GameObject>(pg);
  GameObject* panel = node(pg, layout.onlineModePanel);
  out.screens.onlineModePanel = Ref<GameObject>(panel);
  // The page's own content, not drawn while one of its searching screens covers it.
  GameObject* mode = node(panel, "Content");
  auto* hide = mode->addComponent<HideWhileCovered>();
  Button* close = iconButton(mode, "Close" + layout.onlinePanel, "glyph_back");
  place(&close->gameObject(), {40, 40, 120, 120});
  close->onClick.subscribe([online, pg] { online->closePage(pg); });
  heading(mode, "Play Online", {180, 40, 720, 120});
  heroCard(mode, layout, "Play live against players from everywhere", {60, 180, 960, 520});
  stakes(mode, menu, layout.counts.size() == 1 ? layout.counts[0] : 0, 735);
  if (layout.namesOnModePanel) {
    modePanelPlaces(mode, layout, "PlayerOnline", 860, out.screens.onlineLocalName, out.screens.onlineSlots);
  } else {
    note(mode, "Players", "How many players?", {90, 925, 900, 70}, theme::kBodySize, Color(255, 255, 255, 230), true);
    countButtons(mode, menu, layout, modePanel);
  }
  Button* play = button(mode, "OnclickPlayButton", "Find players", ButtonStyle::green(), "glyph_globe");
  place(&play->gameObject(), {140, 1190, 800, 170});
  play->onClick.subscribe([online] { online->OnclickPlayButton(); });
  note(mode, "Hint", "The game starts as soon as the room is full.", {90, 1375, 900, 60});
  howItWorks(mode, layout, 1500);

  for (size_t i = 0; i < layout.counts.size(); ++i) searchingScreen(panel, menu, layout, i, hide, out);
  panel->setActive(false);
  pg->setActive(false);
}

// The joiner's card on a friend waiting screen, where the creator sees the code: joining, in, or no room.
GameObject* joinerCard(GameObject* parent, const std::string& name, const std::string& icon, Color disc,
                       const std::string& title, const std::string& line, RectF where) {
  Image* c = card(parent, name, Color(255, 255, 255, 245), 44);
  c->raycastTarget = false;
  place(&c->gameObject(), where);
  GameObject* o = &c->gameObject();
  Image* d = pillShape(o, "Disc", disc);
  place(&d->gameObject(), {36, (where.h - 150) / 2, 150, 150});
  Image* g = picture(&d->gameObject(), "Icon", icon);
  stretch(&g->gameObject(), 34, 34, 34, 34);
  Text* t = label(o, "Title", title, theme::kHeadingSize, theme::kTextDark, true);
  place(&t->gameObject(), {216, where.h / 2 - 90, where.w - 246, 80});
  t->halign = HAlign::Left;
  Text* l = label(o, "Line", line, theme::kSmallSize, theme::kTextMuted);
  place(&l->gameObject(), {216, where.h / 2 - 6, where.w - 246, 100});
  l->halign = HAlign::Left;
  return o;
}

// A card of the friends page: a round badge in the colours of `badge` with a glyph inset by `inset`, and a
// title with a hint beside it. Returns the card.
GameObject* optionCard(GameObject* parent, const std::string& name, RectF where, const ButtonStyle& badge,
                       const std::string& glyph, float inset, const std::string& title, const std::string& hint) {
  Image* c = card(parent, name);
  place(&c->gameObject(), where);
  GameObject* o = &c->gameObject();
  Image* disc = pillShape(o, "Badge", badge.top);
  disc->gradientBottom = badge.bottom;
  place(&disc->gameObject(), {40, 36, 120, 120});
  Image* g = picture(&disc->gameObject(), "Icon", glyph);
  stretch(&g->gameObject(), inset, inset, inset, inset);
  Text* t = label(o, "Title", title, theme::kHeadingSize, theme::kTextDark, true);
  place(&t->gameObject(), {190, 40, 740, 70});
  t->halign = HAlign::Left;
  Text* h = label(o, "Hint", hint, theme::kSmallSize, theme::kTextMuted);
  place(&h->gameObject(), {190, 108, 740, 50});
  h->halign = HAlign::Left;
  return o;
}

// The card that creates a room: the player count (its buttons sit where the mode panel's do, see
// countButtons) and the button.
void createRoomCard(GameObject* mode, MainMenu1* menu, OnlineMenu* online, const OnlineLayout& layout,
                    GameObject* modePanel) {
  bool ttt = layout.namesOnModePanel;
  GameObject* cc = optionCard(mode, "CreateCard", {60, ttt ? 600.0f : 640.0f, 960, ttt ? 336.0f : 660.0f}, ButtonStyle::green(),
                              "glyph_friends", 24, "Create a room", "You get a four-digit code for your friends.");
  if (!ttt) {
    Text* q = label(cc, "Players", "How many players?", theme::kSmallSize, theme::kTextMuted, true);
    place(&q->gameObject(), {40, 278, 880, 60});
    countButtons(cc, menu, layout, modePanel);
  }
  Button* next = button(cc, "OnclickNextButton", "Create room", ButtonStyle::green(), "glyph_play");
  place(&next->gameObject(), {100, ttt ? 172.0f : 490.0f, 760, 140});
  next->onClick.subscribe([online] { online->OnclickNextButton(); });

}

// The card that joins a friend's room by its code.
void joinRoomCard(GameObject* mode, OnlineMenu* online, const OnlineLayout& layout, Built& out) {
  bool ttt = layout.namesOnModePanel;
  float jy = ttt ? 956.0f : 1316.0f;
  GameObject* jc = optionCard(mode, "JoinCard", {60, jy, 960, 370}, ButtonStyle::purple(), "glyph_lock", 26,
                              "Join a friend", "Type the code your friend got.");
  InputField* code = inputField(jc, layout.joinInput, "0000", InputField::ContentType::IntegerNumber, 4);
  place(&code->gameObject(), {60, 190, 440, 150});
  code->textComponent->halign = HAlign::Center;
  code->textComponent->fontSize = 84;
  code->textComponent->color = theme::kPurple;
  code->placeholder->halign = HAlign::Center;
  code->placeholder->fontSize = 84;
  code->placeholder->bold = true;
  code->placeholder->color = Color::hex(0xD6CCF5);
  out.screens.joinInput = Ref<InputField>(code);
  Button* go = button(jc, "OnCheckJoinRoomButton", "Join", ButtonStyle::purple(), "glyph_play");
  place(&go->gameObject(), {530, 190, 370, 150});
  go->onClick.subscribe([online] { online->OnCheckJoinRoomButton(); });

}

// The waiting screen of a friend room for the i-th offered count: the creator's start button, the room code
// (or, for a friend who joins, how joining goes), the players' places, the game and the stakes.
void friendWaitingScreen(GameObject* panel, MainMenu1* menu, OnlineMenu* online, NetworkManager1* lobby,
                         const OnlineLayout& layout, size_t i, HideWhileCovered* hide, Built& out) {
  int count = layout.counts[i];
  GameObject* w = page(panel, layout.friendWaiting[i]);
  hide->pages.push_back(Ref<GameObject>(w));
  // First child: the creator's part, the start button (hidden for a friend who joined).
  GameObject* host = node(w, "HostArea");
  Button* startBtn = button(host, "OnClickStratGameButton", "Start game", ButtonStyle::green(), "glyph_play");
  place(&startBtn->gameObject(), {140, 1680, 800, 160});
  startBtn->onClick.subscribe([online] { online->OnClickStratGameButton(); });
  auto* ready = startBtn->gameObject().addComponent<ReadyLook>();
  ready->menu = Ref<MainMenu1>(menu);
  ready->face = Ref<Image>(startBtn->gameObject().getComponent<Image>());
  Text* title = heading(w, "Waiting for friends…", {180, 40, 720, 120}, theme::kHeadingSize);

  // The code for the friend who made the room; its second child is the code the lobby writes. The
  // lobby shows it to the creator once the room is made.
  int k = layout.roomCodeIndex[i];
  RectF codeRect{140, 190, 800, 330};
  Image* codeBox = card(w, indexed("RoomCodeText", size_t(k)), Color(255, 255, 255, 250), 48);
  codeBox->raycastTarget = false;
  codeBox->outlineColor = theme::kGold;
  codeBox->outlineWidth = 8;
  place(&codeBox->gameObject(), codeRect);
  Text* cap = label(&codeBox->gameObject(), "Caption", "ROOM CODE", 38, theme::kTextMuted, true);
  place(&cap->gameObject(), {0, 26, codeRect.w, 56});
  Text* digits = label(&codeBox->gameObject(), "Code", "", 168, theme::kPurple, true);
  place(&digits->gameObject(), {0, 82, codeRect.w, 200});
  Image* share = picture(&codeBox->gameObject(), "Share", "glyph_share", theme::kPurple);
  place(&share->gameObject(), {codeRect.w - 104, 28, 64, 64});
  lobby->RoomCodeText[k] = Ref<GameObject>(&codeBox->gameObject());
  codeBox->gameObject().setActive(false);

  Text* hostHint = note(w, "ShareHint", "Tell your friends this code. They join on their Play with Friends page.",
                        {90, 535, 900, 100});
  GameObject* joining = joinerCard(w, "JoiningCard", "glyph_globe", theme::kPurple, "Joining…",
                                   "Looking for your friend's room.", codeRect);
  if (GameObject* globe = joining->require("Disc/Icon")) globe->addComponent<RotateObject>()->speed = 90;
  GameObject* joined = joinerCard(w, "JoinedCard", "glyph_check", theme::kGreen, "You're in!",
                                  "The game starts when everybody is here.", codeRect);
  // When joining fails: what went wrong, and the way back to the code instead of a wait.
  RectF failedRect{codeRect.x, codeRect.y, codeRect.w, 400};
  GameObject* failed = joinerCard(w, "JoinFailedCard", "glyph_close", theme::kRed, "No such room",
                                  "Check the code with your friend and try again.", failedRect);
  if (GameObject* line = failed->require("Line")) place(line, {216, failedRect.h / 2 - 6, failedRect.w - 246, 170});
  Button* retry = button(w, "Close" + layout.friendWaiting[i], "Try another code", ButtonStyle::purple(), "glyph_edit");
  place(&retry->gameObject(), {140, 650, 800, 150});
  BackButton* leave = w->getOrAddComponent<BackButton>();
  retry->onClick.subscribe([leave, w] {
    leave->OnBackButtonClickedInOnlineSearchingScreen();
    w->setActive(false);
  });
  auto* hints = w->addComponent<FriendRoomHints>();
  hints->codeDisplay = Ref<GameObject>(&codeBox->gameObject());
  hints->hostHint = Ref<GameObject>(&hostHint->gameObject());
  hints->joining = Ref<GameObject>(joining);
  hints->joined = Ref<GameObject>(joined);
  hints->failedCard = Ref<GameObject>(failed);
  hints->failedTitle = Ref<Text>(failed->require<Text>("Title"));
  hints->failedLine = Ref<Text>(failed->require<Text>("Line"));
  hints->joinedTitle = Ref<Text>(joined->require<Text>("Title"));
  hints->joinedLine = Ref<Text>(joined->require<Text>("Line"));
  hints->title = Ref<Text>(title);
  hints->waitingTitle = title->text;
  hints->retry = Ref<GameObject>(&retry->gameObject());
  hints->codeInput = out.screens.joinInput;
  hints->players = count;

  // The places, the head count and the stakes, which a failed join has no use for.
  GameObject* waiting = node(w, "WaitingArea");
  hints->waitingArea = Ref<GameObject>(waiting);
  headcount(waiting, count, 650)->waitingText = "";  // the card above says what is going on
  screenPlaces(waiting, layout, i, "PlayerWithFriends", "PlayerWithFriends", 770, out.screens.friendsLocalName,
               out.screens.friendsSlots);
  gameBadge(waiting, layout, count, 1340);
  stakes(waiting, menu, count, 1480);
  waitingBack(w);
  out.menuPanels.friendWaiting.push_back(Ref<GameObject>(w));
  out.screens.waiting.push_back(Ref<GameObject>(w));
  w->setActive(false);
}

void buildFriendsPage(GameObject* root, MainMenu1* menu, OnlineMenu* online, NetworkManager1* lobby,
                      const OnlineLayout& layout, GameObject* modePanel, Built& out) {
  GameObject* pg = page(root, layout.friendsPanel);
  out.menuPanels.friends = Ref<GameObject>(pg);
  GameObject* panel = node(pg, layout.friendsModePanel);
  out.screens.friendsModePanel = Ref<GameObject>(panel);
  // The page's own content, not drawn while one of its waiting screens covers it.
  GameObject* mode = node(panel, "Content");
  auto* hide = mode->addComponent<HideWhileCovered>();
  Button* close = iconButton(mode, "Close" + layout.friendsPanel, "glyph_back");
  place(&close->gameObject(), {40, 40, 120, 120});
  close->onClick.subscribe([online, pg] { online->closePage(pg); });
  heading(mode, "Play with Friends", {180, 40, 720, 120});
  heroCard(mode, layout, "Make a room and share its code, or join a friend's.", {60, 180, 960, 440});

  createRoomCard(mode, menu, online, layout, modePanel);
  joinRoomCard(mode, online, layout, out);
  bool ttt = layout.namesOnModePanel;
  if (ttt) modePanelPlaces(mode, layout, "PlayerWithFriends", 1346, out.screens.friendsLocalName, out.screens.friendsSlots);
  note(mode, "Fee", "Entry 500 coins each. The winner takes the pot!", {90, ttt ? 1616.0f : 1694.0f, 900, 60});

  for (size_t i = 0; i < layout.counts.size(); ++i) friendWaitingScreen(panel, menu, online, lobby, layout, i, hide, out);
  panel->setActive(false);
  pg->setActive(false);
}

void buildNoPlayersPanel(GameObject* dialogs, MainMenu1* menu) {
  Image* s = scrim(dialogs, "NoOnePlayerLivePanel");
  GameObject* p = &s->gameObject();
  Image* c = card(p, "Card");
  anchorAt(&c->gameObject(), {0.5f, 0.5f}, {900, 860});
  c->gameObject().addComponent<Appear>();
  GameObject* co = &c->gameObject();
  Text* t = label(co, "Title", "Nobody is here yet", theme::kHeadingSize, theme::kTextDark, true);
  place(&t->gameObject(), {40, 40, 820, 90});
  // You and the computer, ready to play.
  Image* youDisc = pillShape(co, "YouDisc", theme::kCardTint);
  youDisc->outlineColor = theme::kPink;
  youDisc->outlineWidth = 8;
  place(&youDisc->gameObject(), {150, 160, 220, 220});
  Image* you = picture(&youDisc->gameObject(), "Avatar", "avatar_guest");
  stretch(&you->gameObject(), 16, 16, 16, 16);
  Image* cpuDisc = pillShape(co, "RobotDisc", theme::kPurple);
  cpuDisc->gradientBottom = theme::kPurpleDark;
  cpuDisc->outlineColor = theme::kGold;
  cpuDisc->outlineWidth = 8;
  place(&cpuDisc->gameObject(), {530, 160, 220, 220});
  Image* robot = picture(&cpuDisc->gameObject(), "Robot", "glyph_robot");
  stretch(&robot->gameObject(), 44, 44, 44, 44);
  robot->gameObject().addComponent<Bob>()->amplitude = 5;
  vsBurst(co, {450, 270}, 120);
  Text* m = label(co, "Message", "No players were found in time. Play against the computer instead? The entry is the same.",
                  theme::kBodySize, theme::kTextMuted);
  place(&m->gameObject(), {60, 420, 780, 200});
  NoOnePlayerIsLiveSetting* setting = p->addComponent<NoOnePlayerIsLiveSetting>();
  setting->menu = Ref<MainMenu1>(menu);
  Button* yes = button(co, "ClickOnYes", "Yes, play", ButtonStyle::green(), "glyph_robot");
  place(&yes->gameObject(), {60, 670, 480, 140});
  yes->onClick.subscribe([setting] { setting->ClickOnYes(); });
  Button* no = button(co, "ClickOnNo", "No", ButtonStyle::grey());
  place(&no->gameObject(), {570, 670, 270, 140});
  no->onClick.subscribe([setting] { setting->ClickOnNo(); });
  menu->NoOnePlayerLivePanel = Ref<GameObject>(p);
  p->setActive(false);
}

void contribute(App& app, MenuSceneParts& parts) {
  registerOnlineArt();
  MainMenu1* menu = parts.menu;
  NetworkManager1* lobby = parts.controllers->addComponent<NetworkManager1>();
  OnlineMenu* online = parts.controllers->addComponent<OnlineMenu>();
  online->menu = Ref<MainMenu1>(menu);
  online->lobby = Ref<NetworkManager1>(lobby);

  GameObject* root = canvas(app.world(), "OnlineCanvas", 5);
  GameObject* safe = node(root, "SafeArea");
  safe->addComponent<SafeArea>();
  // The menu screen is not drawn while an online page covers it whole.
  auto* coverMenu = root->addComponent<HideWhileCovered>();
  coverMenu->target = Ref<GameObject>(parts.screen);
  for (auto& layout : onlineLayouts()) {
    Built built;
    auto mp = parts.modePanels.find(layout.game);
    GameObject* modePanel = mp == parts.modePanels.end() ? nullptr : mp->second;
    buildOnlinePage(safe, menu, online, layout, modePanel, built);
    buildFriendsPage(safe, menu, online, lobby, layout, modePanel, built);
    coverMenu->pages.push_back(built.menuPanels.online);
    coverMenu->pages.push_back(built.menuPanels.friends);
    online->panels[layout.game] = built.menuPanels;
    lobby->screens[layout.game] = built.screens;
  }
  // The label whose text becomes the network nickname: the display name, kept current.
  Text* nick = label(safe, "UsernameName", "", theme::kSmallSize, Color(255, 255, 255, 0));
  place(&nick->gameObject(), {0, 0, 10, 10});
  nick->gameObject().addComponent<nicknamecontroller1>()->TextBOX = Ref<Text>(nick);
  lobby->UsernameName = Ref<Text>(nick);

  // The no-internet banner, above every screen.
  lobby->InternetIssue = Ref<GameObject>(internetIssueBanner(parts.dialogs, 200));

  buildNoPlayersPanel(parts.dialogs, menu);

  // The mode panels' online buttons.
  for (auto& [game, panel] : parts.modePanels) {
    if (auto* b = panel->require<Button>("OnClickPlayerWithOnline"))
      b->onClick.subscribe([online] { online->OnClickPlayerWithOnline(); });
    if (auto* b = panel->require<Button>("OnClickPlayWithFriendButton"))
      b->onClick.subscribe([online] { online->OnClickPlayWithFriendButton(); });
  }
}

}  // namespace

void registerOnlineMenu() { addMenuContribution("online", contribute); }

}  // namespace zx

// The menu's online screens: per party game a page to play online against random players (player count,
// search, the searching screens with their countdown) and a page to play with friends (create a room and
// pass its code on, or join one by code, and the waiting screens). Added to the menu scene with the lobby
// controller and the online half of the menu controller.
#include "online/online_menu_scene.h"

#include "online/network_manager.h"
#include "online/online_buttons.h"
#include "online/online_layouts.h"
#include "online/online_menu.h"
#include "platform/core/app.h"
#include "platform/ui/builder.h"
#include "platform/ui/motion.h"
#include "shell/main_menu.h"
#include "shell/menu_contributions.h"
#include "shell/menu_widgets.h"
#include "shell/screen_components.h"
#include "shell/user_name.h"

namespace zx {

namespace {

using namespace ui;

const char* gameTitle(const std::string& game) {
  if (game == "RPS") return "Rock Paper Scissors";
  if (game == "Tic Tac Toe") return "Tic Tac Toe";
  return game == "Memory" ? "Memory" : game == "Quiz" ? "Quiz" : "Bingo";
}

const char* gameIcon(const std::string& game) {
  if (game == "RPS") return "icon_rps";
  if (game == "Memory") return "icon_memory";
  if (game == "Quiz") return "icon_quiz";
  if (game == "Bingo") return "icon_bingo";
  return "icon_tictactoe";
}

std::string indexed(const std::string& field, size_t i) { return field + "[" + std::to_string(i) + "]"; }

// A full-screen page on the backdrop colours, swallowing taps meant for the menu below.
GameObject* page(GameObject* parent, const std::string& name) {
  Image* bg = image(parent, name, theme::kBackdropTop);
  bg->gradientBottom = theme::kBackdropBottom;
  GameObject* p = &bg->gameObject();
  p->addComponent<Appear>();
  return p;
}

Text* heading(GameObject* parent, const std::string& text, RectF where, float size = theme::kTitleSize) {
  Text* t = label(parent, "Title", text, size, theme::kTextOnDark, true);
  place(&t->gameObject(), where);
  t->shadowColor = theme::kTextShadow;
  return t;
}

// A player's place on a waiting screen: an avatar and the name label (the slot the lobby fills).
Text* playerSlot(GameObject* parent, const std::string& name, const std::string& avatar, const std::string& text,
                 RectF where) {
  Image* c = card(parent, name + "Card", Color(255, 255, 255, 235), 40);
  c->raycastTarget = false;
  place(&c->gameObject(), where);
  Image* a = picture(&c->gameObject(), "Avatar", avatar);
  place(&a->gameObject(), {20, (where.h - 110) / 2, 110, 110});
  Text* t = label(&c->gameObject(), name, text, theme::kBodySize, theme::kTextDark, true);
  place(&t->gameObject(), {150, 0, where.w - 170, where.h});
  t->halign = HAlign::Left;
  return t;
}

// The player-count choice of a page, highlighted like the mode panels'.
void countButtons(GameObject* parent, MainMenu1* menu, const OnlineLayout& layout, float y) {
  if (layout.counts.size() < 2) return;
  float w = 220, gap = 30;
  float x = (1080 - (layout.counts.size() * w + (layout.counts.size() - 1) * gap)) / 2;
  for (int n : layout.counts) {
    Button* b = button(parent, "SelectionPlayerButton(" + std::to_string(n) + ")", std::to_string(n),
                       ButtonStyle::purple(), "glyph_user");
    place(&b->gameObject(), {x, y, w, 120});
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
  BackButton* b = panel->addComponent<BackButton>();
  back->onClick.subscribe([b, panel] {
    b->OnBackButtonClickedInOnlineSearchingScreen();
    panel->setActive(false);
  });
}

// The opponents' slots of a layout for `count` players, below the local player's.
std::vector<Ref<Text>> opponentSlots(GameObject* panel, const std::string& prefix, const std::string& kind, int count,
                                     float y) {
  std::vector<Ref<Text>> slots;
  for (int k = 0; k < count - 1; ++k) {
    std::string name = count == 2 ? prefix + kind + "2Players" : indexed(prefix + kind + std::to_string(count) + "Players", size_t(k));
    Text* t = playerSlot(panel, name, "avatar_" + std::to_string((k * 3 + 2) % 10), "Waiting…", {140, y + k * 190.0f, 800, 160});
    t->color = theme::kTextMuted;
    slots.push_back(Ref<Text>(t));
  }
  return slots;
}

struct Built {
  OnlineMenu::Panels menuPanels;
  NetworkManager1::Screens screens;
};

void buildOnlinePage(GameObject* root, MainMenu1* menu, OnlineMenu* online, const OnlineLayout& layout, Built& out) {
  GameObject* pg = page(root, layout.onlinePanel);
  out.menuPanels.online = Ref<GameObject>(pg);
  GameObject* mode = node(pg, layout.onlineModePanel);
  out.screens.onlineModePanel = Ref<GameObject>(mode);
  Button* close = iconButton(mode, "Close" + layout.onlinePanel, "glyph_back");
  place(&close->gameObject(), {40, 40, 120, 120});
  close->onClick.subscribe([online, pg] { online->closePage(pg); });
  heading(mode, "Play Online", {180, 40, 720, 120});
  Image* icon = picture(mode, "Icon", gameIcon(layout.game));
  place(&icon->gameObject(), {390, 210, 300, 300});
  icon->gameObject().addComponent<Bob>();
  Text* g = label(mode, "Game", gameTitle(layout.game), theme::kHeadingSize, theme::kTextOnDark, true);
  place(&g->gameObject(), {90, 530, 900, 90});
  if (layout.ticTacToe()) {
    // Tic-tac-toe names the two players on its mode panel itself.
    Text* me = playerSlot(mode, layout.prefix + "PlayerOnlineLocalPlayerName", "avatar_guest", "", {140, 660, 800, 150});
    Text* other = playerSlot(mode, layout.prefix + "PlayerOnlinePlayer1", "avatar_4", "Waiting…", {140, 840, 800, 150});
    out.screens.onlineLocalName = {Ref<Text>(me)};
    out.screens.onlineSlots = {{Ref<Text>(other)}};
  } else {
    Text* q = label(mode, "Players", "How many players?", theme::kBodySize, Color(255, 255, 255, 220), true);
    place(&q->gameObject(), {90, 680, 900, 70});
    countButtons(mode, menu, layout, 770);
  }
  Button* play = button(mode, "OnclickPlayButton", "Find players", ButtonStyle::green(), "glyph_globe");
  place(&play->gameObject(), {140, 1060, 800, 160});
  play->onClick.subscribe([online] { online->OnclickPlayButton(); });
  Image* coin = picture(mode, "Coin", "coin");
  place(&coin->gameObject(), {250, 1260, 70, 70});
  Text* fee = label(mode, "Fee", "500 to enter. The winner takes the pot!", theme::kSmallSize, Color(255, 255, 255, 220));
  place(&fee->gameObject(), {330, 1260, 560, 70});
  fee->halign = HAlign::Left;

  for (size_t i = 0; i < layout.counts.size(); ++i) {
    int count = layout.counts[i];
    GameObject* s = page(layout.ticTacToe() ? mode : mode, layout.searching[i]);
    heading(s, "Finding players…", {180, 40, 720, 120}, theme::kHeadingSize);
    Image* ring = picture(s, "Spinner", "spark");
    place(&ring->gameObject(), {340, 190, 400, 400});
    ring->gameObject().addComponent<RotateObject>()->speed = 120;
    Text* timer = label(s, layout.timers[i], "0.20", 96, theme::kGold, true);
    place(&timer->gameObject(), {340, 330, 400, 120});
    timer->shadowColor = theme::kTextShadow;
    Text* hint = label(s, "Hint", "Players: " + std::to_string(count), theme::kBodySize, Color(255, 255, 255, 220), true);
    place(&hint->gameObject(), {90, 620, 900, 70});
    out.menuPanels.searching.push_back(Ref<GameObject>(s));
    out.menuPanels.timers.push_back(Ref<Text>(timer));
    out.screens.searching.push_back(Ref<GameObject>(s));
    if (!layout.ticTacToe()) {
      Text* me = playerSlot(s, indexed(layout.prefix + "PlayerOnlineLocalPlayerName", i), "avatar_guest", "",
                            {140, 720, 800, 160});
      out.screens.onlineLocalName.push_back(Ref<Text>(me));
      out.screens.onlineSlots.push_back(opponentSlots(s, layout.prefix, "PlayerOnlineSearching", count, 910));
    }
    waitingBack(s);
    s->setActive(false);
  }
  mode->setActive(false);
  pg->setActive(false);
}

void buildFriendsPage(GameObject* root, MainMenu1* menu, OnlineMenu* online, NetworkManager1* lobby,
                      const OnlineLayout& layout, Built& out) {
  GameObject* pg = page(root, layout.friendsPanel);
  out.menuPanels.friends = Ref<GameObject>(pg);
  GameObject* mode = node(pg, layout.friendsModePanel);
  out.screens.friendsModePanel = Ref<GameObject>(mode);
  Button* close = iconButton(mode, "Close" + layout.friendsPanel, "glyph_back");
  place(&close->gameObject(), {40, 40, 120, 120});
  close->onClick.subscribe([online, pg] { online->closePage(pg); });
  heading(mode, "Play with Friends", {180, 40, 720, 120});
  Text* g = label(mode, "Game", gameTitle(layout.game), theme::kBodySize, Color(255, 255, 255, 220), true);
  place(&g->gameObject(), {90, 160, 900, 70});
  if (layout.ticTacToe()) {
    Text* me = playerSlot(mode, layout.prefix + "PlayerWithFriendsLocalPlayerName", "avatar_guest", "", {140, 1430, 800, 140});
    Text* other = playerSlot(mode, layout.prefix + "PlayerWithFriendsPlayer1", "avatar_4", "Waiting…", {140, 1600, 800, 140});
    out.screens.friendsLocalName = {Ref<Text>(me)};
    out.screens.friendsSlots = {{Ref<Text>(other)}};
  }
  // Create a room.
  Image* create = card(mode, "CreateCard");
  place(&create->gameObject(), {60, 260, 960, layout.ticTacToe() ? 420.0f : 560.0f});
  Text* ct = label(&create->gameObject(), "Title", "Create a room", theme::kHeadingSize, theme::kTextDark, true);
  place(&ct->gameObject(), {40, 30, 880, 80});
  Text* cs = label(&create->gameObject(), "Hint", "You get a code to share with your friends.", theme::kSmallSize,
                   theme::kTextMuted);
  place(&cs->gameObject(), {40, 110, 880, 60});
  float y = 190;
  if (!layout.ticTacToe()) {
    countButtons(&create->gameObject(), menu, layout, y);
    for (size_t i = 0; i < create->gameObject().childCount(); ++i) {
      GameObject* c = create->gameObject().child(i);
      if (c->name().rfind("SelectionPlayerButton", 0) == 0) c->transform().rect.anchoredPosition.x -= 60;
    }
    y += 150;
  }
  Button* next = button(&create->gameObject(), "OnclickNextButton", "Create room", ButtonStyle::green(), "glyph_friends");
  place(&next->gameObject(), {120, y, 720, 150});
  next->onClick.subscribe([online] { online->OnclickNextButton(); });
  // Join a friend's room.
  float jy = layout.ticTacToe() ? 720.0f : 860.0f;
  Image* join = card(mode, "JoinCard");
  place(&join->gameObject(), {60, jy, 960, 460});
  Text* jt = label(&join->gameObject(), "Title", "Join a friend", theme::kHeadingSize, theme::kTextDark, true);
  place(&jt->gameObject(), {40, 30, 880, 80});
  InputField* code = inputField(&join->gameObject(), layout.joinInput, "Room code", InputField::ContentType::IntegerNumber, 4);
  place(&code->gameObject(), {120, 130, 720, 130});
  code->textComponent->halign = HAlign::Center;
  code->placeholder->halign = HAlign::Center;
  out.screens.joinInput = Ref<InputField>(code);
  Button* go = button(&join->gameObject(), "OnCheckJoinRoomButton", "Join", ButtonStyle::purple(), "glyph_play");
  place(&go->gameObject(), {120, 290, 720, 140});
  go->onClick.subscribe([online] { online->OnCheckJoinRoomButton(); });

  for (size_t i = 0; i < layout.counts.size(); ++i) {
    int count = layout.counts[i];
    GameObject* w = page(mode, layout.friendWaiting[i]);
    // First child: the creator's part, the start button (hidden for a friend who joined).
    GameObject* host = node(w, "HostArea");
    Button* startBtn = button(host, "OnClickStratGameButton", "Start game", ButtonStyle::green(), "glyph_play");
    place(&startBtn->gameObject(), {140, 1660, 800, 150});
    startBtn->onClick.subscribe([online] { online->OnClickStratGameButton(); });
    heading(w, "Waiting for friends…", {180, 40, 720, 120}, theme::kHeadingSize);
    int k = layout.roomCodeIndex[i];
    Image* codeBox = card(w, indexed("RoomCodeText", size_t(k)), Color(255, 255, 255, 245), 40);
    codeBox->raycastTarget = false;
    place(&codeBox->gameObject(), {240, 190, 600, 260});
    Text* cap = label(&codeBox->gameObject(), "Caption", "Room code", theme::kSmallSize, theme::kTextMuted, true);
    place(&cap->gameObject(), {0, 20, 600, 60});
    Text* digits = label(&codeBox->gameObject(), "Code", "----", 110, theme::kPurple, true);
    place(&digits->gameObject(), {0, 80, 600, 160});
    lobby->RoomCodeText[k] = Ref<GameObject>(&codeBox->gameObject());
    Text* share = label(w, "Hint", "Share the code. The game starts when " + std::to_string(count) + " players are in.",
                        theme::kSmallSize, Color(255, 255, 255, 220));
    place(&share->gameObject(), {90, 470, 900, 90});
    Text* me = playerSlot(w, layout.ticTacToe() ? "LocalPlayerName" : indexed(layout.prefix + "PlayerWithFriendsLocalPlayerName", i),
                          "avatar_guest", "", {140, 600, 800, 160});
    if (!layout.ticTacToe()) {
      out.screens.friendsLocalName.push_back(Ref<Text>(me));
      out.screens.friendsSlots.push_back(opponentSlots(w, layout.prefix, "PlayerWithFriends", count, 790));
    } else {
      // The waiting screen shows the same names as the mode panel.
      me->gameObject().parent()->addComponent<nicknamecontroller1>()->TextBOX = Ref<Text>(me);
    }
    waitingBack(w);
    out.menuPanels.friendWaiting.push_back(Ref<GameObject>(w));
    out.screens.waiting.push_back(Ref<GameObject>(w));
    w->setActive(false);
  }
  mode->setActive(false);
  pg->setActive(false);
}

void buildNoPlayersPanel(GameObject* dialogs, MainMenu1* menu) {
  Image* s = scrim(dialogs, "NoOnePlayerLivePanel");
  GameObject* p = &s->gameObject();
  Image* c = card(p, "Card");
  anchorAt(&c->gameObject(), {0.5f, 0.5f}, {900, 700});
  c->gameObject().addComponent<Appear>();
  Text* t = label(&c->gameObject(), "Title", "Nobody is here yet", theme::kHeadingSize, theme::kTextDark, true);
  place(&t->gameObject(), {40, 40, 820, 90});
  Image* robot = picture(&c->gameObject(), "Robot", "glyph_robot", theme::kPurple);
  place(&robot->gameObject(), {370, 150, 160, 160});
  Text* m = label(&c->gameObject(), "Message", "No players were found in time. Play against the computer instead?",
                  theme::kBodySize, theme::kTextMuted);
  place(&m->gameObject(), {60, 320, 780, 140});
  NoOnePlayerIsLiveSetting* setting = p->addComponent<NoOnePlayerIsLiveSetting>();
  setting->menu = Ref<MainMenu1>(menu);
  Button* yes = button(&c->gameObject(), "ClickOnYes", "Yes, play", ButtonStyle::green(), "glyph_robot");
  place(&yes->gameObject(), {60, 510, 480, 140});
  yes->onClick.subscribe([setting] { setting->ClickOnYes(); });
  Button* no = button(&c->gameObject(), "ClickOnNo", "No", ButtonStyle::grey());
  place(&no->gameObject(), {570, 510, 270, 140});
  no->onClick.subscribe([setting] { setting->ClickOnNo(); });
  menu->NoOnePlayerLivePanel = Ref<GameObject>(p);
  p->setActive(false);
}

void contribute(App& app, MenuSceneParts& parts) {
  MainMenu1* menu = parts.menu;
  NetworkManager1* lobby = parts.controllers->addComponent<NetworkManager1>();
  OnlineMenu* online = parts.controllers->addComponent<OnlineMenu>();
  online->menu = Ref<MainMenu1>(menu);
  online->lobby = Ref<NetworkManager1>(lobby);

  GameObject* root = canvas(app.world(), "OnlineCanvas", 5);
  GameObject* safe = node(root, "SafeArea");
  safe->addComponent<SafeArea>();
  for (auto& layout : onlineLayouts()) {
    Built built;
    buildOnlinePage(safe, menu, online, layout, built);
    buildFriendsPage(safe, menu, online, lobby, layout, built);
    online->panels[layout.game] = built.menuPanels;
    lobby->screens[layout.game] = built.screens;
  }
  // The label whose text becomes the network nickname: the display name, kept current.
  Text* nick = label(safe, "UsernameName", "", theme::kSmallSize, Color(255, 255, 255, 0));
  place(&nick->gameObject(), {0, 0, 10, 10});
  nick->gameObject().addComponent<nicknamecontroller1>()->TextBOX = Ref<Text>(nick);
  lobby->UsernameName = Ref<Text>(nick);

  // The no-internet banner, above every screen.
  Image* banner = image(parts.dialogs, "InternetIssue", theme::kRed);
  banner->gradientBottom = theme::kRedDark;
  banner->cornerRadius = theme::kPillRadius;
  banner->raycastTarget = false;
  place(&banner->gameObject(), {140, 200, 800, 110});
  Image* wifi = picture(&banner->gameObject(), "Icon", "glyph_wifi_off");
  place(&wifi->gameObject(), {30, 15, 80, 80});
  Text* bt = label(&banner->gameObject(), "Text", "No internet connection", theme::kBodySize, theme::kTextOnDark, true);
  place(&bt->gameObject(), {120, 0, 650, 110});
  lobby->InternetIssue = Ref<GameObject>(&banner->gameObject());
  banner->gameObject().setActive(false);

  buildNoPlayersPanel(parts.dialogs, menu);

  // The mode panels' online buttons.
  for (auto& [game, panel] : parts.modePanels) {
    if (GameObject* b = panel->find("OnClickPlayerWithOnline"))
      b->getComponent<Button>()->onClick.subscribe([online] { online->OnClickPlayerWithOnline(); });
    if (GameObject* b = panel->find("OnClickPlayWithFriendButton"))
      b->getComponent<Button>()->onClick.subscribe([online] { online->OnClickPlayWithFriendButton(); });
  }
}

}  // namespace

void registerOnlineMenu() { addMenuContribution("online", contribute); }

}  // namespace zx

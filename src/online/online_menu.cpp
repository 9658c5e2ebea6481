/*
 * Takes the player from the menu into an online match, by random search or through a friend room
 * with a code. Opening a page starts the connection and records the mode. The play and create
 * buttons then check player count and coins, show a waiting screen, and either start at once or
 * leave a request for onConnectedToMaster. Failures arrive as signals that retry, create a room or
 * reload the menu. Meanwhile the fixed step runs the search countdown, and the menu's frame
 * callback lets the master close a full room. Game and player count are read from MainMenu1, so
 * its GameName must be set first.
 */
#include "online/online_menu.h"

#include <cstdio>
#include <utility>

#include "ads/ads_demo.h"
#include "online/dummy_player.h"
#include "online/network_manager.h"
#include "online/online_layouts.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/net/room_client.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "shell/audio_manager.h"
#include "shell/main_menu.h"
#include "shell/player_profile.h"
#include "shell/scene_names.h"

namespace zx {

namespace {
// A null reference counts as hidden, and so does an object that is switched on under a parent that
// is off.
bool shown(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }
}  // namespace

// These callbacks are not taken back in onDisable, so the menu can still reach this component
// while it is disabled; only the room signals stop then.
void OnlineMenu::awake() {
  if (MainMenu1* m = menu.get()) {
    m->gameSelectModeClicked = [this] { GameSelectModeClicked(); };
    m->onlineFrame = [this] { checkFullRoom(); };
    m->startDummyOpponent = [this] { dummyOpponent(app()).begin(); };
  }
}

void OnlineMenu::onEnable() {
  net::RoomClient& rooms = app().rooms();
  subscriptions_.push_back(rooms.connectedToMaster.connect([this] { onConnectedToMaster(); }));
  subscriptions_.push_back(rooms.joinRandomFailed.connect([this](const net::Failure& f) { onJoinRandomFailed(f); }));
  subscriptions_.push_back(rooms.createRoomFailed.connect([this](const net::Failure& f) { onCreateRoomFailed(f); }));
}

void OnlineMenu::onDisable() {
  subscriptions_.clear();
}

void OnlineMenu::playClick() {
  if (auto* a = AudioManager::instance(app())) a->Play("AllButtonClick");
}

// Uses find rather than operator[], so asking for an unknown game adds no empty entry to the map.
OnlineMenu::Panels* OnlineMenu::panelsOf(const std::string& game) {
  auto it = panels.find(game);
  return it == panels.end() ? nullptr : &it->second;
}

// Only tests the balance and takes nothing from it. A missing profile counts as too few coins; a
// balance equal to the fee is enough.
bool OnlineMenu::enoughCoins() {
  auto* profile = PlayerFabManager::instance(app());
  if (profile && profile->GetCoins() >= PlayerFabManager::kEntryFee) return true;
  if (menu) show(menu->NotenoughcoinsPanel, true);
  return false;
}

void OnlineMenu::onConnectedToMaster() {
  logLine("Connected to Master");
  app().rooms().automaticallySyncScene = true;
  app().rooms().joinLobby();
  // Only while its screen is still up: the player may have backed out meanwhile.
  PendingRequest pending = std::exchange(onceConnected_, {});
  // The request was moved out of onceConnected_ before this call, so a later reconnect cannot run
  // it a second time. If its screen is gone, it is dropped for good.
  if (pending.start && shown(pending.screen)) pending.start();
}

void OnlineMenu::openOnlinePage(const std::string& mode) {
  MainMenu1* m = menu.get();
  NetworkManager1* l = lobby.get();
  if (!m || !l) return;
  app().rooms().connect(kGameVersion);
  l->PlayerMode = "MultiPlayer";
  l->PlayerMultiplayerMode = mode;
  // Stored so that GameSelectModeClicked can reopen the same kind of page later.
  app().prefs().setString("PlayerMultiplayerMode", mode);
  Panels* p = panelsOf(m->GameName);
  if (!p) return;
  // The online page takes the place of the mode panel it was opened from.
  show(m->GamePlayMode, false);
  const Ref<GameObject>& page = mode == "PlayOnline" ? p->online : p->friends;
  show(page, true);
  // The page's first child is its mode panel, which the scene builder leaves inactive; activating
  // the page alone would show only the backdrop.
  if (page && page->childCount() > 0) page->child(0)->setActive(true);
}

void OnlineMenu::closePage(GameObject* page) {
  // Without this, a connection that completes later would still find the old request. The
  // connection itself stays open.
  onceConnected_ = {};
  if (page) page->setActive(false);
  if (MainMenu1* m = menu.get()) show(m->GamePlayMode, true);
}

void OnlineMenu::OnClickPlayerWithOnline() { openOnlinePage("PlayOnline"); }
void OnlineMenu::OnClickPlayWithFriendButton() { openOnlinePage("PlayerWithFriends"); }

void OnlineMenu::OnclickPlayButton() {
  MainMenu1* m = menu.get();
  if (!m) return;
  logLine("OnclickPlayButon() Function called... ");
  // Each tap gets the full number of tries again, whatever an earlier search used up.
  m->JoinRandomRoomCount = 0;
  const OnlineLayout* layout = onlineLayoutFor(m->GameName);
  Panels* p = panelsOf(m->GameName);
  if (!layout || !p) return;
  int index = layout->indexOf(m->TotalNumberOfPlayers);
  if (index < 0) return;  // a count the game does not offer
  if (!enoughCoins()) return;
  // Must come before the request is stored or run: onConnectedToMaster starts a pending search
  // only if this screen is visible. The index fits because the builder adds one searching screen
  // per offered count, in the same order.
  show(p->searching[size_t(index)], true);
  // A tap while the page is still connecting starts the search as soon as the service answers; meanwhile
  // the search screen counts down as usual, so a service that never answers ends in the fallback.
  if (app().rooms().isConnectedAndReady())
    PlayOnlineJoinRandomRoom();
  else
    onceConnected_ = {p->searching[size_t(index)], [this] { PlayOnlineJoinRandomRoom(); }};
}

void OnlineMenu::PlayOnlineJoinRandomRoom() {
  MainMenu1* m = menu.get();
  if (!m) return;
  m->JoinRandomRoomCount += 1;
  // The keys and value types have to stay the same as the properties CreateRoom sets, or searching
  // players would not find those rooms.
  net::Table expected{{"gn", net::Value(m->GameName)}, {"tp", net::Value::int32(m->TotalNumberOfPlayers)}};
  app().rooms().joinRandomRoom(expected, m->TotalNumberOfPlayers);
}

Routine OnlineMenu::DelayPlayOnlineJoinRandomRoom() {
  co_await waitSeconds(2);
  PlayOnlineJoinRandomRoom();
}

void OnlineMenu::onJoinRandomFailed(const net::Failure&) {
  MainMenu1* m = menu.get();
  if (!m) return;
  // The counter is raised before each try, so failures at 1, 2 and 3 each lead to another try
  // after the delay, and the failure at 4 creates a room.
  if (m->JoinRandomRoomCount <= 3)
    startRoutine(DelayPlayOnlineJoinRandomRoom());
  else if (!m->GameName.empty())
    CreateRoom();
}

void OnlineMenu::CreateRoom() {
  MainMenu1* m = menu.get();
  if (!m) return;
  net::RoomOptions o;
  o.visible = true;
  o.open = true;
  o.maxPlayers = m->TotalNumberOfPlayers;
  o.customProperties = {{"gn", net::Value(m->GameName)}, {"tp", net::Value::int32(m->TotalNumberOfPlayers)}};
  o.propertiesListedInLobby = {"gn", "tp"};
  o.playerTtlMs = kPlayerTtlMs;
  // The "Room" prefix keeps these names apart from friend rooms, which are named by their bare
  // digits.
  app().rooms().createRoom("Room" + std::to_string(app().random().range(1000, 10000)), o);
}

// Serves random and friend rooms alike, since both are made through createRoom.
void OnlineMenu::onCreateRoomFailed(const net::Failure& f) {
  logLine("create room failed: " + f.reason);
  app().rooms().disconnect();
  app().scenes().load(scene::kMainMenu);
}

void OnlineMenu::fixedUpdate() { PlayOnlinewaitingforPlayer(); }

void OnlineMenu::PlayOnlinewaitingforPlayer() {
  MainMenu1* m = menu.get();
  NetworkManager1* l = lobby.get();
  if (!m || !l) return;
  const OnlineLayout* layout = onlineLayoutFor(m->GameName);
  Panels* p = panelsOf(m->GameName);
  if (!layout || !p) return;
  bool anyShown = false;
  for (size_t i = 0; i < p->searching.size(); ++i) {
    if (!shown(p->searching[i])) continue;
    anyShown = true;
    // Caps the starting value: the idle value of 1 set below drops to Seconds on the first visible
    // step, provided Seconds is not above 1.
    if (m->WaitingTime >= m->Seconds) m->WaitingTime = m->Seconds;
    bool pair = layout->counts[i] == 2;  // two-player searches (tic-tac-toe's too) always count down
    // The wait lasts Seconds / time in real seconds. With Seconds 0.2 and time 0.01, for example,
    // a 0.02 s step takes off 0.0002, so zero comes after about 1000 steps, or 20 s. Larger
    // searches stop just below zero.
    if (pair || m->WaitingTime >= 0) m->WaitingTime -= float(m->time * app().time().fixedDeltaTime());
    if (i < p->timers.size() && p->timers[i]) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%.2f", std::max(0.0f, m->WaitingTime));
      p->timers[i]->text = buf;
    }
    // PlayersISConeteced holds the fallback back once it is set. Otherwise this block runs again
    // on each step while the screen stays visible, so what it calls must tolerate repetition; the
    // two connection checks skip leaving and disconnecting once those have taken effect.
    if (m->WaitingTime <= 0 && !l->PlayersISConeteced) {
      net::RoomClient& rooms = app().rooms();
      if (rooms.inRoom()) rooms.leaveRoom();
      if (rooms.isConnected()) rooms.disconnect();
      if (pair)
        m->CallCoumputerGame();
      else
        show(m->NoOnePlayerLivePanel, true);
    }
  }
  // Rearms the countdown for the next search as soon as no searching screen is visible.
  if (!anyShown) m->WaitingTime = 1;
}

void OnlineMenu::checkFullRoom() {
  MainMenu1* m = menu.get();
  net::RoomClient& rooms = app().rooms();
  // The flag makes this a one-time action, although the check runs every frame. The mode is not
  // consulted, so a friend room that fills up starts loading too.
  if (!m || !rooms.isMasterClient() || m->isLoadingBarCalledByMaster) return;
  net::Room* room = rooms.currentRoom();
  if (!room || room->maxPlayers() <= 0 || room->playerCount() != room->maxPlayers()) return;
  // Closed and hidden before the loading screen, so nobody else can join the full room.
  room->setVisible(false);
  room->setOpen(false);
  m->isLoadingBarCalledByMaster = true;
  show(m->LoadingPanel, true);
}

void OnlineMenu::OnclickNextButton() {
  MainMenu1* m = menu.get();
  if (!m) return;
  const OnlineLayout* layout = onlineLayoutFor(m->GameName);
  Panels* p = panelsOf(m->GameName);
  if (!layout || !p) return;
  int index = layout->indexOf(m->TotalNumberOfPlayers);
  if (index < 0) return;
  if (!enoughCoins()) return;
  show(p->friendWaiting[size_t(index)], true);
  if (app().rooms().isConnectedAndReady())
    OnNextButtonClicked();
  else
    onceConnected_ = {p->friendWaiting[size_t(index)], [this] { OnNextButtonClicked(); }};
}

void OnlineMenu::OnNextButtonClicked() {
  MainMenu1* m = menu.get();
  NetworkManager1* l = lobby.get();
  if (!m || !l || !app().rooms().isConnectedAndReady()) return;
  playClick();
  if (l->PlayerMultiplayerMode != "PlayerWithFriends") return;
  // The code doubles as the room's name, which is how OnCheckJoinRoomButton reaches it through
  // joinRoom. Unlike CreateRoom, this sets neither "gn" nor "tp", the properties a random search
  // asks for.
  m->roomCode = app().random().range(1000, 9999);
  l->roomCode = std::to_string(m->roomCode);
  net::RoomOptions o;
  o.maxPlayers = m->TotalNumberOfPlayers;
  o.playerTtlMs = kPlayerTtlMs;
  app().rooms().createRoom(l->roomCode, o);
}

void OnlineMenu::OnCheckJoinRoomButton() {
  MainMenu1* m = menu.get();
  NetworkManager1* l = lobby.get();
  if (!m || !l) return;
  logLine("Join Button Clicked... Total Number of Players: " + std::to_string(l->TotalNumberOfPlayers));
  for (auto& layout : onlineLayouts()) {
    auto s = l->screens.find(layout.game);
    Panels* p = panelsOf(layout.game);
    // The game is recognised by whose friends panel is visible, not by GameName.
    if (s == l->screens.end() || !p || !shown(s->second.friendsModePanel)) continue;
    std::string code = s->second.joinInput ? s->second.joinInput->text : "";
    if (!enoughCoins()) return;
    // The count only selects which waiting screen to show; the room that is joined depends on the
    // code alone.
    int count = layout.joinCountFromLobby ? l->TotalNumberOfPlayers : m->TotalNumberOfPlayers;
    int index = layout.indexOf(count);
    if (index < 0) return;
    const Ref<GameObject>& waiting = p->friendWaiting[size_t(index)];
    show(waiting, true);
    // The joiner does not get the creator's part of the waiting screen (bingo keeps it).
    if (waiting && waiting->childCount() > 0 && !layout.joinerKeepsHostArea) waiting->child(0)->setActive(false);
    app().rooms().joinRoom(code);
    return;
  }
}

void OnlineMenu::OnClickStratGameButton() {
  MainMenu1* m = menu.get();
  NetworkManager1* l = lobby.get();
  const net::Room* room = app().rooms().currentRoom();
  if (!m || !l || !room) return;
  // Having enough players is not sufficient: the lobby must also have set its connected flag for
  // friend games.
  if (room->playerCount() >= m->TotalNumberOfPlayers && l->PlayerISConectedPlayWithFriends) {
    if (m->adsDemo) m->adsDemo->HideBanner();
    show(m->LoadingPanel, true);
  }
}

void OnlineMenu::GameSelectModeClicked() {
  MainMenu1* m = menu.get();
  NetworkManager1* l = lobby.get();
  if (!m || !l) return;
  std::string mode = app().prefs().getString("PlayerMultiplayerMode");
  if (mode != "PlayOnline" && mode != "PlayerWithFriends") return;
  std::string game = app().prefs().getString("GameName");
  // Both controllers need the game before openOnlinePage, which looks up the panels by the menu's
  // GameName.
  m->GameName = game;
  l->GameName = game;
  openOnlinePage(mode);
}

}  // namespace zx

/*
 * Runs the menu's lobby pages by polling: every frame update() passes on the nickname, rewrites
 * the names on the visible pages and switches the no-internet sign. The room code is the
 * exception, shown once when the joinedRoom signal arrives. OnlineLayout says which page serves
 * which player count, and `screens` holds the matching widgets, paired by index. The inherited
 * lobby values steer it: GameName picks the layout and PlayerMode must be "MultiPlayer" for names
 * to be filled.
 */
#include "online/network_manager.h"

#include "online/online_layouts.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/core/single_instance.h"
#include "platform/net/room_client.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "shell/audio_manager.h"
#include "shell/main_menu.h"
#include "shell/user_name.h"

namespace zx {

NetworkManager1* NetworkManager1::instance(App& app) { return instanceOf<NetworkManager1>(app).get(); }
NetworkManager1* NetworkManager1::instance() { return currentInstance<NetworkManager1>(); }

void NetworkManager1::awake() {
  // An instance that fails the claim stops here, so it does not replace the live one as the lobby
  // choice.
  if (!claimSingleInstance(this, false)) return;
  setCurrentLobbyChoice(app(), this);
}

void NetworkManager1::onDestroy() {
  // Only the registered instance clears the choice; a duplicate being destroyed must leave the
  // live one's in place.
  if (instanceOf<NetworkManager1>(app()).get() == this) setCurrentLobbyChoice(app(), nullptr);
}

void NetworkManager1::start() {
  TotalNumberOfPlayers = 2;
  TotalQuestions = 10;
  TimePerQuestion = 10;
  app().prefs().setInt("TotalQuestions", 10);
  app().prefs().setFloat("TimePerQuestion", 10.0f);
}

void NetworkManager1::onEnable() {
  // The callback captures `this`, so the subscription is kept in joined_ and dropped in onDisable;
  // a disabled controller no longer reacts to joins.
  joined_ = app().rooms().joinedRoom.connect([this] { DisplayPlayerWaitingArea(); });
}

void NetworkManager1::onDisable() { joined_.reset(); }

void NetworkManager1::playClick() {
  if (auto* a = AudioManager::instance(app())) a->Play("AllButtonClick");
}

void NetworkManager1::update() {
  net::RoomClient& rooms = app().rooms();
  if (rooms.isConnectedAndReady() && UsernameName) rooms.setNickname(UsernameName->text);
  // Connected or not yet: the pages show the player's own place with the player's name from the start.
  SetNameofUserNameandOpponentPlayersName();
  bool offline = !app().internetReachable();
  // Logged when the connection goes, not on every frame it stays gone.
  if (offline && !internetWasMissing_) logLine("Error. Check internet connection!");
  internetWasMissing_ = offline;
  if (InternetIssue) InternetIssue->setActive(offline);
}

void NetworkManager1::fillLayout(const std::vector<Ref<ui::Text>>& localNames,
                                 const std::vector<std::vector<Ref<ui::Text>>>& slots,
                                 const std::vector<Ref<GameObject>>& panels, const std::vector<int>& counts,
                                 bool friends) {
  net::RoomClient& rooms = app().rooms();
  const net::Room* room = rooms.currentRoom();
  // Outside a room n is 0 and `first` is null: the local name is still written, but no opponents.
  int n = room ? room->playerCount() : 0;
  // Each device lists the others in the room's circular order, starting after itself.
  const net::Player* first = room ? room->nextPlayer(rooms.localActorNumber()) : nullptr;
  for (size_t i = 0; i < panels.size() && i < counts.size(); ++i) {
    // Only the page on screen is filled, so a hidden page for another player count cannot report a
    // complete room.
    if (!panels[i] || !panels[i]->activeInHierarchy()) continue;
    // Before the service has the nickname (still connecting), the player's own name all the same.
    if (i < localNames.size() && localNames[i])
      localNames[i]->text = rooms.nickname().empty() ? displayName(app()) : rooms.nickname();
    const net::Player* next = first;
    // A page for counts[i] players has counts[i] - 1 opponent slots, and the room offers n - 1
    // others. With 4 places and 3 players, k takes 0 and 1 and the third slot is left as it is.
    // The k + 1 < n test also stops a lone player from being listed as an opponent.
    for (int k = 0; k < counts[i] - 1 && k + 1 < n && next; ++k) {
      if (i < slots.size() && size_t(k) < slots[i].size() && slots[i][size_t(k)]) slots[i][size_t(k)]->text = next->nickname;
      next = room->nextPlayer(next->actorNumber);
    }
    // Same as n >= counts[i]: a page for 4 reports at the fourth player. The flag is only raised
    // here, not lowered when the count drops.
    if (n > counts[i] - 1) (friends ? PlayerISConectedPlayWithFriends : PlayersISConeteced) = true;
  }
}

// PlayerMultiplayerMode is set by the menu's online half when it opens the online or the friends page.
void NetworkManager1::SetNameofUserNameandOpponentPlayersName() {
  if (PlayerMode != "MultiPlayer") return;
  const OnlineLayout* layout = onlineLayoutFor(GameName);
  if (!layout) return;
  auto it = screens.find(layout->game);
  if (it == screens.end()) return;
  Screens& s = it->second;
  // Each mode panel is passed as a list of one, so just counts[0] and the first entries of the
  // names and slots are used.
  if (layout->namesOnModePanel) {
    // Tic-tac-toe's layouts are its two mode panels.
    fillLayout(s.onlineLocalName, s.onlineSlots, {s.onlineModePanel}, layout->counts, false);
    fillLayout(s.friendsLocalName, s.friendsSlots, {s.friendsModePanel}, layout->counts, true);
  } else {
    fillLayout(s.onlineLocalName, s.onlineSlots, s.searching, layout->counts, false);
    fillLayout(s.friendsLocalName, s.friendsSlots, s.waiting, layout->counts, true);
  }
}

void NetworkManager1::DisplayPlayerWaitingArea() {
  logLine("OnJoinedRoom() function called... ");
  bool master = app().rooms().isMasterClient();
  const MenuChoice& menu = menuChoice(app());
  for (auto& layout : onlineLayouts()) {
    auto it = screens.find(layout.game);
    if (it == screens.end()) continue;
    // Every game's waiting pages are tried, and the active one is picked by activeInHierarchy. The
    // page must therefore be open before the join signal arrives.
    for (size_t i = 0; i < it->second.waiting.size() && i < layout.roomCodeIndex.size(); ++i) {
      const Ref<GameObject>& panel = it->second.waiting[i];
      if (!panel || !panel->activeInHierarchy()) continue;
      // The index is not checked: roomCodeIndex entries must lie within the 12 elements of
      // RoomCodeText.
      GameObject* display = RoomCodeText[layout.roomCodeIndex[i]].get();
      if (!display) continue;
      // Only the friend who created the room sees the code to pass on.
      display->setActive(master);
      if (master)
        if (GameObject* codeLabel = display->child(1))
          if (auto* t = codeLabel->getComponent<ui::Text>()) t->text = std::to_string(menu.roomCode);
    }
  }
}

void NetworkManager1::OnJoinButtonClickedInJoinRoomScreen() {
  playClick();
  const OnlineLayout* layout = onlineLayoutFor(GameName);
  if (!layout) return;
  // A game with no entry gets an empty one here, with its Refs unset; the checks below then skip
  // its pages.
  Screens& s = screens[layout->game];
  std::string code = s.joinInput ? s.joinInput->text : "";
  app().rooms().joinRoom(code);
  // The join request has gone out whatever was typed; this comparison decides only whether the
  // waiting page opens.
  if (code == roomCode) {
    if (layout->namesOnModePanel) {
      if (s.friendsModePanel) s.friendsModePanel->setActive(true);
    } else {
      // With counts {2, 3, 4} and 3 players the index is 1, so waiting[1] opens. A count the game
      // lacks gives -1 and opens nothing.
      int index = layout->indexOf(TotalNumberOfPlayers);
      if (index >= 0 && size_t(index) < s.waiting.size() && s.waiting[size_t(index)]) s.waiting[size_t(index)]->setActive(true);
    }
  }
}

void NetworkManager1::OnSinglePlayerButtonPressed() {
  playClick();
  startRoutine(ProcessOnSinglePlayerButtonPressed());
}

Routine NetworkManager1::ProcessOnSinglePlayerButtonPressed() {
  // The mode changes half a second after the click; until then update() still sees the old
  // PlayerMode and goes on filling names.
  co_await waitSeconds(0.5);
  PlayerMode = "SinglePlayer";
  app().prefs().setString("PlayerMode", "SinglePlayer");
}

void NetworkManager1::QuitGame() {
  playClick();
  app().quit();
}

}  // namespace zx

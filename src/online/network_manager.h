#pragma once
// The lobby controller of the menu: while a player searches for or waits in a room it fills the waiting
// screens (the local name, the others as they arrive, the room code for the friend who created the
// room), reports when the room is complete, sets the network nickname and shows the no-internet
// indicator. Its plain values (game, mode, player count) stay readable in the game scene (lobbyChoice).
#include <map>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/signal.h"
#include "shell/menu_state.h"

namespace zx {

namespace ui {
class Text;
class InputField;
}  // namespace ui
struct OnlineLayout;

class NetworkManager1 : public Component, public LobbyChoice {
 public:
  static NetworkManager1* instance(App& app);
  // The same for the app whose frame is running (tests and tools poking at an app between frames).
  static NetworkManager1* instance();

  // One game's screens as the lobby controller sees them.
  struct Screens {
    Ref<GameObject> onlineModePanel, friendsModePanel;
    Ref<ui::InputField> joinInput;
    std::vector<Ref<GameObject>> searching;           // PlaySearchingModePanel[i]
    std::vector<Ref<ui::Text>> onlineLocalName;       // PlayerOnlineLocalPlayerName[i]
    std::vector<std::vector<Ref<ui::Text>>> onlineSlots;  // opponent slots per layout
    std::vector<Ref<GameObject>> waiting;             // PlayWaitingModePanels[i]
    std::vector<Ref<ui::Text>> friendsLocalName;      // PlayerWithFriendsLocalPlayerName[i]
    std::vector<std::vector<Ref<ui::Text>>> friendsSlots;
  };

  Ref<GameObject> InternetIssue;
  Ref<ui::Text> UsernameName;
  std::map<std::string, Screens> screens;  // by game name
  Ref<GameObject> RoomCodeText[12];

  void SetNameofUserNameandOpponentPlayersName();
  void DisplayPlayerWaitingArea();
  void OnJoinButtonClickedInJoinRoomScreen();
  void OnSinglePlayerButtonPressed();
  void OnMultiplayerButtonClicked() { playClick(); }
  void OnJoinButtonClickedInGameRoomScreen() { playClick(); }
  void OnCloseButtonClickedInNoRoomScreen() { playClick(); }
  void OnBackButtonClicked() { playClick(); }
  void QuitGame();

  void awake() override;
  void start() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;
  void onDestroy() override;

 private:
  Routine ProcessOnSinglePlayerButtonPressed();
  void playClick();
  void fillLayout(const std::vector<Ref<ui::Text>>& localNames, const std::vector<std::vector<Ref<ui::Text>>>& slots,
                  const std::vector<Ref<GameObject>>& panels, const std::vector<int>& counts, bool friends);
  Subscription joined_;
  bool internetWasMissing_ = false;
};

}  // namespace zx

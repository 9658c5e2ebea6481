#pragma once
// The online half of the menu controller: connecting, the random search (four tries 2 s apart, then a
// room of one's own), the search countdown and its dummy-opponent fallback, friend rooms by code, and
// the start of a full room by its master. It sits beside MainMenu1 and works on the same choice.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/signal.h"

namespace zx {

namespace ui {
class Text;
}
namespace net {
struct Failure;
}
class MainMenu1;
class NetworkManager1;
struct OnlineLayout;

class OnlineMenu : public Component {
 public:
  static constexpr const char* kGameVersion = "0.1";
  // How long a room keeps the place of a player whose connection is lost, so that they can come back
  // into the game (see player_departures.h); random and friend rooms alike.
  static constexpr int kPlayerTtlMs = 20000;

  // The menu's panels of one game.
  struct Panels {
    Ref<GameObject> online, friends;                 // RPSGamePlayWithOnlinePanel, RPSGamePlayWithFriendsPanel
    std::vector<Ref<GameObject>> searching;          // RPSTwoPlayerMode, RPSThreePlayerMode
    std::vector<Ref<ui::Text>> timers;               // Sarchingfor_2_PlayerTimer …
    std::vector<Ref<GameObject>> friendWaiting;      // RPSTwoPlaywithfriendMode …
  };

  Ref<MainMenu1> menu;
  Ref<NetworkManager1> lobby;
  std::map<std::string, Panels> panels;  // by game name

  void OnClickPlayerWithOnline();
  void OnClickPlayWithFriendButton();
  // OnclickPlayButton, OnclickNextButton and OnClickStratGameButton are kept as spelled: saved games, room messages, other players' devices and automation use these names.
  void OnclickPlayButton();
  void OnclickNextButton();
  void OnNextButtonClicked();
  void OnCheckJoinRoomButton();
  void OnClickStratGameButton();
  void PlayOnlineJoinRandomRoom();
  void CreateRoom();
  void GameSelectModeClicked();
  // Back from an online or friends page to the game's mode panel.
  void closePage(GameObject* page);

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void fixedUpdate() override;

  // The per-frame full-room check (run by the menu controller's frame).
  void checkFullRoom();

 private:
  Routine DelayPlayOnlineJoinRandomRoom();
  void onConnectedToMaster();
  void onJoinRandomFailed(const net::Failure& f);
  void onCreateRoomFailed(const net::Failure& f);
  void openOnlinePage(const std::string& mode);
  void PlayOnlinewaitingforPlayer();
  bool enoughCoins();
  void playClick();
  Panels* panelsOf(const std::string& game);
  std::vector<Subscription> subscriptions_;
  // What the player asked for before the page's connection was ready (the search or the friend room), with
  // the screen it shows meanwhile.
  struct PendingRequest {
    Ref<GameObject> screen;
    std::function<void()> start;
  };
  PendingRequest onceConnected_;
};

}  // namespace zx

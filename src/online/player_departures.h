#pragma once
// What an online game does when a player leaves it or loses the connection, the same in every game.
//
// Gone and away. A player who leaves the room, or whose connection stays lost past the room's player
// time to live (the service then drops them from the room), is gone; a player whose connection is lost
// for now is away, and every other device shows "Waiting for <name>…" until they are back or gone. While
// two or more players remain the game goes on among them by its own rules (its turns skip players who are
// gone; an away player simply does not move, or the game pauses its clocks for them); when the master
// leaves or is away, the device the service makes master takes over the master's duties from the room
// state. Each remaining device shows the banner "<name> left the game" for a player gone. When only this
// device's player remains, the panel "Everyone else left – your entry fee is refunded" comes up with the
// way back to the menu.
//
// This device's connection. When it is lost, "Connection lost – reconnecting…" covers the game at once and
// takes every tap (moves are held), while the room client takes the place back (room_client.h). The room
// reads as none meanwhile: the game stops its clocks and sends nothing. Back in the room, the game picks
// up from the room as the service holds it now (its properties and players, then its cached events);
// events raised meanwhile are lost. Players who went meanwhile are reported gone, and a device that is
// the master now is told so. When the place cannot be taken back (the room is gone, the time ran out),
// or the service closed the connection for good, the panel "ConnectionLostPanel" says so and leads back
// to the menu.
//
// The refund rule: the 500-coin entry fee is paid back once, on each device whose game ends before its
// results can be had: the device that lost its place in the room (it could not take it back, or the
// service closed the connection), and the device left alone when everyone else is gone (which is how a
// device that stayed learns that a lost player will not come back). A device that reaches the results is
// paid by them alone, and a player who leaves a game by its menu button forfeits the fee. One flag per
// game played keeps it to once (entryFeeRefunded: the results screen reads it and pays nothing more).
//
// A game scene adds the component (addPlayerDepartures, departure_screens.h builds its banners, cover and
// panels) and implements the listener; the component decides, keeps the record of who is gone and who is
// away, and tells the game what happened.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/signal.h"
#include "platform/net/room_types.h"

namespace zx {

namespace ui {
class Text;
}

// What a game does about departures and lost connections. Every callback runs on the main thread from
// the room client's dispatch, after the component has updated its record.
class DepartureListener {
 public:
  virtual ~DepartureListener() = default;
  // `player` is gone: the room no longer lists them. Called before OnMasterDutiesTakenOver when the
  // master left, and before OnLeftAlone when they were the last other player.
  virtual void OnPlayerGone(const net::Player& player) { (void)player; }
  // This device has become the room's master while the game runs (the master left or lost its
  // connection), or is the master on coming back into the room: it now does what the master does,
  // picking up from the room's properties and what the game has already sent. It may come again to a
  // device that was the master before it lost the connection: what it sent last may have been lost.
  virtual void OnMasterDutiesTakenOver() {}
  // Everyone else is gone. The panel is shown and the fee refunded already; the game stops its clocks
  // and sends nothing more.
  virtual void OnLeftAlone() {}

  // `player`'s connection is lost for now; they may come back within the room's player time to live.
  virtual void OnPlayerAway(const net::Player& player) { (void)player; }
  // A player who was in the room came back after a lost connection. What was raised while they were
  // away is lost to them, unless it was cached: the device that knows what they need (the master, as a
  // rule) sends it now, or the game keeps it in the room's properties, which they get on coming back.
  virtual void OnPlayerBack(const net::Player& player) { (void)player; }

  // This device's connection is lost and the room client is taking its place back. The cover is up and
  // takes the taps; the room reads as none: the game stops its clocks and routines and sends nothing.
  virtual void OnConnectionLost() {}
  // Back in the room. The game picks up from the room as the service holds it now: its properties and
  // players (the cached events follow in the same dispatch). Players who went meanwhile are reported by
  // OnPlayerGone after this, and OnMasterDutiesTakenOver follows when this device is the master now.
  virtual void OnRejoined() {}
  // This device's place in the room is lost for good (the room is gone, the time ran out, or the service
  // closed the connection). The panel is shown and the fee refunded already; the game stops.
  virtual void OnConnectionGivenUp() {}
};

// Whether the entry fee of the game being played was paid back (one flag per game played, cleared when
// the next game scene starts; the results screen pays nothing for a refunded game).
bool& entryFeeRefunded(App& app);

class PlayerDepartures : public Component {
 public:
  static constexpr int kRefund = 500;
  static constexpr double kBannerSeconds = 3.5;

  DepartureListener* listener = nullptr;
  // The banner (its label shows "<name> left the game") and the panel of the device left alone.
  Ref<GameObject> PlayerLeftBanner;
  Ref<ui::Text> PlayerLeftBannerText;
  Ref<GameObject> EveryoneLeftPanel;
  // The banner "Waiting for <name>…" while other players are away.
  Ref<GameObject> WaitingForPlayerBanner;
  Ref<ui::Text> WaitingForPlayerText;
  // The cover while this device reconnects, with the time its place is kept for, and the panel of a
  // device whose place is lost.
  Ref<GameObject> ReconnectingPanel;
  Ref<ui::Text> ReconnectingTimeText;
  Ref<GameObject> ConnectionLostPanel;

  // The players who are gone, by actor number, with the names they had.
  const std::map<int, std::string>& gone() const { return gone_; }
  bool isGone(int actorNumber) const { return gone_.count(actorNumber) > 0; }
  // The players whose connection is lost for now, by actor number.
  const std::set<int>& away() const { return away_; }
  bool isAway(int actorNumber) const { return away_.count(actorNumber) > 0; }
  // The name a player had when the game started (gone players included); empty for an unknown one.
  std::string nameOf(int actorNumber) const;
  // Everyone else is gone.
  bool leftAlone() const { return leftAlone_; }
  // This device is taking its place in the room back.
  bool reconnecting() const { return reconnecting_; }
  // This device's place in the room is lost for good.
  bool connectionGivenUp() const { return givenUp_; }
  // The game takes no moves and runs no clocks now: reconnecting, given up or left alone.
  bool halted() const { return reconnecting_ || givenUp_ || leftAlone_; }
  // The game has handed over to its results: later departures are the results screen's business.
  void gameOver() { over_ = true; }
  bool isGameOver() const { return over_; }

  // The panels' button: out of the room and back to the menu.
  void ClickOnMenuButton();

  static std::string bannerText(const std::string& name) { return name + " left the game"; }
  // "Waiting for Ann…", "Waiting for Ann and Bo…", "Waiting for Ann, Bo and Cy…".
  static std::string waitingText(const std::vector<std::string>& names);
  static constexpr const char* kReconnectingText = "Connection lost – reconnecting…";
  // "Your place is kept for 17 s" (whole seconds, rounded up).
  static std::string placeKeptText(int64_t msLeft);

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  void onPlayerLeft(const net::Player& player);
  void onPlayerEntered(const net::Player& player);
  void onMasterSwitched(const net::Player& master);
  void onConnectionLost(const std::string& reason);
  void onRejoined();
  void onDisconnected(const std::string& reason);
  void giveUp(const std::string& reason);
  void markGone(const net::Player& player);
  void checkAlone();
  void refundOnce();
  void showNextBanner();
  void showWaiting();
  void remember(const net::Player& player);

  std::map<int, std::string> roster_;  // everyone at the start, by actor number
  std::map<int, net::Player> known_;   // the players as last heard of (a lost connection empties the room)
  std::map<int, std::string> gone_;
  std::set<int> away_;
  std::vector<std::string> bannerQueue_;
  double bannerUntil_ = -1;
  bool started_ = false;
  bool lookedAtStart_ = false;
  bool leftAlone_ = false;
  bool over_ = false;
  bool reconnecting_ = false;
  bool givenUp_ = false;
  std::vector<Subscription> subscriptions_;
};

}  // namespace zx

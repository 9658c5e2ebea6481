#pragma once
// What an online game does when a player leaves it, the same in every game.
//
// A player who leaves the room, or whose connection stays lost past the room's player time to live (the
// service then drops them from the room), is gone; a player whose connection is only lost for now is
// not. While two or more players remain the game goes on among them: the game's turns skip players who
// are gone, and when the master leaves, the device the service makes master takes over the master's
// duties from the room state. Each remaining device shows the banner "<name> left the game". When only
// this device's player remains, the game cannot go on: the panel "Everyone else left – your entry fee is
// refunded" comes up with the way back to the menu, and the 500-coin entry fee is paid back once per game
// played (the results screen reads the same flag, so a game never pays twice).
//
// A game scene adds the component (addPlayerDepartures, departure_screens.h builds its banner and panel)
// and implements the listener; the component decides, keeps the record of who is gone, and tells the
// game what happened.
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
struct Player;
}

// What a game does about departures. Every callback runs on the main thread from the room client's
// dispatch, after the component has updated its record.
class DepartureListener {
 public:
  virtual ~DepartureListener() = default;
  // `player` is gone: the room no longer lists them. Called before OnMasterDutiesTakenOver when the
  // master left, and before OnLeftAlone when they were the last other player.
  virtual void OnPlayerGone(const net::Player& player) { (void)player; }
  // This device has become the room's master while the game runs (the master left or lost its
  // connection): it now does what the master does, picking up from the room's properties and what the
  // game has already sent.
  virtual void OnMasterDutiesTakenOver() {}
  // Everyone else is gone. The panel is shown and the fee refunded already; the game stops its clocks
  // and sends nothing more.
  virtual void OnLeftAlone() {}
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

  // The players who are gone, by actor number, with the names they had.
  const std::map<int, std::string>& gone() const { return gone_; }
  bool isGone(int actorNumber) const { return gone_.count(actorNumber) > 0; }
  // The name a player had when the game started (gone players included); empty for an unknown one.
  std::string nameOf(int actorNumber) const;
  // Everyone else is gone.
  bool leftAlone() const { return leftAlone_; }
  // The game has handed over to its results: later departures are the results screen's business.
  void gameOver() { over_ = true; }
  bool isGameOver() const { return over_; }

  // The panel's button: out of the room and back to the menu.
  void ClickOnMenuButton();

  static std::string bannerText(const std::string& name) { return name + " left the game"; }

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  void onPlayerLeft(const net::Player& player);
  void onMasterSwitched(const net::Player& master);
  void checkAlone();
  void refundOnce();
  void showNextBanner();

  std::map<int, std::string> roster_;  // everyone at the start, by actor number
  std::map<int, std::string> gone_;
  std::vector<std::string> bannerQueue_;
  double bannerUntil_ = -1;
  bool started_ = false;
  bool lookedAtStart_ = false;
  bool leftAlone_ = false;
  bool over_ = false;
  std::vector<Subscription> subscriptions_;
};

}  // namespace zx

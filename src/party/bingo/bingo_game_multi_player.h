#pragma once
// Bingo for two to four players online, "BingoGameMultiPlayer". Every player has a card of their own,
// dealt on their own device; the master calls 20 numbers, one every 4 s, from all of 1 to 75, and every
// device shows the master's calls in the master's order. Marking, scoring and the line check are the
// card's (bingo_card_controller.h). A player's game ends at their first line or the twentieth call and
// they go on to the results; a line of the master's ends the game for everyone.
//
// Each player shows their points to the others as the player property "score", and a finished game as
// "done". The calls go to the players still playing. When the master leaves (see player_departures.h),
// or when the master is one who finished, the caller is the player still playing with the lowest actor
// number: it carries on from the calls made so far, never calling a number twice.
//
// The room keeps the calls made so far, in order ("bingoCalls", written by the caller after each call).
// A player whose connection is lost stops calling and sends nothing (a player away is passed over as
// the caller); back in the room they take the calls they missed from it. When this device holds calls
// the room has not (its own last calls never got there), it writes them and sends them again; when the
// room went on with other calls meanwhile, the room's calls stand.
#include <deque>
#include <string>
#include <vector>

#include "online/player_departures.h"
#include "online/player_seats.h"
#include "party/bingo/bingo_card_controller.h"
#include "platform/core/routine.h"
#include "platform/core/signal.h"
#include "platform/net/room_types.h"

namespace zx {


class BingoGameMultiPlayer : public BingoCardController, public DepartureListener {
 public:
  static constexpr uint8_t SEND_RANDOM_NUMBER_EVENT = 0;
  static constexpr int kTotalCalls = 20;
  static constexpr double kCallSeconds = 4;
  static constexpr double kResultsDelaySeconds = 2;

  Ref<GameObject> InternetIssue;
  int RandomNumber = 0;
  int RandomNumberRcvd = 0;
  bool IsRandomNumberRcvd = false;
  Ref<GameObject> Player1, Player2, Player3;
  Ref<ui::Text> Player_text, Player1_text, Player2_text, Player3_text;

  int callsMade = 0;
  std::vector<int> calledNumbers;  // in call order

  Ref<PlayerSeats> seats;
  Ref<GameObject> LeaveDialog;
  PlayerDepartures* departures = nullptr;

  // Who calls the numbers: the master while it plays, else the player still playing with the lowest
  // actor number (0 when nobody plays).
  int callerActor() const;
  bool isCaller() const;
  // A player whose game is over (their "done" property).
  bool isDone(int actor) const;

  void SendRandomNumberToAll();
  void OnEvent(uint8_t eventCode, const net::Value& content, int senderId);
  // The leave dialog's button: out of the room and back to the menu; the fee is lost.
  void OnLeaveGameClicked();

  void OnMasterDutiesTakenOver() override;
  void OnLeftAlone() override;
  void OnConnectionLost() override;
  void OnRejoined() override;
  void OnConnectionGivenUp() override;

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

 protected:
  void onGameOver(bool byLine) override;

 private:
  // From the start, or (resume) going on with the calls made so far.
  Routine CallNumbers(bool resume);
  Routine GameOver();
  int drawCall(std::vector<int>& remaining);
  void takeCall(int number, std::vector<int>& remaining);
  void publishScore(bool done);
  void writeCalls();
  std::vector<int> roomCalls() const;
  // Takes the calls of the room this device has not; on coming back (rejoined) it also gives the room
  // the calls it has and the room has not.
  void takeCallsFromRoom(bool rejoined);
  void onRoomProperties(const net::Table& changed);
  void stop();
  // What the players' cards show now (and their name labels written).
  std::vector<SeatView> seatViews();

  Subscription eventSub_, propsSub_;
  std::vector<int> remaining_;  // the numbers not called yet, in the order they are drawn from
  std::deque<int> received_;  // calls that came before this device took them
  std::vector<int> seatActors_;
  double lastCallAt_ = 0;
  int publishedScore_ = -1;
  bool internetWasMissing_ = false;
};

}  // namespace zx

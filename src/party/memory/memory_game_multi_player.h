#pragma once
// Memory for two to four players online, "MemoryGameMultiPlayer". Everyone plays on the master's deal,
// sent as a letter sequence that every other device acknowledges; the first turn is the master's, and
// the turn passes after every second pick to the next player in the room's order (next higher actor
// number, after the highest the lowest), whether the pair matched or not. Each pick is mirrored on every
// device; each player scores only the pairs they find, by the solo game's rule. When the fifteenth pair
// is found every device hands its player's score to the results screen.
//
// A player who leaves (see player_departures.h) is skipped: a turn resting with them passes on to the
// next player still here and a card they had open turns back; a master who leaves before the deal went
// out is replaced by the new master, who deals. Everything that follows a departure is decided on every
// device from the room's list alone, so nothing needs to be sent for it.
//
// The room keeps the deal and the board (memory_online_rules.h): the master writes the deal as it sends
// it, each player acknowledges it in their own property as well, and the player on turn writes the board
// after each pick. A player whose connection is lost is waited for (the game has no clock; a turn resting
// with them waits until they are back or gone). A device that comes back takes the deal and the board
// from the room when the room holds more picks than it saw; when it holds fewer (this device's last pick
// never got there), the device writes its own board, which the others take in turn.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "online/player_departures.h"
#include "online/player_seats.h"
#include "party/memory/memory_online_rules.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/signal.h"
#include "platform/net/room_types.h"

namespace zx {

namespace ui {
class Button;
class Text;
}  // namespace ui
class MemoryCard;

class MemoryGameMultiPlayer : public Component, public DepartureListener {
 public:
  static constexpr uint8_t IDLE = 10;
  static constexpr uint8_t IN_PROCESS = 11;
  static constexpr uint8_t SEND_LETTER_SEQUENCE_EVENT = 0;
  static constexpr uint8_t SEND_LETTER_SEQUENCE_RCVD_ACK_EVENT = 1;
  static constexpr uint8_t SEND_FIRST_GUESS_INDEX_EVENT = 2;
  static constexpr uint8_t SEND_SECOND_GUESS_INDEX_EVENT = 3;
  static constexpr uint8_t SEND_GAME_STATUS_EVENT = 4;
  static constexpr uint8_t SEND_CURRENT_TURN_EVENT = 5;
  static constexpr double kDealDelay = 1.1;
  static constexpr double kStartDelay = 3;

  Ref<GameObject> InternetIssue;
  std::string letterSeqReceivedString;
  std::string letterSeqSentString;
  bool letterSeqReceivedStringAck = false;
  bool IsLetterSequenceRcvd = false;
  std::vector<std::string> memoryReference;
  int firstGuessIndexRcvd = -1;
  int secondGuessIndexRcvd = -1;
  uint8_t currentGameStatus = IDLE;
  uint8_t currentGameStatusRcvd = IN_PROCESS;
  int score = 0;
  std::string bgImg;
  std::vector<std::string> memory;
  std::vector<std::string> gameMemory;
  std::vector<Ref<ui::Button>> btns;
  bool firstGuess = false;
  bool secondGuess = false;
  int countGuess = 0;
  int countCorrectGuess = 0;
  int gameGuess = 0;
  int firstGuessIndex = -1;
  int secondGuessIndex = -1;
  std::string firstGuessMemory;
  std::string secondGuessMemory;
  std::string currentTurn;
  Ref<ui::Text> CurrentTurnText;
  int LocalPlayer = 0;   // actor numbers
  int RemotePlayer = 0;
  int TotalPlayersRcvdLetterSequence = 0;
  bool CanStartMemoryGame = false;
  Ref<GameObject> Player, Player1, Player2, Player3;
  Ref<ui::Text> Player_text, Player1_text, Player2_text, Player3_text;

  // The screen around the board.
  Ref<PlayerSeats> seats;
  Ref<GameObject> DealingPanel;  // over the board until the deal is agreed and the game begins
  Ref<ui::Text> DealingText;     // who is dealing, then "Get ready…"
  Ref<GameObject> TurnPill;      // the pill CurrentTurnText sits on
  Ref<GameObject> YourTurnBanner;
  Ref<GameObject> effects;       // the layer the pair effects rise on
  Ref<GameObject> LeaveDialog;
  Ref<GameObject> AllPairsPanel;
  Ref<ui::Text> finalScoreText;
  PlayerDepartures* departures = nullptr;

  // Who is on turn, as an actor number (0 before the first turn is known).
  int currentTurnActor() const { return turnActor_; }
  bool isMyTurn() const;
  // The pairs a player has found so far.
  int pairsOf(int actor) const;
  // The players' points as this device counts them (each device follows every pick).
  int pointsOf(int actor) const;

  void SendLetterSequence();
  void SendLetterSequenceReceivedAck();
  void SendFirstGuessIndex(int guessIndex);
  void SendSecondGuessIndex(int guessIndex);
  void SendGameStatus(uint8_t gameStatus);
  void SendCurrentTurn();
  void OnEvent(uint8_t eventCode, const net::Value& content, int senderId);
  std::string ConvertGameMemoryToLetterSequenceString() const;
  bool ConvertLetterSequenceStringToGameMemory();

  // A click on card k (read from the clicked button's name).
  void PickCard(int k);
  // The leave dialog's button: out of the room and back to the menu; the fee is lost.
  void OnLeaveGameClicked();

  void OnPlayerGone(const net::Player& player) override;
  void OnMasterDutiesTakenOver() override;
  void OnLeftAlone() override;
  void OnConnectionLost() override;
  void OnRejoined() override;
  void OnConnectionGivenUp() override;

  // The picks this device has seen so far (its own and the others').
  int picksSeen() const { return picks_; }

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  Routine DealAgreement();
  Routine StartDelay();
  Routine MatchCheck(int turn);
  Routine TurnBackSameCard(int k, int turn);
  Routine TurnBackReceived(int a, int b);
  Routine FinishGame();
  void OnCardClicked(const std::string& buttonName);
  void passTurn();
  void setTurn(int actor);
  void EndCheck();
  void showFace(int k, const std::string& face);
  bool faceDown(int k) const;
  MemoryCard* cardView(int k) const;
  // What the players' cards show now (and their name labels written).
  std::vector<SeatView> seatViews();
  std::vector<int> presentActors() const;
  // The board as this device has it, and written to the room.
  memory::BoardRecord boardRecord() const;
  void writeBoard();
  // Shows `record` as the board and takes its turn and tallies.
  void takeBoard(const memory::BoardRecord& record);
  // Takes the room's deal when this device has none (or plays a deal the room no longer has).
  bool takeDealFromRoom();
  void acknowledgeDeal();
  bool acknowledged(int actor) const;
  void onRoomProperties(const net::Table& changed);
  void stop();

  Subscription eventSub_, propsSub_;
  int turnActor_ = 0;
  int picks_ = 0;        // picks seen, as the room's board counts them
  int ownTurnSerial_ = 0;  // turnSerial_ at this device's last first pick
  int turnsPassed_ = 0;  // second picks seen: before the first, a turn event names the master's first turn
  int turnSerial_ = 0;   // picks of a new turn end the delayed steps of the last one
  std::set<int> acked_;  // non-masters whose acknowledgement of the deal arrived
  std::set<int> matched_;  // cards of found pairs
  std::set<int> pendingBack_;  // cards face up that are about to turn back
  struct Tally {
    int misses = 0, pairs = 0, points = 0;
  };
  std::map<int, Tally> tallies_;  // by actor, as seen from this device
  Tally& tally(int actor);
  std::vector<int> seatActors_;  // the seats' order at the start
  bool dealt_ = false;       // this device plays on the agreed deal
  bool dealSent_ = false;    // this device (as master) sent a deal
  bool finished_ = false;
  bool internetWasMissing_ = false;
  std::string shownTurn_;  // what CurrentTurnText was last written from
  bool shownGerman_ = false;
};

}  // namespace zx

#pragma once
// Tic-tac-toe for two players online, the scene "Tic tac toe Game twoplayers". The room's master plays
// crosses and moves first, the other player circles. A move shows at once on the mover's device and goes
// to the other (event 1, the cell); the turn passes 1 s later (event 0, to both devices, the nickname of
// the player now to move), and in that second neither player may move. A line of three, or a full board,
// ends the game on both devices; each loads the results 0.1 s later, which read the outcome flags
// (ticTacToeTwoPlayerOutcome: the first player is the master).
//
// The turn is named by nickname on the wire, as every device expects; two players of the same name are
// told apart by who sent the turn (a mover always hands the turn to the other). The sides are fixed when
// the game starts. When the other player leaves, the departures component ends the game for the player
// left (see player_departures.h).
//
// The room keeps the board too (tictactoe_online_board.h): the mover writes it before sending the move,
// and a device adds any mark the room's board shows that it has not (a move whose event it missed). A
// player whose connection is lost is waited for (the game has no clock): a move may still be made to
// them, and when they are back both devices take the board and the turn from the room, the turn by the
// count of marks (crosses move first). So a move that never reached the service is gone on the mover's
// screen as well, and it is that player's turn again. A turn event that contradicts the board (one sent
// before such a resync) is dropped.
#include <array>
#include <string>

#include "online/player_departures.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/signal.h"
#include "platform/net/room_types.h"

namespace zx {

namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
struct TicTacToeTwoPlayerOutcome;

// TicTacToegametwoplayers and its fields (Corss_winLine, PrintRecievedButton, …) are kept as spelled: other players' devices and automation use these names.
class TicTacToegametwoplayers : public Component, public DepartureListener {
 public:
  static constexpr uint8_t SEND_CURRENT_TURN_EVENT = 0;
  static constexpr uint8_t SEND_PLAYER_MOVE_EVENT = 1;

  Ref<ui::Text> turntxt;
  std::array<Ref<ui::Button>, 9> clickbutton;
  bool Gameend = false;
  int Countsteps = 0;
  std::string currentturn;
  std::string LocalPlayerName, RemotePlayerName;
  Ref<ui::Text> LocalPlayerNameText, RemotePlayerNameText;
  std::array<Ref<ui::Image>, 9> CrossPictures, CirclePictures;
  std::array<Ref<ui::Image>, 8> Corss_winLine, Circle_winLine;
  Ref<ui::Image> LocalPlayerElementImage, RemotePlayerElementImage;
  std::string CrossSprite = "mark_x", CircleSprite = "mark_o";
  Ref<ui::Text> CurrentTurnText;
  PlayerDepartures* departures = nullptr;

  // The outcome flags of this app (firstplayerwin, secondplayerwin, Draw).
  TicTacToeTwoPlayerOutcome& outcome() const;
  // Whether this device plays crosses (it was the master when the game started).
  bool playsCrosses() const { return localCrosses_; }
  // Whether it is this device's turn.
  bool myTurn() const;
  // The other player's actor number.
  int remoteActor() const { return remoteActor_; }

  void clickedbutton(int buttonnumber);
  void PrintRecievedButton(int buttonNo);
  void SendCurrentTurn(const std::string& currentTurnName);
  void Sendplayermove(int celnumber);
  void OnEvent(uint8_t eventCode, const net::Value& content, int senderId);
  // Out of the room and back to the menu (the home button: leaving the room lets the other player's
  // device end the game instead of waiting for a move that never comes).
  void HomeButtonclicked();

  void OnLeftAlone() override;
  void OnPlayerBack(const net::Player& player) override;
  void OnConnectionLost() override;
  void OnRejoined() override;
  void OnConnectionGivenUp() override;

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  // Shows the mark of one side on a cell and takes the cell out of play.
  void place(int cell, bool cross);
  bool cellFree(int cell) const;
  void checkLines();
  void CheckDraw();
  void startEndRoutine();
  Routine EndRoutine();
  Routine SendTurnAfterASecond(std::string name);
  // Who a turn event names: the player of that name; of two players with that name, the one who did
  // not send it.
  int actorNamed(const std::string& name, int sender) const;
  // The player of crosses or of circles.
  int actorOf(bool crosses) const { return crosses == localCrosses_ ? localActor_ : remoteActor_; }
  void writeBoard();
  void onRoomProperties(const net::Table& changed);
  // Shows every mark of the room's board this device has not shown yet.
  void addMarksFromRoom();
  // Shows the room's board as it is, and gives the turn to the side the board says.
  void takeBoardFromRoom();
  void setTurn(int actor);
  void stop();

  int masterActor_ = 0, localActor_ = 0, remoteActor_ = 0;
  int currentActor_ = 0;  // whose turn it is
  bool localCrosses_ = false;
  uint16_t crosses_ = 0, circles_ = 0;  // the cells showing each side's mark
  bool ending_ = false;
  Subscription eventSub_, propsSub_;
};

}  // namespace zx

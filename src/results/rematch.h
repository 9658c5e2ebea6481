#pragma once
// Rematch after a two-player online game: either player invites (event 9), the other accepts (event 11,
// or the master loads at once) or declines (event 10); the master then loads the game's two-player scene
// for both. Rooms of three or more play again through the menu instead.
#include <string>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/signal.h"
#include "platform/net/room_types.h"

namespace zx {

// What the rematch button shows once the results are up: a rematch offered at the start (a room of
// two) that can no longer happen (the other player said no, or left the room) stays in view, disabled,
// its caption saying why.
struct RematchButtonState {
  bool interactable = true;
  std::string caption = "Rematch";
};
RematchButtonState decideRematchButton(int playersInRoom, bool declinedByOther, const std::string& opponent);

class Rematch2Players : public Component {
 public:
  static constexpr uint8_t SEND_REMATCH_INVITATION_EVENT = 9;
  static constexpr uint8_t SEND_REJECT_REMATCH_INVITATION_EVENT = 10;
  static constexpr uint8_t SEND_ACCEPT_REMATCH_INVITATION_EVENT = 11;

  Ref<GameObject> RematchInvitationPanel, RejectRematchInvitationPanel, RematchInvitationSentPanel,
      NotEnoughCoinsPanel;

  void OnRematchButtonClicked();
  void OnYesButtonClickedInRematchInvitationPanel();
  void OnNoButtonClickedInRematchInvitationPanel();
  void OnOkButtonClickedInRejectRematchInvitationPanel();
  void OnCloseButtonClickedInNotEnoughCoinsPanel();
  void SendRematchInvitation() { raise(SEND_REMATCH_INVITATION_EVENT); }
  void SendAcceptRematchInvitation() { raise(SEND_ACCEPT_REMATCH_INVITATION_EVENT); }
  void SendRejectRematchInvitation() { raise(SEND_REJECT_REMATCH_INVITATION_EVENT); }
  void Rematch();
  Routine DisablePanelAfterDelay(Ref<GameObject> panel, double delay);

  void start() override;
  void update() override;
  void onEnable() override;
  void onDisable() override;

  // The other player has answered an invitation with no.
  bool declinedByOther() const { return declinedByOther_; }

 private:
  void raise(uint8_t code);
  void onEvent(uint8_t code, const net::Value& content, int sender);
  int lastLoggedPlayers_ = -1;
  bool declinedByOther_ = false;
  Subscription eventSub_;
};

class SetPlayAgainAndRematchButton : public Component {
 public:
  Ref<GameObject> PlayAgainButton, RematchButton;
  Ref<Rematch2Players> rematch;  // whether the other player said no
  void SetProperPlayAgainAndRematchButton();
  void start() override { SetProperPlayAgainAndRematchButton(); }
  // A rematch offered at the start follows what happens in the room (decideRematchButton).
  void update() override;

 private:
  bool offered_ = false;
  std::string opponent_;  // the other player's name, remembered for when they have left
};

}  // namespace zx

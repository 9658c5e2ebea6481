/*
 * Lets the two players of a room agree on another game by exchanging room events. An invitation
 * opens a panel on the other side, and the answer returns through onEvent(). Events go to the
 * others only, so each side changes its own panels when it acts. The master loads the scene,
 * either on accepting or on receiving an accept. Separately, SetPlayAgainAndRematchButton picks
 * the button at the start and then follows the room and the decline flag each frame.
 */
#include "results/rematch.h"

#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/net/room_client.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "shell/game_registry.h"
#include "shell/player_profile.h"
#include "shell/scene_names.h"

namespace zx {

namespace {
// Gives 0 outside a room, which callers handle like a room with too few players.
int roomPlayers(App& app) {
  const net::Room* room = app.rooms().currentRoom();
  return room ? room->playerCount() : 0;
}
bool canPay(App& app) {
  // Without a manager the player counts as unable to pay. The coins are only compared here, not
  // deducted.
  auto* p = PlayerFabManager::instance(app);
  return p && p->GetCoins() >= PlayerFabManager::kEntryFee;
}
}  // namespace

void Rematch2Players::start() { show(NotEnoughCoinsPanel, false); }

void Rematch2Players::update() {
  // Logged when the count changes rather than on every frame.
  int n = roomPlayers(app());
  // The stored count starts at -1, so the first count is logged even when it is 0.
  if (n != lastLoggedPlayers_) logLine("Total Players in Room : " + std::to_string(n));
  lastLoggedPlayers_ = n;
}

void Rematch2Players::onEnable() {
  // The handler captures `this`, so its subscription is kept in eventSub_ and reset in
  // onDisable().
  eventSub_ = app().rooms().eventReceived.connect(
      [this](uint8_t code, const net::Value& content, int sender) { onEvent(code, content, sender); });
}

void Rematch2Players::onDisable() { eventSub_.reset(); }

void Rematch2Players::raise(uint8_t code) {
  net::RaiseEventOptions o;
  o.receivers = net::Receivers::Others;
  // onEvent() on the other side expects this shape: it drops a payload that is not an array and
  // ignores one whose first element is false.
  app().rooms().raiseEvent(code, net::Value(net::Array{net::Value(true)}), o);
}

// The Ref is taken by value, so the coroutine holds its own copy across the wait.
Routine Rematch2Players::DisablePanelAfterDelay(Ref<GameObject> panel, double delay) {
  co_await waitSeconds(delay);
  show(panel, false);
}

void Rematch2Players::OnRematchButtonClicked() {
  int n = roomPlayers(app());
  logLine("Number of Players in Room : " + std::to_string(n));
  // Checked before the player count, so a player short of coins is told so even when the other one
  // has left.
  if (!canPay(app())) {
    show(NotEnoughCoinsPanel, true);
    return;
  }
  if (n != 2) return;
  show(RematchInvitationSentPanel, true);
  startRoutine(DisablePanelAfterDelay(RematchInvitationSentPanel, 10));
  SendRematchInvitation();
}

void Rematch2Players::OnYesButtonClickedInRematchInvitationPanel() {
  if (!canPay(app())) {
    show(NotEnoughCoinsPanel, true);
    // Being unable to pay is answered as a no, so the inviter gets a reply instead of waiting.
    OnNoButtonClickedInRematchInvitationPanel();
    return;
  }
  net::RoomClient& rooms = app().rooms();
  if (!rooms.isMasterClient()) {
    SendAcceptRematchInvitation();  // the master (the inviter) loads the game for both
    return;
  }
  // Set before Rematch(), so scene syncing is already on when the level load begins.
  rooms.automaticallySyncScene = true;
  Rematch();
}

void Rematch2Players::OnNoButtonClickedInRematchInvitationPanel() {
  show(RematchInvitationPanel, false);
  SendRejectRematchInvitation();
}

void Rematch2Players::OnOkButtonClickedInRejectRematchInvitationPanel() { show(RejectRematchInvitationPanel, false); }

void Rematch2Players::OnCloseButtonClickedInNotEnoughCoinsPanel() { show(NotEnoughCoinsPanel, false); }

void Rematch2Players::Rematch() {
  // A rematch is for the two players of the room: the game's scene for two.
  const PartyGame* game = partyGameOrLog(app().prefs().getString("GameName"), "Rematch");
  // An unknown game, or one without a scene for two, leaves the player on this screen.
  const std::string* scene = game ? game->onlineScene(2) : nullptr;
  if (scene) app().rooms().loadLevel(*scene);
}

void Rematch2Players::onEvent(uint8_t code, const net::Value& content, int) {
  // Codes outside 9 to 11 return before the payload is examined, so other events are not logged as
  // malformed.
  if (code < SEND_REMATCH_INVITATION_EVENT || code > SEND_ACCEPT_REMATCH_INVITATION_EVENT) return;
  if (!content.isArray() || content.size() < 1) {
    logError("a rematch message that is not an array was dropped");
    return;
  }
  if (!content[size_t(0)].asBool(false)) return;
  switch (code) {
    case SEND_REMATCH_INVITATION_EVENT:
      show(RematchInvitationPanel, true);
      startRoutine(DisablePanelAfterDelay(RematchInvitationPanel, 10));
      break;
    case SEND_REJECT_REMATCH_INVITATION_EVENT:
      // Stays set for the life of this component; the rematch button reads it to disable itself.
      declinedByOther_ = true;
      show(RejectRematchInvitationPanel, true);
      show(RematchInvitationSentPanel, false);
      startRoutine(DisablePanelAfterDelay(RejectRematchInvitationPanel, 10));
      break;
    case SEND_ACCEPT_REMATCH_INVITATION_EVENT:
      app().rooms().automaticallySyncScene = true;
      Rematch();
      break;
    default: break;
  }
}

RematchButtonState decideRematchButton(int playersInRoom, bool declinedByOther, const std::string& opponent) {
  const std::string who = opponent.empty() ? "Your opponent" : opponent;
  // Leaving is tested before declining, so an opponent who said no and then left is shown as
  // having left.
  if (playersInRoom < 2) return {false, "No rematch: " + who + " left"};
  if (declinedByOther) return {false, "No rematch: " + who + " said no"};
  return {};
}

void SetPlayAgainAndRematchButton::update() {
  // Does nothing unless the room held exactly two players when the buttons were chosen.
  if (!offered_ || !RematchButton) return;
  // Who is still here: a player whose connection is gone cannot answer an invitation either.
  const net::Room* room = app().rooms().currentRoom();
  int n = 0;
  if (room)
    for (const auto& [actor, player] : room->players()) {
      // A disconnected player may still be listed in the room: two listed with one inactive gives
      // n = 1, which disables the button.
      if (player.inactive) continue;
      ++n;
      if (!player.isLocal) opponent_ = player.nickname;
    }
  const RematchButtonState state = decideRematchButton(n, rematch && rematch->declinedByOther(), opponent_);
  if (auto* b = RematchButton->getComponent<ui::Button>()) b->setInteractable(state.interactable);
  if (auto* caption = RematchButton->getComponentInChildren<ui::Text>(true); caption && caption->text != state.caption)
    caption->text = state.caption;
}

void SetPlayAgainAndRematchButton::SetProperPlayAgainAndRematchButton() {
  int n = roomPlayers(app());
  // Recorded once, so if the opponent leaves later the button remains and update() changes its
  // caption. With fewer than two players at this point, both buttons are hidden.
  offered_ = n == 2;
  if (n == 2) {
    show(PlayAgainButton, false);
    show(RematchButton, true);
  } else if (n >= 3) {
    show(PlayAgainButton, true);
    show(RematchButton, false);
  } else {
    show(PlayAgainButton, false);
    show(RematchButton, false);
  }
}

}  // namespace zx

/*
 * Builds the question hidden and ties its buttons, the game's leave button and the back key to one
 * LeaveGame component. Opening refreshes the message, staying hides the dialog again, and leaving
 * runs the game's own hook or else loads the main menu.
 */
#include "shell/leave_game.h"

#include "platform/app/app.h"
#include "platform/ui/builder.h"
#include "shell/player_profile.h"
#include "shell/scene_names.h"
#include "shell/screen_components.h"

namespace zx {

std::string LeaveGame::messageFor(const std::string& whatIsLost, bool coinMatch) {
  // The fee sentence is appended after a space, so whatIsLost has to be a finished sentence.
  if (!coinMatch) return whatIsLost;
  return whatIsLost + " Your " + std::to_string(PlayerFabManager::kEntryFee) + "-coin entry fee is forfeited.";
}

void LeaveGame::OpenLeaveDialog() {
  // The message is rebuilt at each opening, because only then is the hook asked about a coin
  // match. An empty hook counts as no coin match.
  if (message) message->text = messageFor(whatIsLost, hooks.coinMatch && hooks.coinMatch());
  show(LeaveDialog, true);
}

void LeaveGame::CloseLeaveDialog() { show(LeaveDialog, false); }

void LeaveGame::OnHomeButtonClicked() {
  // The hook replaces the default entirely, so a game that sets one must do the going home itself.
  if (hooks.leave)
    hooks.leave();
  else
    app().scenes().load(scene::kMainMenu);
}

LeaveGame* buildLeaveDialog(GameObject* dialogs, GameObject* owner, GameObject* opener, const std::string& whatIsLost,
                            LeaveGame::Hooks hooks) {
  using namespace ui;
  Image* card = dialog(dialogs, "LeaveDialog", 700, "Leave this game?");
  GameObject* c = &card->gameObject();
  // The positions below rely on this width: "Keep playing" spans 60 to 500 and "Leave" 530 to 820,
  // which leaves 60 on either side.
  card->gameObject().transform().rect.sizeDelta.x = 880;
  // The title sits below a picture of the way home.
  place(c->require("Title"), {40, 170, 800, 90});
  Image* homeIcon = picture(c, "Icon", "glyph_home", theme::kPurple);
  place(&homeIcon->gameObject(), {370, 36, 140, 120});
  Text* msg = label(c, "Message", whatIsLost, theme::kBodySize, theme::kTextMuted);
  place(&msg->gameObject(), {60, 270, 760, 170});
  Button* stay = button(c, "CloseLeaveDialog", "Keep playing", ButtonStyle::green());
  place(&stay->gameObject(), {60, 490, 440, 140});
  Button* quit = button(c, "OnHomeButtonClicked", "Leave", ButtonStyle::grey());
  place(&quit->gameObject(), {530, 490, 290, 140});

  LeaveGame* leave = owner->addComponent<LeaveGame>();
  // The card's parent is what gets shown and hidden, so whatever else sits under it goes with the
  // card.
  leave->LeaveDialog = Ref<GameObject>(c->parent());
  leave->message = Ref<Text>(msg);
  leave->whatIsLost = whatIsLost;
  leave->hooks = std::move(hooks);
  // The handlers hold a plain pointer to the component, so owner must live as long as the buttons
  // and the back key can call them.
  stay->onClick.subscribe([leave] { leave->CloseLeaveDialog(); });
  quit->onClick.subscribe([leave] { leave->OnHomeButtonClicked(); });
  if (opener)
    if (auto* b = opener->getComponent<Button>()) b->onClick.subscribe([leave] { leave->OpenLeaveDialog(); });
  c->parent()->setActive(false);

  // The back key asks too (once the question is open, it closes it again).
  QuitOnEscapeOrBack* keys = owner->world().findComponent<QuitOnEscapeOrBack>(true);
  if (!keys) keys = owner->world().create("QuitOnEscapeOrBack")->addComponent<QuitOnEscapeOrBack>();
  // The scene's key component is reused when there is one, and its back action is overwritten, so
  // the dialog built last gets the key.
  keys->back = [leave] { leave->OpenLeaveDialog(); };
  return leave;
}

}  // namespace zx

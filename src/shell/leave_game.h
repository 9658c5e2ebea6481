#pragma once
// The way out of a game in progress against the computer. The game's leave button (and the back key)
// opens "Leave this game?", which says what would be lost, and in a coin match (the dummy opponent, whose
// entry fee was charged) that the fee is forfeited. Leaving goes home the game's way (a coin match ends
// with it); "Keep playing" closes the question. Nothing is handed to the results screen.
#include <functional>
#include <string>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx {

namespace ui {
class Text;
}

class LeaveGame : public Component {
 public:
  // What the game tells the question: whether it is a coin match, and how it goes home.
  struct Hooks {
    std::function<bool()> coinMatch;
    std::function<void()> leave;
  };

  Ref<GameObject> LeaveDialog;
  Ref<ui::Text> message;
  std::string whatIsLost;  // "The cards you found so far will not count."
  Hooks hooks;

  void OpenLeaveDialog();
  void CloseLeaveDialog();
  void OnHomeButtonClicked();

  // The question's message: what is lost, and in a coin match the fee too.
  static std::string messageFor(const std::string& whatIsLost, bool coinMatch);
};

// Builds the question on `dialogs` (its buttons "CloseLeaveDialog" and "OnHomeButtonClicked") with its
// component on `owner`, wires `opener` (the game's leave button, "OpenLeaveDialog") to it, and makes the
// scene's back key ask it.
LeaveGame* buildLeaveDialog(GameObject* dialogs, GameObject* owner, GameObject* opener, const std::string& whatIsLost,
                            LeaveGame::Hooks hooks);

}  // namespace zx

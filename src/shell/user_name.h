#pragma once
// The player's display name: the name-entry dialog (UserNameHandler) and the labels that always show the
// current name (nicknamecontroller).
#include <string>

#include "platform/core/object.h"
#include "platform/core/ref.h"
#include "platform/core/signal.h"

namespace zx {
namespace ui {
class InputField;
class Text;
}  // namespace ui

// "NewName" if the player typed one, else "Guest" followed by the guest number.
std::string displayName(App& app);

class UserNameHandler : public Component {
 public:
  Ref<ui::InputField> playerName;
  Ref<GameObject> errorMsg;
  std::string name;

  // The dialog's confirm button.
  void ClickOnRightBtn();

  // The error line says what is wrong with the name typed so far: it goes as soon as a usable name is
  // typed, and a dialog opened again starts without it.
  void start() override;
  void onEnable() override;

 private:
  Subscription typing_;
};

class nicknamecontroller : public Component {
 public:
  Ref<ui::Text> TextBOX;
  Ref<GameObject> panel;
  Ref<ui::InputField> inputField;
  int StoreNo = 0;

  void update() override;
  void OnStoreNickName();
};

// The same label without any action of its own.
// nicknamecontroller1: the name is kept as spelled: saved games, room messages, other players' devices and automation use these names.
class nicknamecontroller1 : public Component {
 public:
  Ref<ui::Text> TextBOX;
  void update() override;
};

}  // namespace zx

#include "shell/user_name.h"

#include <algorithm>

#include "platform/app/app.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "shell/main_menu.h"

namespace zx {

std::string displayName(App& app) {
  Prefs& p = app.prefs();
  if (p.hasKey("NewName")) return p.getString("NewName");
  return "Guest" + std::to_string(p.getInt("Guestnumber"));
}

void UserNameHandler::ClickOnRightBtn() {
  name = playerName ? playerName->text : "";
  std::erase(name, ' ');
  if (name.empty()) {
    if (errorMsg) errorMsg->setActive(true);
    return;
  }
  if (errorMsg) errorMsg->setActive(false);
  app().prefs().setString("NewName", name);
  MainMenu1::PlayerNameString(app()) = name;
  if (MainMenu1* menu = MainMenu1::Instace(app()); menu && menu->PlayerName) menu->PlayerName->text = name;
  gameObject().setActive(false);
}

void nicknamecontroller::update() {
  if (TextBOX) TextBOX->text = MainMenu1::PlayerNameString(app());
}

void nicknamecontroller::OnStoreNickName() {
  if (panel) panel->setActive(false);
}

void nicknamecontroller1::update() {
  if (TextBOX) TextBOX->text = MainMenu1::PlayerNameString(app());
}

}  // namespace zx

/*
 * Stores a typed name and shows it wherever a label follows the shared name. The dialog writes the
 * preference and the shared string together, and the labels copy that string on each update.
 */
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
  // The key's presence decides, not its text.
  if (p.hasKey("NewName")) return p.getString("NewName");
  return "Guest" + std::to_string(p.getInt("Guestnumber"));
}

namespace {
// The name as it is stored: spaces do not count.
std::string withoutSpaces(std::string s) {
  // Removes inner spaces as well, so "Sky Fox" becomes "SkyFox"; tabs stay.
  std::erase(s, ' ');
  return s;
}
}  // namespace

void UserNameHandler::start() {
  if (!playerName) return;
  typing_ = playerName->onValueChanged.connect([this](const std::string& typed) {
    if (errorMsg && !withoutSpaces(typed).empty()) errorMsg->setActive(false);
  });
}

void UserNameHandler::onEnable() {
  if (errorMsg) errorMsg->setActive(false);
}

void UserNameHandler::ClickOnRightBtn() {
  // A missing field counts as empty text, and a name of spaces alone is refused with the dialog
  // left open.
  name = withoutSpaces(playerName ? playerName->text : "");
  if (name.empty()) {
    if (errorMsg) errorMsg->setActive(true);
    return;
  }
  if (errorMsg) errorMsg->setActive(false);
  app().prefs().setString("NewName", name);
  // The preference serves later reads, while this shared string is what the nickname labels poll.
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

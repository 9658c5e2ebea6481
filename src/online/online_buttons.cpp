/*
 * Handles three button clicks of the online menu by passing them to the main menu, the scene
 * loader or the room client.
 */
#include "online/online_buttons.h"

#include "platform/app/app.h"
#include "platform/net/room_client.h"
#include "shell/main_menu.h"
#include "shell/scene_names.h"

namespace zx {

void NoOnePlayerIsLiveSetting::ClickOnYes() {
  // An assigned menu wins over the app's instance; with neither, nothing happens.
  if (MainMenu1* m = menu ? menu.get() : MainMenu1::Instace(app())) m->CallCoumputerGame();
}

void NoOnePlayerIsLiveSetting::ClickOnNo() { app().scenes().load(scene::kMainMenu); }

void BackButton::OnBackButtonClickedInOnlineSearchingScreen() {
  if (app().rooms().inRoom()) app().rooms().leaveRoom();
}

}  // namespace zx

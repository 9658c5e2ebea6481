#pragma once
// Two small screen components of the online menu: the no-players panel's answers and the back button of
// the searching and waiting screens.
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx {

class MainMenu1;

class NoOnePlayerIsLiveSetting : public Component {
 public:
  Ref<MainMenu1> menu;
  // Plays the dummy opponent instead.
  void ClickOnYes();
  // Back to the menu.
  void ClickOnNo();
};

class BackButton : public Component {
 public:
  // Leaves the room being waited in; the connection stays open.
  void OnBackButtonClickedInOnlineSearchingScreen();
};

}  // namespace zx

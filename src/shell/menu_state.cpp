/*
 * Hands out the live controller's record while one is registered and a stored copy otherwise, both
 * kept in per-app state.
 */
#include "shell/menu_state.h"

#include "platform/app/app.h"

namespace zx {

namespace {
struct ChoiceSlots {
  MenuChoice* liveMenu = nullptr;
  MenuChoice lastMenu;
  LobbyChoice* liveLobby = nullptr;
  LobbyChoice lastLobby;
};
}  // namespace

MenuChoice& menuChoice(App& app) {
  auto& s = app.state<ChoiceSlots>();
  return s.liveMenu ? *s.liveMenu : s.lastMenu;
}

LobbyChoice& lobbyChoice(App& app) {
  auto& s = app.state<ChoiceSlots>();
  return s.liveLobby ? *s.liveLobby : s.lastLobby;
}

void setCurrentMenuChoice(App& app, MenuChoice* live) {
  auto& s = app.state<ChoiceSlots>();
  // A controller going away leaves a copy of its values behind.
  if (!live && s.liveMenu) s.lastMenu = *s.liveMenu;
  // The copy above has to come before this assignment, which drops the old pointer; swapping one
  // live record for another copies nothing.
  s.liveMenu = live;
}

void setCurrentLobbyChoice(App& app, LobbyChoice* live) {
  auto& s = app.state<ChoiceSlots>();
  if (!live && s.liveLobby) s.lastLobby = *s.liveLobby;
  s.liveLobby = live;
}

}  // namespace zx

#pragma once
namespace zx {
// Adds the online screens, the lobby controller and the online half of the menu to the menu scene.
void registerOnlineMenu();
}  // namespace zx

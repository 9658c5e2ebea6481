#pragma once
// The app's services on the menu scene, wired to the menu: the version check and its update prompt,
// the daily reminder, the rating prompt with the feedback form, and the screenshot key. They are menu
// contributions (shell/menu_contributions.h), registered once per process.
namespace zx {

void registerMenuServices();

}  // namespace zx

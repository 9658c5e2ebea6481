#pragma once
// The menu's wheel panel ("spinnerObj"): the wheel with its twelve prizes and the pointer, the panel's
// coin counter with the coin change beside it, and the two spin buttons (free, or after a video). It is
// added to the menu scene as a menu contribution and carries the FortuneWheelManager.
namespace zx {

// Registers the panel with the menu (once per process).
void registerWheelPanel();

}  // namespace zx

#pragma once
// The banners, the cover and the panels of the departures component (player_departures.h), on a canvas of
// their own above the game's screen: the banner "<name> left the game" slides in at the top for a few
// seconds, and "Waiting for <name>…" stays below it while players are away; while this device reconnects
// a dimmed cover takes the game's taps and says "Connection lost – reconnecting…" with the time its place
// is kept for; the panel of a device left alone, and the one of a device whose place is lost, say what
// happened, that the entry fee is paid back, and lead back to the menu.
#include <functional>
#include <string>

namespace zx {

class App;
class GameObject;
class DepartureListener;
class PlayerDepartures;

// Where the banners sit on the game's screen (tops, in reference pixels of the safe area), so they cover
// nothing the player needs meanwhile.
struct DepartureLayout {
  float leftBannerTop = 420;     // "<name> left the game"
  float waitingBannerTop = 570;  // "Waiting for <name>…"
};

// Builds the banners, the cover and the panels, adds the component to their canvas and gives it `listener`.
PlayerDepartures* addPlayerDepartures(App& app, DepartureListener* listener, DepartureLayout layout = {});

// The question of an online game's way out ("LeaveDialog", its buttons "CloseLeaveDialog" and
// "OnLeaveGameClicked"): the others play on and the entry fee is not paid back. Built hidden on `dialogs`;
// "Leave" calls `leave`. Returns the panel to open.
GameObject* buildLeaveGameDialog(GameObject* dialogs, const std::string& title, std::function<void()> leave);

}  // namespace zx

#pragma once
// The banner and the panel of the departures component (player_departures.h), on a canvas of their own
// above the game's screen: the banner "<name> left the game" slides in at the top for a few seconds; the
// panel of a device left alone says everyone else left, that the entry fee is paid back, and leads back
// to the menu.
namespace zx {

class App;
class DepartureListener;
class PlayerDepartures;

// Builds the banner and the panel, adds the component to their canvas and gives it `listener`.
PlayerDepartures* addPlayerDepartures(App& app, DepartureListener* listener);

}  // namespace zx

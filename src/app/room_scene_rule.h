#pragma once
// Which scene a room's master may move a device to, by the game the device chose: from the menu into the
// game's online scene, from the game to the results after an online game, and from those results into
// the game's scene for two (a rematch). Anything else (a joining player pushed straight to the results,
// a scene of another game) is refused, so one member cannot put another on a screen it never reached.
#include <string>

namespace zx {

class App;
struct PartyGame;

bool roomMayMove(const PartyGame* game, const std::string& current, const std::string& target);
// The same for the game stored as the app's "GameName".
bool acceptRoomSceneLoad(App& app, const std::string& current, const std::string& target);

}  // namespace zx

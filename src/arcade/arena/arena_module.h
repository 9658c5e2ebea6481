#pragma once
// The colour-chase arena as a module of the app: what the menu and the loading screen know of it (its
// descriptor), and its scene and pictures, registered from here. It sets no flag of the menu's choice:
// the loading screen routes it by its key.
#include <string>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "shell/art/art_parts.h"

namespace zx {

class App;
class GameRegistry;

namespace arena {
// The game's key: the event the menu logs when it is chosen, and its routing key.
inline constexpr const char* kGameKey = "Arena";
inline constexpr Color kAccent = Color::hex(0x1FC8B8);
// The balls of the arena, by name and colour, in player order (ball 0 is the first player's).
const std::vector<std::pair<std::string, Color>>& ballColors();
}  // namespace arena

void registerArenaGame(GameRegistry& games);

// Its icon and its game's pictures, in the app's picture set; its sounds, in the sound bank.
art::PictureList arenaIconPictures();
art::PictureList arenaPictures();
void registerArenaSounds();

// The scene "GameScene".
void buildArenaScene(App& app);

}  // namespace zx

#pragma once
// Wiring of the zarnimix app: the table of scenes, the pictures, and app creation.
#include <memory>
#include <string>

#include "platform/app/app.h"
#include "platform/core/scenes.h"

namespace zx {

// Every scene of the app by name.
const SceneRegistry& appScenes();
// Registers every picture and menu contribution of the app (once per process).
void registerAppContent();
// A ready app: content registered, the embedded room service wired, the menu loaded.
std::unique_ptr<App> createApp(AppOptions options);
// The online bot (see --bot).
int runBot(App& app, const std::string& game, int players);
// The games the bot plays, as "rps, memory, …".
std::string botGameNames();

}  // namespace zx

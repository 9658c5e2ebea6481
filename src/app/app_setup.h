#pragma once
// Wiring of the zarnimix app: the table of scenes and the first scene.
#include "platform/core/scenes.h"

namespace zx {

// Every scene of the app by name.
const SceneRegistry& appScenes();

}  // namespace zx

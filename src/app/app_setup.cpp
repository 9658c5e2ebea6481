#include "app/app_setup.h"

namespace zx {

const SceneRegistry& appScenes() {
  static SceneRegistry registry;
  return registry;
}

}  // namespace zx

// Placeholder until the SDL back ends land.
#include "platform/render/renderer.h"

namespace zx {
std::unique_ptr<Renderer> makeOffscreenRenderer(int, int) { return nullptr; }
std::unique_ptr<Renderer> makeWindowRenderer(SDL_Window*) { return nullptr; }
}  // namespace zx

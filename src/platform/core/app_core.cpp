/*
 * Holds the engine's part of an app: time, scheduler, logs, screen geometry and the world, plus
 * the thread's pointer to the current app. The world is made and destroyed by separate calls, not
 * by the constructor and destructor.
 */
#include "platform/core/app_core.h"

#include <cstdio>
#include <cstdlib>

namespace zx {

namespace {
thread_local AppCore* g_current = nullptr;
}  // namespace

AppCore& AppCore::current() {
  if (!g_current) {
    std::fprintf(stderr, "fatal: engine code ran outside of a running app\n");
    std::abort();
  }
  return *g_current;
}

AppCore* AppCore::currentOrNull() { return g_current; }

// Saves the previous app and restores it at the end, so scopes may nest.
CurrentAppScope::CurrentAppScope(AppCore& app) : previous_(g_current) { g_current = &app; }
CurrentAppScope::~CurrentAppScope() { g_current = previous_; }

// Leaves the world null; `world()` must not be used until `createWorld` has run.
AppCore::AppCore(App& self, AppCoreOptions options, const SceneRegistry& scenes)
    : self_(self),
      clock_(std::move(options.clock)),
      random_(options.seed),
      scheduler_(time_),
      scenes_(*this, scenes),
      screenWidth_(options.screenWidth),
      screenHeight_(options.screenHeight),
      safeArea_(options.safeArea),
      echoLog_(options.echoLog) {}

AppCore::~AppCore() = default;

void AppCore::createWorld() { world_ = std::make_unique<World>(*this); }

// Destroys the objects while the rest of the core, such as logs and scheduler, still exists.
void AppCore::destroyWorld() { world_.reset(); }

void AppCore::log(std::string_view text) {
  debugLog_.add(std::string(text));
  if (echoLog_) std::fprintf(stderr, "%.*s\n", int(text.size()), text.data());
}

void AppCore::setScreenSize(int w, int h) {
  screenWidth_ = w;
  screenHeight_ = h;
}

RectI AppCore::safeArea() const {
  if (safeArea_) return *safeArea_;
  return {0, 0, screenWidth_, screenHeight_};
}

}  // namespace zx

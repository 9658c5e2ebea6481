/*
 * Builds a running app from its options, steps it frame by frame and takes it down again. The
 * constructor makes the services first, then the world and the UI, and loads the first scene last.
 * `frame` fixes the order in which input, queued tasks, physics, updates, drawing and scene
 * changes happen, and `advance` and `runFrames` only repeat it with a fixed step. A thread-local
 * pointer, set by CurrentAppScope, tells code which app it runs in.
 */
#include "platform/core/app.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "platform/audio/audio.h"
#include "platform/http/http.h"
#include "platform/input/input.h"
#include "platform/net/room_client.h"
#include "platform/prefs/prefs.h"
#include "platform/render/renderer.h"
#include "platform/ui/event_system.h"

namespace zx {

namespace {
// One pointer per thread, so apps on different threads don't disturb each other. Null outside
// every scope.
thread_local App* g_current = nullptr;

std::string defaultDataDir() {
  // A variable that is set but empty counts as unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/zarnimix";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/zarnimix";
  return "./zarnimix-data";
}

uint32_t systemSeed() {
  std::random_device rd;
  return rd();
}

// A given start time wins; otherwise a headless app starts a virtual clock at the present local
// time, and a windowed one follows the system clock.
Clock makeClock(const AppOptions& o) {
  if (o.clockStart) return Clock::virtualFrom(*o.clockStart);
  if (o.headless) return Clock::virtualFrom(Clock::systemLocalSeconds());
  return Clock::system();
}
}  // namespace

App& App::current() {
  if (!g_current) {
    std::fprintf(stderr, "fatal: engine code ran outside of a running app\n");
    std::abort();
  }
  return *g_current;
}

App* App::currentOrNull() { return g_current; }

// Remembers the app that was current, so scopes nest: an app stepped from inside another's frame
// hands back to it. Scopes must end in reverse order of creation.
CurrentAppScope::CurrentAppScope(App& app) : previous_(g_current) { g_current = &app; }
CurrentAppScope::~CurrentAppScope() { g_current = previous_; }

App::App(AppOptions options, const SceneRegistry& scenes)
    : options_(std::move(options)),
      clock_(makeClock(options_)),
      random_(options_.seed.value_or(systemSeed())),
      scheduler_(time_),
      scenes_(*this, scenes),
      screenWidth_(options_.screenWidth),
      screenHeight_(options_.screenHeight),
      internet_(options_.internet) {
  CurrentAppScope scope(*this);
  std::string notice;
  // ":memory:" reaches Prefs as an empty directory, while an empty option means the default one.
  std::string dir = options_.dataDir == ":memory:" ? "" : (options_.dataDir.empty() ? defaultDataDir() : options_.dataDir);
  prefs_ = std::make_unique<Prefs>(dir, &notice);
  if (!notice.empty()) {
    std::fprintf(stderr, "zarnimix: %s\n", notice.c_str());
    log(notice);
  }
  input_ = std::make_unique<Input>();
  audio_ = std::make_unique<Audio>(soundLog_, options_.audioDevice);
  // Silent voices end by the app's own time, so headless runs repeat exactly.
  audio_->setTimeSource([this] { return time_.unscaledTime(); });
  http_ = std::make_unique<HttpClient>(mainQueue_);
  net::RoomClientContext ctx;
  ctx.mainQueue = &mainQueue_;
  ctx.nowMs = [this] { return clock_.tickCountMs(); };
  ctx.loadScene = [this](const std::string& name) { return scenes_.load(name); };
  ctx.log = [this](const std::string& line) { log(line); };
  ctx.internetReachable = [this] { return internet_; };
  ctx.serverUrl = options_.serverUrl;
  // While a scene load is waiting, the room client is told the scene to come, not the one about to
  // go.
  ctx.activeScene = [this] { return scenes_.pendingScene().value_or(scenes_.activeScene()); };
  ctx.appId = options_.settings.appId;
  ctx.region = options_.settings.region;
  ctx.startEmbeddedService = options_.startEmbeddedRoomService;
  rooms_ = std::make_unique<net::RoomClient>(std::move(ctx));
  world_ = std::make_unique<World>(*this);
  ui_ = std::make_unique<ui::EventSystem>(*this);
  // Last, because the scene's objects may use any of the services made above.
  if (!options_.firstScene.empty()) scenes_.loadNow(options_.firstScene);
}

App::~App() {
  // Callbacks run during teardown may still call `App::current()`.
  CurrentAppScope scope(*this);
  // Objects go first, with their callbacks, while every service they may call still exists.
  world_.reset();
  rooms_.reset();
  http_.reset();
  audio_.reset();
}

void App::log(std::string_view text) {
  debugLog_.add(std::string(text));
  // The view need not end in a NUL, so its length is passed along.
  if (options_.echoLog) std::fprintf(stderr, "%.*s\n", int(text.size()), text.data());
}

void App::setScreenSize(int w, int h) {
  screenWidth_ = w;
  screenHeight_ = h;
}

RectI App::safeArea() const {
  if (options_.safeArea) return *options_.safeArea;
  return {0, 0, screenWidth_, screenHeight_};
}

void App::draw() {
  if (!renderer_) return;
  CurrentAppScope scope(*this);
  ui_->draw(*renderer_);
}

// The order is a contract with game code. Input and queued tasks come first, so updates in the
// same frame see their effects; removals and scene loads come last, when no update pass is
// running.
void App::frame(double delta) {
  CurrentAppScope scope(*this);
  time_.beginFrame(delta);
  // Moves by the delta Time settled on, not the raw argument, so a capped frame doesn't push the
  // clock ahead of game time.
  clock_.advance(time_.unscaledDeltaTime());

  ui_->processInput(input_->beginFrame());
  mainQueue_.drain();
  world_->runStarts();
  // Runs no step, one or several, depending on how much time is due.
  while (time_.beginPhysicsStep()) {
    world_->runFixedUpdate();
    afterFixedUpdate.emit();
    scheduler_.resumePhysicsStep();
    time_.endPhysicsStep();
    // Objects created during the step get their start before the next step or update.
    world_->runStarts();
  }
  world_->runUpdate();
  scheduler_.resumeFrame();
  world_->runLateUpdate();
  rooms_->dispatch();
  afterLateUpdate.emit();
  if (drawEveryFrame) draw();
  scheduler_.resumeEndOfFrame();
  world_->processDestroyed();
  scenes_.processPendingLoad();
}

int App::advance(double seconds) {
  double step = options_.frameTime > 0 ? options_.frameTime : 1.0 / 60.0;
  // Rounds up to whole frames: at 1/60 s, 0.06 s is 3.6 steps and gives 4 frames. The small
  // tolerance keeps a rounding excess, such as 6.000000000001, from adding a seventh.
  int frames = seconds <= 0 ? 0 : int(std::ceil(seconds / step - 1e-9));
  for (int i = 0; i < frames && !quitRequested_; ++i) frame(step);
  return frames;
}

void App::runFrames(int count) {
  double step = options_.frameTime > 0 ? options_.frameTime : 1.0 / 60.0;
  // Checked before each frame, so a quit lets the current frame finish and starts no other.
  for (int i = 0; i < count && !quitRequested_; ++i) frame(step);
}

}  // namespace zx

/*
 * Builds one app's services around the engine core, runs its frames and takes it down again. The
 * constructor creates the services first, then the world and the UI, and loads the first scene
 * last. Each call of frame passes through fixed phases: input, queued work, physics steps,
 * updates, room messages, drawing, destruction and scene change. advance and runFrames only repeat
 * frame with a constant step. The constructor, destructor, draw and frame each open a
 * CurrentAppScope, so code they call can find the app it belongs to.
 */
#include "platform/app/app.h"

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

// A variable that is set but empty counts as unset; with neither variable usable, the data goes
// under the working directory.
std::string defaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/zarnimix";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/zarnimix";
  return "./zarnimix-data";
}

uint32_t systemSeed() {
  std::random_device rd;
  return rd();
}

// An explicit start time wins even for an app with a window. A headless app without one starts at
// the present local time but then moves only as frame advances it.
Clock makeClock(const AppOptions& o) {
  if (o.clockStart) return Clock::virtualFrom(*o.clockStart);
  if (o.headless) return Clock::virtualFrom(Clock::systemLocalSeconds());
  return Clock::system();
}

AppCoreOptions coreOptions(const AppOptions& o) {
  AppCoreOptions c;
  c.clock = makeClock(o);
  c.seed = o.seed.value_or(systemSeed());
  c.screenWidth = o.screenWidth;
  c.screenHeight = o.screenHeight;
  c.safeArea = o.safeArea;
  c.echoLog = o.echoLog;
  return c;
}

}  // namespace

// The base class is initialised before options_, so coreOptions reads `options` before it is moved
// from. internet_ reads options_, and so must stay declared after it.
App::App(AppOptions options, const SceneRegistry& sceneRegistry)
    : AppCore(*this, coreOptions(options), sceneRegistry), options_(std::move(options)), internet_(options_.internet) {
  CurrentAppScope scope(*this);
  std::string notice;
  // An empty option means the default directory, whereas ":memory:" is what hands Prefs an empty
  // path.
  std::string dir = options_.dataDir == ":memory:" ? "" : (options_.dataDir.empty() ? defaultDataDir() : options_.dataDir);
  prefs_ = std::make_unique<Prefs>(dir, &notice);
  // A change the disk did not take is tried again as the frames go by.
  prefs_->retryOnFrames(&afterLateUpdate, [this] { return time().unscaledTime(); });
  if (!notice.empty()) {
    std::fprintf(stderr, "zarnimix: %s\n", notice.c_str());
    log(notice);
  }
  input_ = std::make_unique<Input>();
  audio_ = std::make_unique<Audio>(soundLog(), options_.audioDevice, &afterLateUpdate, [this](const std::string& line) {
    // A player who hears nothing should find out why: on standard error too, unless the log echoes there.
    if (!options_.echoLog) std::fprintf(stderr, "zarnimix: %s\n", line.c_str());
    log(line);
  });
  // Silent voices end by the app's own time, so headless runs repeat exactly.
  audio_->setTimeSource([this] { return time().unscaledTime(); });
  http_ = std::make_unique<HttpClient>(mainQueue());
  net::RoomClientContext ctx;
  ctx.mainQueue = &mainQueue();
  ctx.nowMs = [this] { return clock().tickCountMs(); };
  ctx.loadScene = [this](const std::string& name) { return scenes().load(name); };
  ctx.log = [this](const std::string& line) { log(line); };
  ctx.internetReachable = [this] { return internet_; };
  ctx.serverUrl = options_.serverUrl;
  // A scene already waiting to load counts as the active one, so the room client sees where the
  // app is heading rather than the scene it is about to leave.
  ctx.activeScene = [this] { return scenes().pendingScene().value_or(scenes().activeScene()); };
  ctx.appId = options_.settings.appId;
  ctx.region = options_.settings.region;
  ctx.startEmbeddedService = options_.startEmbeddedRoomService;
  if (options_.acceptRoomSceneLoad)
    ctx.acceptSyncLoad = [this](const std::string& current, const std::string& target) {
      return options_.acceptRoomSceneLoad(*this, current, target);
    };
  rooms_ = std::make_unique<net::RoomClient>(std::move(ctx));
  createWorld();
  ui_ = std::make_unique<ui::EventSystem>(*this);
  setAdapters(ui_.get(), audio_.get());
  // Loaded last because the scene's objects may use any of the services set up above.
  if (!options_.firstScene.empty()) scenes().loadNow(options_.firstScene);
}

App::~App() {
  CurrentAppScope scope(*this);
  // Objects go first, with their callbacks, while every service they may call still exists.
  destroyWorld();
  // Released by hand in this order; ui_, input_ and prefs_ follow as members after the body.
  // afterLateUpdate is declared before all of them and so outlives them.
  rooms_.reset();
  http_.reset();
  audio_.reset();
}

void App::draw() {
  if (!renderer_) return;
  CurrentAppScope scope(*this);
  ui_->draw(*renderer_);
}

void App::frame(double delta) {
  CurrentAppScope scope(*this);
  Time& t = time();
  World& w = world();
  t.beginFrame(delta);
  // Uses the delta that Time settled on, not the raw argument, so a capped long frame moves the
  // clock by the capped amount too.
  clock().advance(t.unscaledDeltaTime());

  ui_->processInput(input_->beginFrame());
  mainQueue().drain();
  w.runStarts();
  // Runs as many steps as Time grants for this frame, possibly none.
  while (t.beginPhysicsStep()) {
    w.runFixedUpdate();
    physicsStep.emit();
    scheduler().resumePhysicsStep();
    t.endPhysicsStep();
    // Objects created during a step get their start before the next step or the update reaches
    // them.
    w.runStarts();
  }
  w.runUpdate();
  scheduler().resumeFrame();
  w.runLateUpdate();
  rooms_->dispatch();
  // Audio starts voices whose clips have become ready here, and Prefs retries failed writes.
  afterLateUpdate.emit();
  if (drawEveryFrame) draw();
  scheduler().resumeEndOfFrame();
  w.processDestroyed();
  // Comes last, so a pending load takes effect after this frame's callbacks, drawing and
  // destruction are done.
  scenes().processPendingLoad();
}

int App::advance(double seconds) {
  double step = options_.frameTime > 0 ? options_.frameTime : 1.0 / 60.0;
  // Rounds up to whole frames: at 1/60 s, 0.11 s is 6.6 steps and gives 7. The small subtraction
  // keeps a quotient that rounding leaves just above 6 from costing a seventh frame.
  int frames = seconds <= 0 ? 0 : int(std::ceil(seconds / step - 1e-9));
  for (int i = 0; i < frames && !quitRequested_; ++i) frame(step);
  return frames;
}

void App::runFrames(int count) {
  double step = options_.frameTime > 0 ? options_.frameTime : 1.0 / 60.0;
  // The quit flag is tested before each frame, so a quit requested during one lets that frame
  // finish and prevents the next.
  for (int i = 0; i < count && !quitRequested_; ++i) frame(step);
}

}  // namespace zx

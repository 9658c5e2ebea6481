#pragma once
// The engine's part of a running app: its clock and game time, random generator, routine scheduler,
// records (debug log, sounds played, analytics events), main-thread queue, per-app state of the game
// classes, its objects and scenes, and the screen's geometry. The full app (platform/app/app.h) builds on
// it and adds the platform's adapters (preferences, input, audio, HTTP, the room client, the UI event
// system); engine code needs only this part, so the core depends on no adapter.
//
// One process may hold several apps (tests run two to four players in one process). Engine code reaches
// the app whose frame is running through AppCore::current(); game code uses the app its component holds.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/core/clock.h"
#include "platform/core/main_queue.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/core/scenes.h"
#include "platform/core/scheduler.h"
#include "platform/core/sequenced_log.h"
#include "platform/core/signal.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace zx {

class App;
class Audio;
namespace ui {
class EventSystem;
}

// What the engine's part is made from.
struct AppCoreOptions {
  Clock clock = Clock::system();
  uint32_t seed = 1;
  int screenWidth = 540, screenHeight = 960;
  std::optional<RectI> safeArea;  // screen pixels, y down; else the whole screen
  bool echoLog = false;           // debug log lines also go to standard error
};

class AppCore {
 public:
  AppCore(App& self, AppCoreOptions options, const SceneRegistry& scenes);
  ~AppCore();
  AppCore(const AppCore&) = delete;
  AppCore& operator=(const AppCore&) = delete;

  // The app whose frame (or automation command) is running on this thread.
  static AppCore& current();
  static AppCore* currentOrNull();

  // The whole app this is the engine's part of.
  App& self() const { return self_; }

  Time& time() { return time_; }
  Clock& clock() { return clock_; }
  Random& random() { return random_; }
  Scheduler& scheduler() { return scheduler_; }
  World& world() { return *world_; }
  SceneManager& scenes() { return scenes_; }
  MainThreadQueue& mainQueue() { return mainQueue_; }

  SequencedLog& debugLog() { return debugLog_; }
  SequencedLog& soundLog() { return soundLog_; }
  SequencedLog& eventLog() { return eventLog_; }
  void log(std::string_view text);

  // Screen geometry: the output in pixels and the device's safe area in the same pixels.
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  void setScreenSize(int w, int h);
  RectI safeArea() const;

  // The adapters engine components use (the UI's event system, the sound output); set by the full app.
  ui::EventSystem& ui() { return *ui_; }
  Audio& audio() { return *audio_; }

  // Run in every physics step right after the components' fixedUpdate and before the routines waiting for
  // the step: the physics worlds (physics2d, physics3d) advance here and deliver their contacts.
  Signal<> physicsStep;

  // Per-app state of a game class ("static" fields of the games): created on first use.
  template <class T>
  T& state() {
    auto& slot = states_[std::type_index(typeid(T))];
    if (!slot) slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
    return *static_cast<T*>(slot.get());
  }

 protected:
  // The full app creates the objects once its adapters exist, and destroys them before its adapters go.
  void createWorld();
  void destroyWorld();
  void setAdapters(ui::EventSystem* ui, Audio* audio) {
    ui_ = ui;
    audio_ = audio;
  }

 private:
  friend class CurrentAppScope;
  App& self_;
  Time time_;
  Clock clock_;
  Random random_;
  Scheduler scheduler_;
  SequencedLog debugLog_, soundLog_, eventLog_;
  MainThreadQueue mainQueue_;
  std::map<std::type_index, std::shared_ptr<void>> states_;
  std::unique_ptr<World> world_;
  SceneManager scenes_;
  int screenWidth_, screenHeight_;
  std::optional<RectI> safeArea_;
  bool echoLog_;
  ui::EventSystem* ui_ = nullptr;
  Audio* audio_ = nullptr;
};

// Makes an app current for the scope (automation commands, tests poking at an app between frames).
class CurrentAppScope {
 public:
  explicit CurrentAppScope(AppCore& app);
  ~CurrentAppScope();
  CurrentAppScope(const CurrentAppScope&) = delete;
  CurrentAppScope& operator=(const CurrentAppScope&) = delete;

 private:
  AppCore* previous_;
};

}  // namespace zx

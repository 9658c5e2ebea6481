#pragma once
// One running app: its clock, random generator, preference store, objects and scene, input, audio, room
// client and the records automation reads. Everything the games treat as process-wide lives here, so a
// test process can run several apps side by side (two to four players in one process). Game code reaches
// the app whose frame is running through App::current().
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "platform/core/clock.h"
#include "platform/core/main_queue.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/core/scenes.h"
#include "platform/core/scheduler.h"
#include "platform/core/settings.h"
#include "platform/core/sequenced_log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace zx {

class Input;
class Prefs;
class Audio;
class HttpClient;
class Renderer;
namespace ui {
class EventSystem;
}
namespace net {
class RoomClient;
struct EmbeddedServiceRequest;
}

struct AppOptions {
  bool headless = true;
  std::optional<uint32_t> seed;             // --seed; else from the system
  std::optional<int64_t> clockStart;        // --clock, local seconds (see Clock::parse)
  std::string dataDir;                      // --data-dir; empty: $XDG_DATA_HOME/zarnimix
  double frameTime = 1.0 / 60.0;            // --frame-time: the delta of every headless frame
  int screenWidth = 540, screenHeight = 960;  // --screen
  std::optional<RectI> safeArea;            // --safe-area, screen pixels, y down; else the whole screen
  bool internet = true;                     // --internet
  std::string serverUrl;                    // --server; empty: the embedded default
  std::string assetDir;                     // data files; empty: the build's asset folder
  bool echoLog = false;                     // debug log lines also go to standard error
  bool audioDevice = false;                 // open the machine's audio output (else silent)
  std::string firstScene;                   // scene loaded at start; empty: none
  Settings settings;                        // deployment settings (file and command line)
  // Starts the room service inside this process (the embedded default); filled in by the app's wiring.
  std::function<bool(const net::EmbeddedServiceRequest& request, std::string& error)> startEmbeddedRoomService;
};

// A failure that ends the app with a message (an unwritable data directory, say).
struct FatalError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class App {
 public:
  App(AppOptions options, const SceneRegistry& scenes);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // The app whose frame (or automation command) is running on this thread.
  static App& current();
  static App* currentOrNull();

  const AppOptions& options() const { return options_; }
  const Settings& settings() const { return options_.settings; }
  Time& time() { return time_; }
  Clock& clock() { return clock_; }
  Random& random() { return random_; }
  World& world() { return *world_; }
  SceneManager& scenes() { return scenes_; }
  Scheduler& scheduler() { return scheduler_; }
  Input& input() { return *input_; }
  ui::EventSystem& ui() { return *ui_; }
  Prefs& prefs() { return *prefs_; }
  Audio& audio() { return *audio_; }
  HttpClient& http() { return *http_; }
  net::RoomClient& rooms() { return *rooms_; }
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
  bool internetReachable() const { return internet_; }
  void setInternetReachable(bool on) { internet_ = on; }

  // The renderer the app draws with: the window's, or an off-screen one made on demand for screenshots.
  void setRenderer(Renderer* renderer) { renderer_ = renderer; }
  Renderer* renderer() { return renderer_; }
  // Draws the current frame into the renderer (automation screenshots call it headless).
  void draw();

  // Per-app state of a game class ("static" fields of the games): created on first use.
  template <class T>
  T& state() {
    auto& slot = states_[std::type_index(typeid(T))];
    if (!slot) slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
    return *static_cast<T*>(slot.get());
  }

  // Runs one frame of `delta` seconds (capped at 1/3 s).
  void frame(double delta);
  // Runs frames of the frame time until `seconds` of unscaled time have passed; returns the frames run.
  int advance(double seconds);
  void runFrames(int count);

  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Hooks for the app's services: run once a frame after the late update (room-client dispatch).
  Signal<> afterLateUpdate;
  // Run once per physics step after the components' fixedUpdate (the physics layers simulate here).
  Signal<> afterFixedUpdate;
  // Draw each frame into the renderer after the late update (the window's loop sets it; headless apps
  // draw only for screenshots).
  bool drawEveryFrame = false;

 private:
  friend class CurrentAppScope;
  AppOptions options_;
  Time time_;
  Clock clock_;
  Random random_;
  Scheduler scheduler_;
  SequencedLog debugLog_, soundLog_, eventLog_;
  MainThreadQueue mainQueue_;
  std::map<std::type_index, std::shared_ptr<void>> states_;
  std::unique_ptr<Prefs> prefs_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<Audio> audio_;
  std::unique_ptr<HttpClient> http_;
  std::unique_ptr<net::RoomClient> rooms_;
  std::unique_ptr<World> world_;
  std::unique_ptr<ui::EventSystem> ui_;
  SceneManager scenes_;
  Renderer* renderer_ = nullptr;
  int screenWidth_, screenHeight_;
  bool internet_;
  bool quitRequested_ = false;
};

// Makes an app current for the scope (automation commands, tests poking at an app between frames).
class CurrentAppScope {
 public:
  explicit CurrentAppScope(App& app);
  ~CurrentAppScope();
  CurrentAppScope(const CurrentAppScope&) = delete;
  CurrentAppScope& operator=(const CurrentAppScope&) = delete;

 private:
  App* previous_;
};

}  // namespace zx

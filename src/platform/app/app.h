#pragma once
// One running app: the engine's part (clock, random generator, objects and scenes, routines, records; see
// platform/core/app_core.h) and the platform's adapters around it: preference store, input, audio, HTTP,
// the room client and the UI's event system. Everything the games treat as process-wide lives here, so a
// test process can run several apps side by side (two to four players in one process). Game code reaches
// its app through the component that runs (Component::app()).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/app_core.h"
#include "platform/core/fatal_error.h"
#include "platform/core/settings.h"
#include "platform/core/signal.h"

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
  // Which room-synchronised scene loads this app takes (from the scene it is in to the one the room's
  // master asks for); filled in by the app's wiring from the games' descriptors. Empty: every one.
  std::function<bool(App& app, const std::string& current, const std::string& target)> acceptRoomSceneLoad;
};


class App : public AppCore {
 public:
  App(AppOptions options, const SceneRegistry& scenes);
  ~App();

  // The app whose frame (or automation command) is running on this thread.
  static App& current() { return AppCore::current().self(); }
  static App* currentOrNull() {
    AppCore* core = AppCore::currentOrNull();
    return core ? &core->self() : nullptr;
  }

  const AppOptions& options() const { return options_; }
  const Settings& settings() const { return options_.settings; }
  Input& input() { return *input_; }
  Prefs& prefs() { return *prefs_; }
  HttpClient& http() { return *http_; }
  net::RoomClient& rooms() { return *rooms_; }

  bool internetReachable() const { return internet_; }
  void setInternetReachable(bool on) { internet_ = on; }

  // The renderer the app draws with: the window's, or an off-screen one made on demand for screenshots.
  void setRenderer(Renderer* renderer) { renderer_ = renderer; }
  Renderer* renderer() { return renderer_; }
  // Draws the current frame into the renderer (automation screenshots call it headless).
  void draw();

  // Runs one frame of `delta` seconds (capped at 1/3 s).
  void frame(double delta);
  // Runs frames of the frame time until `seconds` of unscaled time have passed; returns the frames run.
  int advance(double seconds);
  void runFrames(int count);

  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Hooks for the app's services: run once a frame after the late update (room-client dispatch).
  Signal<> afterLateUpdate;
  // Draw each frame into the renderer after the late update (the window's loop sets it; headless apps
  // draw only for screenshots).
  bool drawEveryFrame = false;

 private:
  AppOptions options_;
  std::unique_ptr<Prefs> prefs_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<Audio> audio_;
  std::unique_ptr<HttpClient> http_;
  std::unique_ptr<net::RoomClient> rooms_;
  std::unique_ptr<ui::EventSystem> ui_;
  Renderer* renderer_ = nullptr;
  bool internet_;
  bool quitRequested_ = false;
};


}  // namespace zx

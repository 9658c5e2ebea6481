/*
 * Assembles the app: registers its content, builds the scene table, fills in default options and
 * prepares the embedded web service. createApp is the path through all of it and returns after one
 * frame has run. The scene table and the content registration happen once per process and are
 * shared by every app created in it.
 */
#include "app/app_setup.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>

#include "app/embedded_room_service.h"
#include "app/game_modules.h"
#include "app/menu_services.h"
#include "app/room_scene_rule.h"
#include "online/online_menu_scene.h"
#include "results/results_multi_scene.h"
#include "results/results_single_scene.h"
#include "version/version.h"
#include "platform/http/web_address.h"
#include "platform/net/room_client.h"
#include "platform/prefs/prefs.h"
#include "rewards/wheel_panel.h"
#include "services/secrets.h"
#include "shell/game_registry.h"
#include "shell/main_menu_scene.h"
#include "shell/save_trouble_notice.h"
#include "shell/scene_names.h"

namespace zx {

const SceneRegistry& appScenes() {
  static const SceneRegistry registry = [] {
    // Must come before games() is read below, or the modules' scenes would be missing from the
    // table. createApp reaches this call after registerAppContent has made it too, so it has to
    // tolerate being repeated.
    registerGameModules();
    SceneRegistry r;
    addShellScenes(r);
    addResultsMultiScene(r);
    addResultsScenes(r);
    for (const PartyGame& g : games().party())
      for (auto& [name, build] : g.scenes) r.add(name, build);
    for (const ArcadeGame& g : games().arcade())
      for (auto& [name, build] : g.scenes) r.add(name, build);
    return r;
  }();
  return registry;
}

void registerAppContent() {
  static std::once_flag once;
  std::call_once(once, [] {
    registerGameModules();
    registerOnlineMenu();
    registerWheelPanel();
    registerMenuServices();
    registerSaveTroubleNotice();
  });
}

namespace {

// Tries a TCP connection and closes it straight away. The host must be a numeric IPv4 address,
// since no name lookup is done.
bool somethingListens(const char* host, uint16_t port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  ::inet_pton(AF_INET, host, &a.sin_addr);
  // A failed socket gives -1 and counts as nobody listening.
  bool ok = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  if (fd >= 0) ::close(fd);
  return ok;
}

// With nothing configured the maker's web service is the embedded one (on the room service's port),
// so a fresh machine uses the real paths: the service is told what to serve and, in the window, started
// right away unless a server already listens there.
void prepareEmbeddedWebService(App& app) {
  const Settings& s = app.settings();
  if (webServiceBase(s.webServiceBase, s.roomServiceUrl) != kEmbeddedWebBase) return;
  const std::string& store = app.prefs().path();
  // Without a preference file there is no folder to derive the data directory from, so the service
  // is left unconfigured.
  if (store.empty()) return;
  // The service's data goes beside the preference file: a store at /a/b/prefs gives /a/b, and its
  // analytics go to /a/b/collector.
  std::string dataDir = std::filesystem::path(store).parent_path().string();
  std::string assets = app.options().assetDir.empty() ? ZX_ASSET_DIR : app.options().assetDir;
  EmbeddedWebService web;
  web.questionBankFile = assets + "/quiz/JSONTextEnglish.txt";
  web.creativesFile = assets + "/ads/house_ads.json";
  web.analyticsDir = dataDir + "/collector";
  web.currentVersion = build::version();
  web.securityKey = webSecurityKey(s, dataDir, true).key;
  setEmbeddedWebService(std::move(web));
  // Only the start is skipped here; the configuration above is already set for a headless app as
  // well.
  if (app.options().headless || somethingListens("127.0.0.1", 7750)) return;
  std::string error;
  net::EmbeddedServiceRequest request{"127.0.0.1", 7750, s.appId, s.region};
  // A failed start is logged and the app carries on without the service.
  if (app.options().startEmbeddedRoomService && !app.options().startEmbeddedRoomService(request, error))
    app.log("web service: the embedded service did not start: " + error);
}

}  // namespace

std::unique_ptr<App> createApp(AppOptions options) {
  registerAppContent();
  if (options.firstScene.empty()) options.firstScene = scene::kMainMenu;
  // Defaults fill only what the caller left empty, so its own functions and first scene are kept.
  // This has to precede the move of the options into the app.
  if (!options.startEmbeddedRoomService) options.startEmbeddedRoomService = startEmbeddedRoomService;
  if (!options.acceptRoomSceneLoad) options.acceptRoomSceneLoad = acceptRoomSceneLoad;
  auto app = std::make_unique<App>(std::move(options), appScenes());
  // Needs the finished app for its settings and preference path, and runs before the first frame
  // so that the menu's objects start with the service configured.
  prepareEmbeddedWebService(*app);
  // The first frame starts the menu's objects, so the app answers in a settled state.
  app->runFrames(1);
  return app;
}

}  // namespace zx

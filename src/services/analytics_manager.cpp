/*
 * Connects game code to the app's single AnalyticsClient, which is built on first use and kept in
 * per-app state. An event name passes through the live manager, or straight on when there is none,
 * to the debug log and then to record(), which stamps it with the wall clock. The manager's
 * update() also passes the app's network state on to the client.
 */
#include "services/analytics_manager.h"

#include <chrono>
#include <filesystem>

#include "version/version.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/core/single_instance.h"
#include "platform/device/installation.h"
#include "platform/http/web_address.h"
#include "platform/prefs/prefs.h"
#include "services/analytics_client.h"

namespace zx {

namespace {

struct ClientSlot {
  std::unique_ptr<AnalyticsClient> client;
};

std::string collectorUrl(const Settings& s) {
  // A configured collector wins over the address derived from the web service. Both "none" and a
  // switched-off service become an empty string, which the client takes as "queue but do not
  // send".
  if (!s.analyticsCollector.empty()) return s.analyticsCollector == "none" ? "" : s.analyticsCollector;
  std::string base = webServiceBase(s.webServiceBase, s.roomServiceUrl);
  return webServiceOff(base) ? "" : base + "/analytics/v1/events";
}

int64_t epochMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The event, once the client is ready: into the app's record and the durable queue.
void record(App& app, const std::string& eventName) {
  AnalyticsClient& client = analyticsClient(app);
  // Capturing by reference works only because whenReady() runs the continuation before it returns;
  // a deferred one would outlive these locals.
  client.whenReady([&] {
    client.log(eventName, epochMs());
    app.eventLog().add(eventName);
  });
}

}  // namespace

AnalyticsClient& analyticsClient(App& app) {
  auto& slot = app.state<ClientSlot>();
  // The settings are read only while the client is being made, so a later change to them does not
  // reach an existing client.
  if (!slot.client) {
    AnalyticsOptions o;
    const std::string& store = app.prefs().path();  // empty when the app keeps its data in memory
    if (!store.empty()) o.dbPath = (std::filesystem::path(store).parent_path() / "analytics.sqlite3").string();
    o.collectorUrl = collectorUrl(app.settings());
    o.installationId = installationId(app);
    o.appVersion = build::version();
    MainThreadQueue* queue = &app.mainQueue();
    App* owner = &app;
    // The worker's notes reach the debug log on the main thread.
    o.log = [queue, owner](const std::string& line) { queue->post([owner, line] { owner->log(line); }); };
    slot.client = std::make_unique<AnalyticsClient>(std::move(o));
    // The client starts out assuming it is online, so the real state is passed at once instead of
    // waiting for a manager's update().
    slot.client->setOnline(app.internetReachable());
  }
  return *slot.client;
}

AnalyticsManager* AnalyticsManager::instance(App& app) { return instanceOf<AnalyticsManager>(app).get(); }
AnalyticsManager* AnalyticsManager::instance() { return currentInstance<AnalyticsManager>(); }

void AnalyticsManager::awake() {
  if (claimSingleInstance(this, true)) analyticsClient(app());
}

void AnalyticsManager::update() { analyticsClient(app()).setOnline(app().internetReachable()); }

void AnalyticsManager::LogAnalyticsEvent(const std::string& eventName) {
  logLine(eventName);
  record(app(), eventName);
}

void logAnalyticsEvent(App& app, const std::string& eventName) {
  if (auto* a = AnalyticsManager::instance(app)) {
    a->LogAnalyticsEvent(eventName);
  } else {
    app.log(eventName);
    record(app, eventName);
  }
}

}  // namespace zx

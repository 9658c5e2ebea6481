#pragma once
// Reports which games are played: one named event per call, without parameters. The event goes to the
// debug log at once and, after the analytics client's readiness step, into the app's event record
// (automation `events`) and the client's durable queue, which sends it to the maker's collector
// (services/analytics_client.h). One manager lives for the whole run.
#include <string>

#include "platform/core/object.h"

namespace zx {

class AnalyticsClient;

class AnalyticsManager : public Component {
 public:
  static AnalyticsManager* instance(App& app);
  // The same for the app whose frame is running (tests and tools poking at an app between frames).
  static AnalyticsManager* instance();
  void LogAnalyticsEvent(const std::string& eventName);
  void awake() override;
  void update() override;
};

// Logs through the live AnalyticsManager if there is one, else straight to the app's client.
void logAnalyticsEvent(App& app, const std::string& eventName);

// The app's analytics client, made on first use from the settings (collector: analytics_collector, else
// the web service's /analytics/v1/events; "none" keeps the events on the device).
AnalyticsClient& analyticsClient(App& app);

}  // namespace zx

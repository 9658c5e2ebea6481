#include "services/analytics_manager.h"

#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/core/single_instance.h"

namespace zx {

AnalyticsManager* AnalyticsManager::instance(App& app) { return instanceOf<AnalyticsManager>(app).get(); }
AnalyticsManager* AnalyticsManager::instance() { return currentInstance<AnalyticsManager>(); }

void AnalyticsManager::awake() { claimSingleInstance(this, true); }

void AnalyticsManager::LogAnalyticsEvent(const std::string& eventName) {
  logLine(eventName);
  // The event itself goes out after the analytics client's readiness check; with no service configured
  // that check completes at once and the event is kept in the app's record.
  app().eventLog().add(eventName);
}

void logAnalyticsEvent(App& app, const std::string& eventName) {
  if (auto* a = AnalyticsManager::instance(app)) {
    a->LogAnalyticsEvent(eventName);
  } else {
    app.log(eventName);
    app.eventLog().add(eventName);
  }
}

}  // namespace zx

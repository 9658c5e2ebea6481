#pragma once
// Reports which games are played: one named event per call, without parameters. Until an analytics
// service is configured the events go to the debug log and the app's event record (automation `events`).
#include <string>

#include "platform/core/object.h"

namespace zx {

class AnalyticsManager : public Component {
 public:
  static AnalyticsManager* instance(App& app);
  // The same for the app whose frame is running (tests and tools poking at an app between frames).
  static AnalyticsManager* instance();
  void LogAnalyticsEvent(const std::string& eventName);
  void awake() override;
};

// Logs through the live AnalyticsManager if there is one (and records the event either way).
void logAnalyticsEvent(App& app, const std::string& eventName);

}  // namespace zx

#pragma once
// The daily reminder: on the first start after installation the app schedules a notification that
// reminds the player every evening at 19:00 to come back and play. It is scheduled once ("Daily
// AndroidNotificationScheduled" is stored before a 3 s wait, so an app closed within those 3 s never
// schedules it) and then repeats by itself.
//
// On a desktop: the reminder is shown through the freedesktop notification service; it repeats while
// the app is closed through a daily timer of the user's service manager, which runs `zarnimix
// --show-reminder`; where no service manager answers, the next due time is kept ("DailyReminderDue")
// and a reminder that fell due while the app was closed is shown at the next start. The bus work runs
// on a worker thread; its outcome reaches the debug log.
#include <atomic>
#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "platform/core/object.h"
#include "platform/notify/desktop_notifications.h"

namespace zx {

// The reminder's channel and text, exactly as the player sees them.
const notify::NotificationChannel& dailyReminderChannel();
const notify::Notification& dailyReminder();
constexpr int kReminderHour = 19;

// Today at 19:00:00 local time, or tomorrow when that moment has already passed (local seconds).
int64_t firstReminderTime(int64_t nowLocalSeconds);

class MobileNotification : public Component {
 public:
  static constexpr const char* kScheduledKey = "DailyAndroidNotificationScheduled";
  static constexpr const char* kDueKey = "DailyReminderDue";
  static constexpr const char* kShownKey = "DailyReminderShownId";

  // Cleared when the component starts; read by nothing else (kept as the reminder's own flag).
  static bool& SchedulePushNotification(App& app);

  void start() override;

 private:
  Routine scheduleAfterAWhile();
  void schedule();
  void showIfDue();
  // Runs the bus work on the app's reminder thread (joined when the app ends, not when the scene
  // changes, so a slow bus never holds a frame); its line reaches the debug log.
  void runOnWorker(std::function<std::string()> work);
};

// `zarnimix --show-reminder` (run by the daily timer): shows the reminder on the bus at `busAddress`
// (empty: the session bus). Returns the exit code; the reason of a failure goes to `error`.
int showDailyReminderNow(const std::string& busAddress, std::string& error);

}  // namespace zx

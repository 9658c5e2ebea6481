/*
 * Arranges a daily reminder through a service manager timer, with a due time in the prefs as
 * fallback. The first start waits briefly and then schedule() installs the timer; later starts
 * only call showIfDue(), which acts if a due time is still stored. Bus and timer work runs on one
 * worker thread per app, and its results are posted to the main queue, where the prefs are
 * changed.
 */
#include "services/mobile_notification.h"

#include <unistd.h>

#include <filesystem>

#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace zx {

namespace {

constexpr const char* kAppName = "Zarnimix";
constexpr const char* kTimerName = "zarnimix-daily-reminder";
constexpr int64_t kDay = 24 * 3600;

struct ReminderState {
  bool SchedulePushNotification = false;
  std::thread worker;
  // Destroying a std::thread that is still joinable terminates the program, so the state waits for
  // the last job.
  ~ReminderState() {
    if (worker.joinable()) worker.join();
  }
};

// The program the timer runs: this build's zarnimix, with this app's settings of the bus.
std::string reminderCommand(const Settings& s) {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::filesystem::path beside = exe.parent_path() / "zarnimix";
  // An executable named zarnimix next to the running one is preferred, so the timer starts it even
  // when another binary did the scheduling. The quotes keep a path with spaces in one piece.
  std::string program = std::filesystem::exists(beside) ? beside.string() : exe.string();
  std::string cmd = "\"" + program + "\" --show-reminder";
  if (!s.notificationBus.empty()) cmd += " --notification-bus \"" + s.notificationBus + "\"";
  return cmd;
}

}  // namespace

const notify::NotificationChannel& dailyReminderChannel() {
  static const notify::NotificationChannel c{"bv_daily_channel_id", "BV Daily Notification Channel",
                                             "Daily Remainder notifications",
                                             notify::NotificationChannel::Importance::Default,
                                             false, false, false, false, "private"};
  return c;
}

const notify::Notification& dailyReminder() {
  // The last field repeats the id of dailyReminderChannel(), so the two need to change together.
  static const notify::Notification n{"Play with friends 👫",
                                      "🎮 Play RPS, Bingo, Quiz, Brain Test, Spin Wheel with friends 🎮",
                                      "bv_daily_channel_id"};
  return n;
}

// Works in local seconds. With the hour at 19 and now at 20:00:00, 72000 seconds have passed since
// midnight, so today's time is now - 3600; that is past, and the result is now + 82800, 23 hours
// ahead. Exactly on the hour it returns now itself, which is why showIfDue() passes now + 1.
int64_t firstReminderTime(int64_t now) {
  LocalDateTime t = Clock::toDateTime(now);
  int64_t sinceMidnight = t.hour * 3600 + t.minute * 60 + t.second;
  int64_t today = now - sinceMidnight + kReminderHour * 3600;
  return today < now ? today + kDay : today;
}

bool& MobileNotification::SchedulePushNotification(App& app) { return app.state<ReminderState>().SchedulePushNotification; }

void MobileNotification::start() {
  SchedulePushNotification(app()) = false;
  if (app().settings().notificationBus == "none") return;  // notifications are off on this device
  Prefs& prefs = app().prefs();
  // This key marks that scheduling was already begun on an earlier start, so from then on only a
  // leftover due time matters here.
  if (prefs.hasKey(kScheduledKey)) {
    showIfDue();
    return;
  }
  prefs.setInt(kScheduledKey, 1);
  startRoutine(scheduleAfterAWhile());
}

Routine MobileNotification::scheduleAfterAWhile() {
  co_await waitSeconds(3);
  schedule();
}

void MobileNotification::runOnWorker(std::function<std::string()> work) {
  std::thread& worker = app().state<ReminderState>().worker;
  // Assigning to a joinable thread would terminate the program, so the earlier job is joined
  // first; the caller blocks until it ends.
  if (worker.joinable()) worker.join();
  MainThreadQueue* queue = &app().mainQueue();
  // The Ref travels through the worker but is tested only in the posted lambda, on the main
  // thread, since the component may be gone by then.
  Ref<MobileNotification> self(this);
  worker = std::thread([queue, self, work = std::move(work)] {
    std::string line = work();
    queue->post([self, line] {
      if (self) self->app().log(line);
    });
  });
}

void MobileNotification::schedule() {
  const Settings& s = app().settings();
  Prefs& prefs = app().prefs();
  int64_t first = firstReminderTime(app().clock().nowLocalSeconds());
  uint32_t previous = uint32_t(prefs.getInt(kShownKey));
  // Everything the job needs is copied out here, so the worker reads neither settings nor prefs.
  std::string bus = s.notificationBus;
  std::string unitDir = s.reminderUnitDir.empty() ? notify::userUnitDir() : s.reminderUnitDir;
  std::string command = reminderCommand(s);
  // Until the service manager has the timer, the due time is kept here (a failure keeps it).
  prefs.setString(kDueKey, std::to_string(first));
  Ref<MobileNotification> self(this);
  MainThreadQueue* queue = &app().mainQueue();
  runOnWorker([bus, unitDir, command, previous, queue, self] {
    notify::NotificationBus b(bus);
    std::string error;
    // The app's notifications on screen go first (a desktop has only those the app showed itself).
    if (previous) b.close(previous, nullptr);
    // The channel is registered with the reminder: its properties travel as the reminder's hints.
    bool timer = b.installDailyTimer(unitDir, kTimerName, command, kReminderHour, 0, &error);
    if (timer) {
      // The due time is dropped only after the timer is installed. If this post never runs, the
      // key stays and showIfDue() picks it up on a later start.
      queue->post([self] {
        if (self) self->app().prefs().deleteKey(kDueKey);
      });
      return std::string("Daily Notification Sent...");
    }
    return "Daily Notification Sent... (kept for the next start: " + error + ")";
  });
}

void MobileNotification::showIfDue() {
  Prefs& prefs = app().prefs();
  if (!prefs.hasKey(kDueKey)) return;
  int64_t due = 0;
  // stoll throws on text that is not a number or is out of range; such a value is deleted, so
  // later starts do not trip over it again.
  try {
    due = std::stoll(prefs.getString(kDueKey));
  } catch (const std::exception&) {
    prefs.deleteKey(kDueKey);
    return;
  }
  int64_t now = app().clock().nowLocalSeconds();
  if (now < due) return;
  // Fell due while the app was closed: shown now, and due again at the next 19:00.
  prefs.setString(kDueKey, std::to_string(firstReminderTime(now + 1)));
  std::string bus = app().settings().notificationBus;
  uint32_t previous = uint32_t(prefs.getInt(kShownKey));
  Ref<MobileNotification> self(this);
  MainThreadQueue* queue = &app().mainQueue();
  // The due time has already moved on, so a reminder that cannot be shown is not tried again until
  // the next one falls due.
  runOnWorker([bus, previous, queue, self] {
    notify::NotificationBus b(bus);
    std::string error;
    auto id = b.show(kAppName, dailyReminder(), dailyReminderChannel(), previous, &error);
    if (!id) return "daily reminder: not shown: " + error;
    uint32_t shown = *id;
    queue->post([self, shown] {
      // Bus ids are unsigned while the pref is signed: 3000000000 is stored as -1294967296, and
      // the uint32_t cast on reading restores it.
      if (self) self->app().prefs().setInt(kShownKey, int32_t(shown));
    });
    return std::string("daily reminder shown");
  });
}

// Runs on the calling thread without an app, so there is no earlier id to pass and the new one is
// not stored. It returns 0 when shown and 1 otherwise, in the manner of an exit code.
int showDailyReminderNow(const std::string& busAddress, std::string& error) {
  notify::NotificationBus b(busAddress);
  return b.show(kAppName, dailyReminder(), dailyReminderChannel(), 0, &error) ? 0 : 1;
}

}  // namespace zx

#pragma once
// Local notifications on a desktop: shown through the freedesktop notification service
// (org.freedesktop.Notifications on the session bus), repeated while the app is closed through a timer
// of the user's service manager (org.freedesktop.systemd1 on the same bus: a .timer and a .service unit
// in the user's unit folder, enabled and started). A desktop has no notification channels; a channel's
// properties become the notification's hints (urgency from the importance, the category, the channel's
// id and name), so the notification service can group and filter them.
//
// The calls block (each at most `timeoutMs`): make them off the main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zx::notify {

struct NotificationChannel {
  std::string id, name, description;
  enum class Importance { Low, Default, High } importance = Importance::Default;
  bool bypassDnd = false, showBadge = false, lights = false, vibration = false;
  std::string lockScreenVisibility = "private";
};

struct Notification {
  std::string title, text;
  std::string channelId;
};

class NotificationBus {
 public:
  // Connects to the bus at `address` (empty: the session bus of the environment; "none": no bus).
  explicit NotificationBus(const std::string& address, int timeoutMs = 2000);
  ~NotificationBus();
  NotificationBus(const NotificationBus&) = delete;
  NotificationBus& operator=(const NotificationBus&) = delete;

  bool connected() const;
  const std::string& error() const { return error_; }

  // Shows the notification now; its id, or nullopt with the reason in `error`. `replaces`: an id of
  // ours still on screen that this one takes the place of (0: none).
  std::optional<uint32_t> show(const std::string& appName, const Notification& n, const NotificationChannel& channel,
                               uint32_t replaces, std::string* error);
  bool close(uint32_t id, std::string* error);

  // Installs (or replaces) a daily timer of the user's service manager that runs `command` at
  // hour:minute local time: writes NAME.service and NAME.timer into `unitDir`, has the manager read
  // them, enables and starts the timer. False with the reason when no service manager answers.
  bool installDailyTimer(const std::string& unitDir, const std::string& name, const std::string& command, int hour,
                         int minute, std::string* error);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::string error_;
};

// The user's unit folder: $XDG_CONFIG_HOME/systemd/user, else ~/.config/systemd/user.
std::string userUnitDir();

}  // namespace zx::notify

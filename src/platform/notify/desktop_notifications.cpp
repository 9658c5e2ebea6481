/*
 * Talks over one private D-Bus connection to two services of the desktop session: the notification
 * service, to put up and take down messages, and the user's systemd, to install a daily timer. The
 * constructor either ends with a registered connection or leaves it null and keeps the reason in
 * error_, which later calls hand back instead of sending anything. Requests to the two services
 * are built as messages and passed to Impl::call, which blocks for the reply and releases the
 * message. The timer needs its steps in order: unit files written, manager reloaded, timer
 * enabled, then started.
 */
#include "platform/notify/desktop_notifications.h"

#include <dbus/dbus.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace zx::notify {

namespace {

constexpr const char* kNotifyName = "org.freedesktop.Notifications";
constexpr const char* kNotifyPath = "/org/freedesktop/Notifications";
constexpr const char* kSystemdName = "org.freedesktop.systemd1";
constexpr const char* kSystemdPath = "/org/freedesktop/systemd1";
// systemd's methods sit on an interface named apart from its bus name, while the notification
// service uses one string for both, so kNotifyName is passed twice in its calls.
constexpr const char* kManager = "org.freedesktop.systemd1.Manager";

// Appends one {sv} entry: a dict entry holding the key and a variant that holds the value. The
// inner container has to be closed before the outer one, and a parent iterator must not be used
// while its child is open.
void appendStringHint(DBusMessageIter* dict, const char* key, const std::string& value) {
  DBusMessageIter entry, variant;
  dbus_message_iter_open_container(dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
  dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
  dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "s", &variant);
  // libdbus takes the address of the value, which for a string means the address of a char
  // pointer, so the pointer needs a variable of its own.
  const char* v = value.c_str();
  dbus_message_iter_append_basic(&variant, DBUS_TYPE_STRING, &v);
  dbus_message_iter_close_container(&entry, &variant);
  dbus_message_iter_close_container(dict, &entry);
}

void appendByteHint(DBusMessageIter* dict, const char* key, unsigned char value) {
  DBusMessageIter entry, variant;
  dbus_message_iter_open_container(dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
  dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
  dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "y", &variant);
  dbus_message_iter_append_basic(&variant, DBUS_TYPE_BYTE, &value);
  dbus_message_iter_close_container(&entry, &variant);
  dbus_message_iter_close_container(dict, &entry);
}

// Writes the file whole under a temporary name, then puts it in place.
bool writeFile(const std::filesystem::path& path, const std::string& text, std::string* error) {
  // The suffix is appended, not swapped for the extension, so x.service and x.timer get separate
  // temporary files. Staying in the same folder keeps the rename within one file system.
  std::filesystem::path tmp = path;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::trunc);
    out << text;
    if (!out) {
      if (error) *error = "cannot write " + path.string();
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec && error) *error = "cannot write " + path.string() + ": " + ec.message();
  return !ec;
}

}  // namespace

struct NotificationBus::Impl {
  // Null means there is no bus; call() must not be reached then, so the public methods test it
  // first.
  DBusConnection* conn = nullptr;
  int timeoutMs = 2000;

  ~Impl() {
    if (conn) {
      // libdbus wants a private connection closed by its owner before the last reference is
      // dropped.
      dbus_connection_close(conn);
      dbus_connection_unref(conn);
    }
  }

  // Sends the call and waits for its reply; nullptr with the reason when there is none.
  DBusMessage* call(DBusMessage* m, std::string* error) {
    DBusError e;
    dbus_error_init(&e);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(conn, m, timeoutMs, &e);
    // The message is released whether or not a reply came, so callers give it up by calling and
    // must not touch it again. A returned reply is the caller's to unref.
    dbus_message_unref(m);
    if (!reply) {
      if (error) *error = e.message ? e.message : "no reply";
      dbus_error_free(&e);
    }
    return reply;
  }
  // For methods whose answer carries nothing of use: true means a normal reply arrived, and an
  // error reply counts as false because call() returns nullptr for it.
  bool callVoid(DBusMessage* m, std::string* error) {
    DBusMessage* r = call(m, error);
    if (r) dbus_message_unref(r);
    return r != nullptr;
  }
};

NotificationBus::NotificationBus(const std::string& address, int timeoutMs) : impl_(std::make_unique<Impl>()) {
  impl_->timeoutMs = timeoutMs;
  if (address == "none") {
    error_ = "desktop notifications are off";
    return;
  }
  DBusError e;
  dbus_error_init(&e);
  if (address.empty()) {
    // The session bus of the environment, or the user's bus of the service manager; never a bus
    // started on the fly.
    const char* env = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // With XDG_RUNTIME_DIR=/run/user/1000 this gives /run/user/1000/bus, opened below as
    // unix:path=/run/user/1000/bus.
    std::string userBus = runtime && *runtime ? std::string(runtime) + "/bus" : "";
    if (env && *env) {
      // This call registers with the bus by itself; the connections opened by address below need
      // dbus_bus_register before they can send other messages.
      impl_->conn = dbus_bus_get_private(DBUS_BUS_SESSION, &e);
    } else if (!userBus.empty() && std::filesystem::exists(userBus)) {
      std::string a = "unix:path=" + userBus;
      impl_->conn = dbus_connection_open_private(a.c_str(), &e);
      if (impl_->conn && !dbus_bus_register(impl_->conn, &e)) {
        // An unregistered connection is useless, so it is dropped and conn goes back to null,
        // which leads to the shared error report below.
        dbus_connection_close(impl_->conn);
        dbus_connection_unref(impl_->conn);
        impl_->conn = nullptr;
      }
    } else {
      error_ = "no desktop session bus";
      return;
    }
  } else {
    impl_->conn = dbus_connection_open_private(address.c_str(), &e);
    if (impl_->conn && !dbus_bus_register(impl_->conn, &e)) {
      dbus_connection_close(impl_->conn);
      dbus_connection_unref(impl_->conn);
      impl_->conn = nullptr;
    }
  }
  if (!impl_->conn) {
    error_ = std::string("no desktop bus: ") + (e.message ? e.message : "unknown reason");
    dbus_error_free(&e);
    return;
  }
  // A bus that goes away must never end the app.
  dbus_connection_set_exit_on_disconnect(impl_->conn, FALSE);
}

NotificationBus::~NotificationBus() = default;

bool NotificationBus::connected() const { return impl_->conn != nullptr; }

std::optional<uint32_t> NotificationBus::show(const std::string& appName, const Notification& n,
                                              const NotificationChannel& channel, uint32_t replaces,
                                              std::string* error) {
  if (!impl_->conn) {
    if (error) *error = error_;
    return std::nullopt;
  }
  // The arguments must follow the method's signature, susssasa{sv}i: application, id to replace,
  // icon, title, text, actions, hints, timeout.
  DBusMessage* m = dbus_message_new_method_call(kNotifyName, kNotifyPath, kNotifyName, "Notify");
  DBusMessageIter args, actions, hints;
  dbus_message_iter_init_append(m, &args);
  const char* app = appName.c_str();
  const char* icon = "";
  const char* summary = n.title.c_str();
  const char* body = n.text.c_str();
  dbus_uint32_t id = replaces;
  dbus_int32_t expire = -1;  // the service's default
  dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &app);
  dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &id);
  dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon);
  dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary);
  dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &body);
  // There are no actions, but the empty array still has to be sent to keep the signature complete.
  dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions);
  dbus_message_iter_close_container(&args, &actions);
  dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints);
  // The notification specification defines urgency as a byte: 0 low, 1 normal, 2 critical. Default
  // importance falls through to 1.
  unsigned char urgency = channel.importance == NotificationChannel::Importance::Low    ? 0
                          : channel.importance == NotificationChannel::Importance::High ? 2
                                                                                        : 1;
  appendByteHint(&hints, "urgency", urgency);
  appendStringHint(&hints, "category", "x-zarnimix.reminder");
  appendStringHint(&hints, "desktop-entry", "zarnimix");
  appendStringHint(&hints, "x-zarnimix-channel", channel.id);
  appendStringHint(&hints, "x-zarnimix-channel-name", channel.name);
  dbus_message_iter_close_container(&args, &hints);
  dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &expire);
  DBusMessage* reply = impl_->call(m, error);
  if (!reply) return std::nullopt;
  dbus_uint32_t shown = 0;
  DBusError e;
  dbus_error_init(&e);
  // Fails when the first argument of the reply is not a uint32. The id read here is what a later
  // show() takes as `replaces` and close() takes as `id`.
  bool ok = dbus_message_get_args(reply, &e, DBUS_TYPE_UINT32, &shown, DBUS_TYPE_INVALID);
  if (!ok && error) *error = e.message ? e.message : "a reply without an id";
  dbus_error_free(&e);
  dbus_message_unref(reply);
  if (!ok) return std::nullopt;
  return shown;
}

bool NotificationBus::close(uint32_t id, std::string* error) {
  if (!impl_->conn) {
    if (error) *error = error_;
    return false;
  }
  DBusMessage* m = dbus_message_new_method_call(kNotifyName, kNotifyPath, kNotifyName, "CloseNotification");
  dbus_uint32_t v = id;
  dbus_message_append_args(m, DBUS_TYPE_UINT32, &v, DBUS_TYPE_INVALID);
  return impl_->callVoid(m, error);
}

// Stops at the first step that fails and leaves the results of the earlier ones in place. `name`
// comes without a suffix, and `command` goes behind ExecStart= unchanged, so systemd's quoting
// rules apply to it.
bool NotificationBus::installDailyTimer(const std::string& unitDir, const std::string& name, const std::string& command,
                                        int hour, int minute, std::string* error) {
  if (!impl_->conn) {
    if (error) *error = error_;
    return false;
  }
  // Is a service manager there at all? (Before any file is written.)
  if (!dbus_bus_name_has_owner(impl_->conn, kSystemdName, nullptr)) {
    if (error) *error = "no service manager of the user on the bus";
    return false;
  }
  std::error_code ec;
  // A folder that already exists is not an error here.
  std::filesystem::create_directories(unitDir, ec);
  if (ec) {
    if (error) *error = "cannot create " + unitDir + ": " + ec.message();
    return false;
  }
  char at[16];
  // Hour 7 and minute 5 become "07:05:00", and the timer line reads OnCalendar=*-*-* 07:05:00,
  // which matches every day.
  std::snprintf(at, sizeof at, "%02d:%02d:00", hour, minute);
  std::string service = "[Unit]\nDescription=Zarnimix daily reminder\n\n[Service]\nType=oneshot\nExecStart=" + command + "\n";
  std::string timer = "[Unit]\nDescription=Zarnimix daily reminder at " + std::string(at) +
                      "\n\n[Timer]\nOnCalendar=*-*-* " + at + "\nUnit=" + name + ".service\n\n[Install]\nWantedBy=timers.target\n";
  std::filesystem::path dir(unitDir);
  if (!writeFile(dir / (name + ".service"), service, error) || !writeFile(dir / (name + ".timer"), timer, error))
    return false;
  // The manager works from the unit files it has loaded, so it must reread them before it is asked
  // to start the timer.
  if (!impl_->callVoid(dbus_message_new_method_call(kSystemdName, kSystemdPath, kManager, "Reload"), error)) return false;
  std::string timerUnit = name + ".timer";
  DBusMessage* enable = dbus_message_new_method_call(kSystemdName, kSystemdPath, kManager, "EnableUnitFiles");
  {
    DBusMessageIter args, files;
    dbus_message_iter_init_append(enable, &args);
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &files);
    const char* f = timerUnit.c_str();
    dbus_message_iter_append_basic(&files, DBUS_TYPE_STRING, &f);
    dbus_message_iter_close_container(&args, &files);
    // runtime = FALSE makes the enabling last beyond this session; force = TRUE lets it replace
    // links left by an earlier install.
    dbus_bool_t runtime = FALSE, force = TRUE;
    dbus_message_iter_append_basic(&args, DBUS_TYPE_BOOLEAN, &runtime);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_BOOLEAN, &force);
  }
  if (!impl_->callVoid(enable, error)) return false;
  // Enabling only hooks the timer to timers.target for later sessions, so it is also started for
  // this one. The reply says the start job was queued, not that it has finished.
  DBusMessage* start = dbus_message_new_method_call(kSystemdName, kSystemdPath, kManager, "StartUnit");
  const char* unit = timerUnit.c_str();
  const char* mode = "replace";
  dbus_message_append_args(start, DBUS_TYPE_STRING, &unit, DBUS_TYPE_STRING, &mode, DBUS_TYPE_INVALID);
  return impl_->callVoid(start, error);
}

// A variable that is set but empty counts as unset. With neither variable usable the result is an
// empty string, which callers have to check for.
std::string userUnitDir() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return std::string(xdg) + "/systemd/user";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.config/systemd/user";
  return "";
}

}  // namespace zx::notify

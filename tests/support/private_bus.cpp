/*
 * Starts a dbus-daemon in a temporary folder and answers calls on it from a background thread,
 * keeping a record of each. The constructor waits for the daemon's address and then for serve to
 * claim its names, so on success the bus is usable as soon as it returns. The test's thread and
 * the serving thread share calls_ under mutex_, and the atomic flags for stopping and readiness.
 */
#include "support/private_bus.h"

#include <dbus/dbus.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

extern char** environ;

namespace zx::test {

namespace {

// Every string argument of the message, the string values of a{sv} hints included.
void collect(DBusMessageIter* it, PrivateBus::Call& call) {
  // The iterator stands on an argument already, so it is looked at before moving on; containers
  // are walked depth first, which keeps the strings in message order.
  do {
    int type = dbus_message_iter_get_arg_type(it);
    if (type == DBUS_TYPE_STRING) {
      const char* s = nullptr;
      dbus_message_iter_get_basic(it, &s);
      call.strings.push_back(s);
    } else if (type == DBUS_TYPE_UINT32 && call.number == 0) {
      dbus_uint32_t v = 0;
      dbus_message_iter_get_basic(it, &v);
      call.number = v;
    } else if (type == DBUS_TYPE_ARRAY || type == DBUS_TYPE_DICT_ENTRY || type == DBUS_TYPE_VARIANT) {
      DBusMessageIter sub;
      dbus_message_iter_recurse(it, &sub);
      // An empty array has no first element, and the loop above would otherwise start on nothing.
      if (dbus_message_iter_get_arg_type(&sub) != DBUS_TYPE_INVALID) collect(&sub, call);
    }
  } while (dbus_message_iter_next(it));
}

}  // namespace

PrivateBus::PrivateBus(bool withServiceManager) {
  // mkdtemp writes the chosen name into this buffer, so it has to be a writable array. If it
  // fails, address_ stays empty and running() is false.
  char pattern[] = "/tmp/zx-bus-XXXXXX";
  if (!mkdtemp(pattern)) return;
  dir_ = pattern;
  std::string config = dir_ + "/bus.conf";
  std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                           "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                           "<busconfig><type>session</type><listen>unix:path="
                        << dir_ << "/bus</listen><auth>EXTERNAL</auth>"
                        << "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                           "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
  std::string addressFile = dir_ + "/address";
  std::string arg = "--config-file=" + config;
  // The daemon prints its address to descriptor 3, which the spawn action below opens on the
  // address file. Because of --nofork the spawned pid is the daemon itself, the one the destructor
  // signals and waits for.
  const char* argv[] = {"dbus-daemon", arg.c_str(), "--nofork", "--print-address=3", nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 3, addressFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  if (posix_spawnp(&pid, "dbus-daemon", &actions, nullptr, const_cast<char* const*>(argv), environ) == 0) daemonPid_ = pid;
  posix_spawn_file_actions_destroy(&actions);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (daemonPid_ && address_.empty() && std::chrono::steady_clock::now() < deadline) {
    // Until the daemon has written the file, opening or reading it yields an empty line and the
    // loop tries again.
    std::ifstream in(addressFile);
    std::getline(in, address_);
    if (address_.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (address_.empty()) return;
  thread_ = std::thread([this, withServiceManager] { serve(withServiceManager); });
  while (!standInReady_ && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

PrivateBus::~PrivateBus() {
  // The serving thread goes first, so it closes its connection while the daemon still runs. The
  // daemon is then stopped and reaped, and only after that does its folder go.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (daemonPid_) {
    kill(daemonPid_, SIGTERM);
    int status = 0;
    waitpid(daemonPid_, &status, 0);
  }
  std::error_code ec;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

void PrivateBus::serve(bool withServiceManager) {
  DBusError e;
  dbus_error_init(&e);
  // A private connection belongs to this thread alone, which is why it may be closed at the end;
  // libdbus forbids closing a shared one.
  DBusConnection* c = dbus_connection_open_private(address_.c_str(), &e);
  if (!c || !dbus_bus_register(c, &e)) {
    dbus_error_free(&e);
    return;
  }
  // Losing the bus must not end the whole test process.
  dbus_connection_set_exit_on_disconnect(c, FALSE);
  dbus_bus_request_name(c, "org.freedesktop.Notifications", DBUS_NAME_FLAG_DO_NOT_QUEUE, nullptr);
  if (withServiceManager) dbus_bus_request_name(c, "org.freedesktop.systemd1", DBUS_NAME_FLAG_DO_NOT_QUEUE, nullptr);
  // Set after the names are requested, so a test that sees running() does not call a service that
  // has yet to appear.
  standInReady_ = true;
  uint32_t nextId = 40;
  while (!stop_) {
    // Waits at most 20 ms, so stop_ is noticed soon even on a quiet bus; one read can bring
    // several messages, hence the inner loop.
    dbus_connection_read_write(c, 20);
    while (DBusMessage* m = dbus_connection_pop_message(c)) {
      if (dbus_message_get_type(m) == DBUS_MESSAGE_TYPE_METHOD_CALL) {
        Call call;
        // The interface is optional in a method call; without one the call is filed under
        // notifications.
        const char* iface = dbus_message_get_interface(m);
        call.service = iface && std::string(iface).find("systemd1") != std::string::npos ? "systemd" : "notifications";
        call.member = dbus_message_get_member(m) ? dbus_message_get_member(m) : "";
        DBusMessageIter it;
        if (dbus_message_iter_init(m, &it)) collect(&it, call);
        DBusMessage* reply = dbus_message_new_method_return(m);
        // Notify is answered with a fresh id, 41 for the first; other methods get an empty reply.
        if (call.member == "Notify") {
          dbus_uint32_t id = ++nextId;
          dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
        }
        dbus_connection_send(c, reply, nullptr);
        dbus_message_unref(reply);
        // The reply is sent before the call is recorded, so a client can have its answer a moment
        // before calls() shows the call. waitForCalls bridges that gap.
        std::lock_guard lock(mutex_);
        calls_.push_back(std::move(call));
      }
      dbus_message_unref(m);
    }
  }
  dbus_connection_close(c);
  dbus_connection_unref(c);
}

std::vector<PrivateBus::Call> PrivateBus::calls() {
  std::lock_guard lock(mutex_);
  return calls_;
}

bool PrivateBus::waitForCalls(size_t count, int ms) {
  // The count covers the calls since the bus started, not since this wait began.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < deadline) {
    if (calls().size() >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return calls().size() >= count;
}

}  // namespace zx::test

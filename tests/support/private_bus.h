#pragma once
// A private D-Bus for tests: a dbus-daemon of its own (started and stopped by the test) and stand-ins
// for the desktop's notification service and the user's service manager on it, which answer the calls
// and remember them. No desktop is needed.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zx::test {

class PrivateBus {
 public:
  struct Call {
    std::string service;  // "notifications" or "systemd"
    std::string member;   // "Notify", "CloseNotification", "Reload", "EnableUnitFiles", "StartUnit"
    std::vector<std::string> strings;  // the call's string arguments (and the hints' string values)
    uint32_t number = 0;               // its first number (Notify: the id replaced; Close: the id)
  };

  // `withServiceManager`: whether the stand-in of the user's service manager is there too.
  explicit PrivateBus(bool withServiceManager = true);
  ~PrivateBus();
  bool running() const { return !address_.empty() && standInReady_; }
  const std::string& address() const { return address_; }
  std::vector<Call> calls();
  // Waits until `count` calls arrived (or `ms` passed).
  bool waitForCalls(size_t count, int ms = 5000);

 private:
  void serve(bool withServiceManager);
  int daemonPid_ = 0;
  std::string dir_, address_;
  std::atomic<bool> stop_{false}, standInReady_{false};
  std::mutex mutex_;
  std::vector<Call> calls_;
  std::thread thread_;
};

}  // namespace zx::test

#pragma once
// A small SMTP relay for tests, started and stopped by the test on a loopback port: it offers STARTTLS
// with a test certificate made at start, takes AUTH PLAIN or LOGIN only over TLS and only with its one
// user and password, and keeps every message it accepts. Enough of RFC 5321 for a real client.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zx::test {

class SmtpServer {
 public:
  struct Received {
    std::string from, to, data;  // data: the message text as sent (dot-unstuffed)
    bool tls = false;
    std::string user;
  };
  SmtpServer(std::string user, std::string password);
  ~SmtpServer();
  bool running() const { return port_ != 0; }
  uint16_t port() const { return port_; }
  // The certificate the client must trust (PEM).
  const std::string& certificateFile() const { return cert_; }
  std::vector<Received> received();
  int failedLogins() const { return failedLogins_; }

 private:
  void acceptLoop();
  void session(int fd);
  std::string user_, password_, dir_, cert_, key_;
  int listenFd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> failedLogins_{0};
  std::mutex mutex_;
  std::vector<Received> received_;
  std::thread thread_;
  std::vector<std::thread> sessions_;
};

}  // namespace zx::test

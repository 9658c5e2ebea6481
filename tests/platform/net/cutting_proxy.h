#pragma once
// A TCP proxy on loopback between a client and a server, for the faults of a network: it cuts every
// connection at once, or lets the connections it holds go silent (bytes held, nothing closed) while new
// ones pass, or turns new connections away (closed as soon as they come) for as long as asked. Each
// connection is pumped by a thread of its own.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zx::test {

class CuttingProxy {
 public:
  explicit CuttingProxy(uint16_t targetPort) : target_(targetPort) {
    listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr = loopback(0);
    ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listen_, 16);
    socklen_t len = sizeof addr;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
  }
  ~CuttingProxy() {
    stop_ = true;
    acceptor_.join();
    std::lock_guard lock(mutex_);
    for (auto& t : pumps_) t.join();
    ::close(listen_);
  }

  std::string url() const { return "ws://127.0.0.1:" + std::to_string(port_) + "/rooms"; }
  // Closes every connection it holds, at once.
  void cut() { ++cuts_; }
  // The connections it holds now go silent for good: their bytes are held and nothing is closed. Later
  // connections pass.
  void silence() { ++silences_; }
  // While on, a new connection is closed as soon as it comes (the network is down); later ones pass again.
  void refuse(bool on) { refusing_ = on; }
  int connectionsTaken() const { return taken_; }

 private:
  static sockaddr_in loopback(uint16_t port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return addr;
  }

  void acceptLoop() {
    while (!stop_) {
      pollfd p{listen_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      int client = ::accept(listen_, nullptr, nullptr);
      if (client < 0) continue;
      if (refusing_) {
        ::close(client);
        continue;
      }
      int server = ::socket(AF_INET, SOCK_STREAM, 0);
      sockaddr_in addr = loopback(target_);
      if (::connect(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(client);
        ::close(server);
        continue;
      }
      ++taken_;
      std::lock_guard lock(mutex_);
      pumps_.emplace_back([this, client, server, cutsAtStart = cuts_.load(), silencesAtStart = silences_.load()] {
        pump(client, server, cutsAtStart, silencesAtStart);
      });
    }
  }

  void pump(int client, int server, int cutsAtStart, int silencesAtStart) {
    char buf[16384];
    while (!stop_ && cuts_ == cutsAtStart) {
      if (silences_ != silencesAtStart) {  // silent: hold everything, close nothing
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        continue;
      }
      pollfd p[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
      if (::poll(p, 2, 10) <= 0) continue;
      bool closed = false;
      for (int i = 0; i < 2 && !closed; ++i) {
        if (!(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        ssize_t n = ::read(p[i].fd, buf, sizeof buf);
        if (n <= 0 || ::write(p[1 - i].fd, buf, size_t(n)) != n) closed = true;
      }
      if (closed) break;
    }
    ::close(client);
    ::close(server);
  }

  uint16_t target_, port_ = 0;
  int listen_ = -1;
  std::thread acceptor_;
  std::mutex mutex_;
  std::vector<std::thread> pumps_;
  std::atomic<bool> stop_{false}, refusing_{false};
  std::atomic<int> cuts_{0}, silences_{0}, taken_{0};
};

}  // namespace zx::test

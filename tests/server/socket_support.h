#pragma once
// Helpers for the tests against a real zarnimix-server on loopback: starting the program on a free
// port, pumping room clients until something happened, plain HTTP requests and a throw-away TLS
// certificate.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/net/room_client.h"

extern char** environ;

namespace zx::test {

inline std::filesystem::path makeTempDir(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) return {};
  return buf.data();
}

// A zarnimix-server of this build on a free loopback port, stopped with SIGTERM at the end.
class ServerProcess {
 public:
  // `wrapper` runs the server (prlimit with a low file limit, for example).
  explicit ServerProcess(std::vector<std::string> args = {}, std::vector<std::string> wrapper = {})
      : dir_(makeTempDir("zx-server-")) {
    std::string portFile = (dir_ / "port").string();
    logFile_ = (dir_ / "server.log").string();
    std::vector<std::string> argv = wrapper;
    for (auto a : {std::string(ZX_BIN_DIR) + "/zarnimix-server", std::string("--port"), std::string("0"),
                   std::string("--port-file"), portFile, std::string("--log-level"), std::string("info"),
                   std::string("--analytics-dir"), (dir_ / "analytics").string()})
      argv.push_back(a);
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, logFile_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&pid_, cargv[0], &actions, nullptr, cargv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (pid_ && std::chrono::steady_clock::now() < deadline) {
      std::ifstream in(portFile);
      if (in >> port_) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  ~ServerProcess() {
    if (pid_) stop();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  bool running() const { return pid_ != 0 && port_ != 0; }
  uint16_t port() const { return port_; }
  std::string url(const std::string& scheme = "ws") const {
    return scheme + "://127.0.0.1:" + std::to_string(port_) + "/rooms";
  }
  // SIGTERM, then the exit status (or -1); SIGKILL after ten seconds.
  int stop() {
    if (!pid_) return -1;
    kill(pid_, SIGTERM);
    int status = 0;
    for (int i = 0; i < 1000; ++i) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    pid_ = 0;
    return -1;
  }
  // Sends a signal and returns at once.
  void signal(int sig) {
    if (pid_) ::kill(pid_, sig);
  }
  // Whether the server exits within `ms` (with status 0 in `status`).
  bool exitsWithin(int ms, int* status = nullptr) {
    for (int i = 0; pid_ && i < ms / 5 + 1; ++i) {
      int s = 0;
      if (waitpid(pid_, &s, WNOHANG) == pid_) {
        pid_ = 0;
        if (status) *status = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return pid_ == 0;
  }
  const std::filesystem::path& dir() const { return dir_; }
  // SIGKILL: the server dies on the spot, and the kernel cuts its connections.
  void killNow() {
    if (!pid_) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = 0;
  }
  std::string log() const {
    std::ifstream in(logFile_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

 private:
  std::filesystem::path dir_;
  std::string logFile_;
  pid_t pid_ = 0;
  uint16_t port_ = 0;
};

// Dispatches the clients until `done` holds or `ms` pass; returns `done()`.
inline bool pumpUntil(const std::vector<net::RoomClient*>& clients, const std::function<bool()>& done, int ms = 5000) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    for (auto* c : clients) c->dispatch();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// A port nothing listens on right now.
inline uint16_t freeLoopbackPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

// GET `path` over plain HTTP/1.0; the whole answer, head and body.
inline std::string httpGet(uint16_t port, const std::string& path) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    close(fd);
    return "";
  }
  std::string req = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
  (void)!write(fd, req.data(), req.size());
  std::string out;
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) out.append(buf, size_t(n));
  close(fd);
  return out;
}

// Writes a self-signed certificate for 127.0.0.1 (which is also its own authority) and its key.
bool writeSelfSignedCertificate(const std::string& certFile, const std::string& keyFile);

}  // namespace zx::test

namespace zx::test {

// Runs zarnimix-server with `args` (no spaces inside an argument) until it exits; its exit status and
// everything it printed.
inline std::pair<int, std::string> runServerToExit(const std::string& args) {
  std::string cmd = std::string(ZX_BIN_DIR) + "/zarnimix-server " + args + " 2>&1";
  std::FILE* p = popen(cmd.c_str(), "r");
  if (!p) return {-1, ""};
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int status = pclose(p);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace zx::test

namespace zx::test {

// A WebSocket client by hand on a plain socket with a small receive buffer, that sends what it is told
// and never reads: the kind of connection that falls behind.
class StalledClient {
 public:
  explicit StalledClient(uint16_t port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    int small = 4096;
    setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return;
    std::string req = "GET /rooms HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
    (void)!::write(fd_, req.data(), req.size());
    std::string head;
    char c;
    while (head.find("\r\n\r\n") == std::string::npos && ::read(fd_, &c, 1) == 1) head += c;
    upgraded_ = head.find(" 101 ") != std::string::npos;
  }
  ~StalledClient() { close(fd_); }
  bool upgraded() const { return upgraded_; }
  // One binary frame, masked with a zero key (the payload stays as it is).
  void send(const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> frame = {0x82};
    if (payload.size() < 126) {
      frame.push_back(uint8_t(0x80 | payload.size()));
    } else {
      frame.push_back(0x80 | 126);
      frame.push_back(uint8_t(payload.size() >> 8));
      frame.push_back(uint8_t(payload.size()));
    }
    frame.insert(frame.end(), 4, 0);
    frame.insert(frame.end(), payload.begin(), payload.end());
    (void)!::write(fd_, frame.data(), frame.size());
  }

 private:
  int fd_ = -1;
  bool upgraded_ = false;
};

}  // namespace zx::test

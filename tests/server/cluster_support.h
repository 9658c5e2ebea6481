#pragma once
// Helpers for the tests of zarnimix-server nodes sharing a room directory: a redis-server of its own on
// a free loopback port (stopped, paused or restarted on the same port by the test), the nodes' command
// lines, and a look into the directory with redis-cli.
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "server/socket_support.h"

namespace zx::test {

class RedisProcess {
 public:
  // Whether this machine has redis-server (the setup script installs it).
  static bool installed() { return std::filesystem::exists("/usr/bin/redis-server"); }

  explicit RedisProcess(uint16_t port = 0) : port_(port ? port : freeLoopbackPort()), dir_(makeTempDir("zx-redis-")) {
    start();
  }
  ~RedisProcess() {
    stop();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  bool running() const { return pid_ != 0; }
  uint16_t port() const { return port_; }
  std::string url() const { return "redis://127.0.0.1:" + std::to_string(port_) + "/0"; }

  // Started on its port with nothing kept on disk: a restart forgets the whole directory.
  bool start() {
    if (pid_) return true;
    std::vector<std::string> args = {"/usr/bin/redis-server", "--port", std::to_string(port_), "--bind", "127.0.0.1",
                                     "--save", "", "--appendonly", "no", "--dir", dir_.string(), "--loglevel", "warning"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string log = (dir_ / "redis.log").string();
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
    posix_spawn_file_actions_destroy(&actions);
    for (int i = 0; pid_ && i < 500; ++i) {
      if (cli("PING") == "PONG") return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  void stop() {
    if (!pid_) return;
    resume();
    ::kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = 0;
  }
  // SIGSTOP: the port still takes connections, nothing answers.
  void pause() {
    if (pid_) ::kill(pid_, SIGSTOP);
  }
  void resume() {
    if (pid_) ::kill(pid_, SIGCONT);
  }
  // redis-cli's answer (trimmed), "" when none.
  std::string cli(const std::string& args) const {
    std::string cmd = "redis-cli -p " + std::to_string(port_) + " " + args + " 2>/dev/null";
    std::FILE* p = popen(cmd.c_str(), "r");
    if (!p) return "";
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
  }

 private:
  uint16_t port_;
  std::filesystem::path dir_;
  pid_t pid_ = 0;
};

// A node's flags: quick heartbeats, so that a node that stops is gone from the directory within a second.
inline std::vector<std::string> nodeArgs(const RedisProcess& redis, std::vector<std::string> more = {}) {
  std::vector<std::string> args = {"--cluster", redis.url(), "--heartbeat-ms", "100", "--node-ttl-ms", "600",
                                   "--threads", "2"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// A figure from a node's /metrics ("" when absent).
inline std::string metricOf(uint16_t port, const std::string& name) {
  auto text = httpGet(port, "/metrics");
  auto at = text.find("\n" + name + " ");
  if (at == std::string::npos) return "";
  auto end = text.find('\n', at + 1);
  return text.substr(at + name.size() + 2, end - at - name.size() - 2);
}

}  // namespace zx::test
